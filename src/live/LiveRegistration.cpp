#include "live/LiveRegistration.h"

#include <optional>
#include <string>

#include "live/HostLiveViewController.h"
#include "live/PersonalAlert.h"
#include "live/QXPushModule.h"
#include "live/RoomDialogSeam.h"
#include "live/RoomGiftNotices.h"
#include "live/RoomGifts.h"
#include "live/RoomLineEffects.h"
#include "live/RoomLineSender.h"
#include "live/RoomTaskFlows.h"
#include "live/RoomToolFeatures.h"
#include "live/SettingAlertView.h"
#include "shell/GrabbedOrderLiveSeam.h"
#include "shell/RoomEntrySeam.h"
#include "shell/ScreenRegistry.h"

namespace live {

std::vector<foundation::ObservationToken> LiveRegistration::registerAll() {
    // The room entry module: the room seam and its two push observers.
    std::vector<foundation::ObservationToken> observations = QXPushModule::load();
    // The publish menu's live entry: the host screen on its form route.
    shell::ScreenRegistry::setFactory(shell::ScreenRegistry::kHostLive, [] { return HostLiveViewController::make(); });
    // A grabbed want order goes live on the host's broadcast screen.
    shell::GrabbedOrderLiveSeam::setFactory([](const tasks::TaskInfo& order, const std::optional<std::string>& url,
                                               const std::optional<std::string>& roomId,
                                               const std::optional<std::string>& channelId,
                                               const std::optional<std::string>& groupId) {
        return HostLiveViewController::initWithTaskInfo(order, url, roomId, channelId, groupId);
    });
    // The room's task flows: the task button of either role and the host's task notices.
    RoomTaskFlows::registerHooks();
    // The host's room settings dialog behind the header's "设置".
    RoomDialogSeam::setSettingsDialogFactory([] { return SettingAlertView::load(); });
    // The user card every room shares.
    RoomDialogSeam::setUserCardFactory([] { return PersonalAlert::sharedAlert(); });
    // The room's lines: sending them and the chat input's Send key; enter banners and hearts.
    RoomLineSender::install();
    RoomLineEffects::install();
    // A room's gift notices: banners and the full-screen player.
    RoomGiftNotices::install();
    // The room's gift panel and the host's received gifts, behind the overlay's toolbar.
    RoomGifts::fillHooks();
    // The room's toolbar features: viewer strip, friends pop-up, share and trial.
    RoomToolFeatures::registerHooks();
    return observations;
}

void LiveRegistration::resetAll() {
    shell::RoomEntrySeam::reset();
    shell::GrabbedOrderLiveSeam::reset();
    RoomDialogSeam::setSettingsDialogFactory(nullptr);
    RoomDialogSeam::setUserCardFactory(nullptr);
    PersonalAlert::resetShared();
    RoomLineSender::uninstall();
    RoomLineEffects::uninstall();
    RoomGifts::clearHooks();
    RoomToolFeatures::unregisterHooks();
}

}  // namespace live

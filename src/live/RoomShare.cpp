/*
 * Presents the room's share panel from the screen that owns the overlay. When the user picks a
 * target, it requests the share content from the server and passes it, with that target and the
 * screen, to shell::SharePanel::postWithPicture. The panel's choice callback holds the overlay
 * weakly and the content request holds the screen weakly, so a choice or reply that arrives after
 * either has gone does nothing more. A reply without content is only logged.
 */
#include "live/RoomShare.h"

#include <memory>
#include <optional>
#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "live/TovuLiveAnchorView.h"
#include "models/shell/ShareInfo.h"
#include "models/shell/ShareInfoRequestModel.h"
#include "shell/BaseViewController.h"
#include "shell/SharePanel.h"
#include "ui/AlertPresenter.h"

namespace live {

void RoomShare::showShareView(TovuLiveAnchorView& overlay) {
    auto screen = overlay.owningScreen();
    if (!screen) {
        QV_LOG("share panel not shown: the room is on no screen");
        return;
    }
    // Held weakly so the panel does not keep the overlay alive; a choice made after the overlay
    // has gone is dropped.
    std::weak_ptr<TovuLiveAnchorView> weak = overlay.sharedSelf<TovuLiveAnchorView>();
    auto panel = shell::SharePanel::sharePanel([weak](const std::string& shareType, std::int64_t) {
        if (auto self = weak.lock()) shareActionWithType(*self, shareType);
    });
    // A null panel means no social app is installed. The failure text shows only when the owning
    // screen is a shell::BaseViewController; on any other screen nothing is shown.
    if (!panel) {
        if (auto base = std::dynamic_pointer_cast<shell::BaseViewController>(screen)) {
            base->showFailure(shell::SharePanel::kNoAppText);
        }
        return;
    }
    ui::AlertPresenter::make(panel, ui::AlertPresenter::Style::ActionSheet, true)->present(screen, true);
}

void RoomShare::shareActionWithType(TovuLiveAnchorView& overlay, const std::string& shareType) {
    // The screen, not the overlay, is kept weakly for the reply. The post and the failure text
    // both go through that screen, so a room closed meanwhile does not stop an already-chosen
    // share.
    std::weak_ptr<ui::ViewController> weakScreen = overlay.owningScreen();
    shell::ShareInfoRequestModel request;
    request.gcType = kRoomShareKind;
    request.userid = shell::QVAPPSingleton::instance().currentLoginUserId();
    api::WebClient::sharedClient().getLiveShareInfo(
        request,
        [weakScreen, shareType](const api::Task&, const std::optional<shell::ShareInfo>& content) {
            if (!content) {
                QV_LOG("room share: the reply carried no content");
                return;
            }
            shell::SharePanel::postWithPicture(shareType, *content, weakScreen);
        },
        [weakScreen](const std::optional<std::string>& msg) {
            if (auto base = std::dynamic_pointer_cast<shell::BaseViewController>(weakScreen.lock())) base->showFailure(msg);
        });
}

}  // namespace live

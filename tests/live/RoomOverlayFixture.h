#pragma once

// The room overlay's fixture: the room fixture with the overlay's hooks recorded and doubles
// behind the room dialogs it gets from elsewhere (settings dialog, user card, charm rank).
//
//   class HeaderTest : public roomtest::RoomOverlayTest {};
//   TEST_F(HeaderTest, ...) {
//       auto overlay = viewerOverlay();      // entered, the enter's requests answered
//       overlay->toolBarClick(4);
//       EXPECT_EQ(overlay->hookCalls(), ...);
//       leaveRoom();                         // back home: the next row starts afresh
//       auto host = hostOverlay();           // the same room on a host-role stand-in screen
//   }
//
// The overlay's delegate is delegateSpy() in both roles, so a confirmed leave or the host's
// camera button is recorded and nothing leaves.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "api/NotificationNames.h"
#include "foundation/NotificationCenter.h"
#include "im/TextElem.h"
#include "live/LiveScrollView.h"
#include "live/RoomDialogSeam.h"
#include "live/TovuLiveAnchorView.h"
#include "shell/BaseViewController.h"
#include "shell/MissingScreen.h"
#include "support/HostRoleScreen.h"
#include "support/WidgetFinder.h"
#include "ui/NavigationController.h"
#include "ui/ToastView.h"

namespace roomtest {

// The toast shown on the view (none or one: a newer toast replaces it).
inline std::vector<std::string> toastTexts(const std::shared_ptr<ui::View>& view) {
    std::vector<std::string> texts;
    for (const auto& toast : ui::ToastView::shownToasts(*view)) texts.push_back(toast->text());
    return texts;
}

// Records what the overlay tells its screen.
struct OverlayDelegateSpy : live::TovuLiveAnchorViewDelegate {
    std::vector<bool> closes;
    int toolBarClicks = 0;
    void closeAction(live::TovuLiveAnchorView&, bool isShut) override { closes.push_back(isShut); }
    void toolBarClick(ui::View&, unsigned) override { ++toolBarClicks; }
};

// The user card: keeps what it was given and shows as a subview.
class UserCardDouble : public live::RoomUserCard {
public:
    struct Log {
        std::vector<shell::UserBaseInfo> infos;
        std::int64_t lastRole = -1;
        const shell::UserBaseInfo& last() const { return infos.back(); }
        void clear() { *this = {}; }
    };
    explicit UserCardDouble(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void setUserBaseInfo(const shell::UserBaseInfo& info) override { log_->infos.push_back(info); }
    void setLiveType(std::int64_t role) override { log_->lastRole = role; }
    void showToView(const std::shared_ptr<ui::View>& view) override {
        view->addSubview(sharedSelf<ui::View>());
    }
    void hidden() override { removeFromSuperview(); }
    bool isShowing() const override { return superview() != nullptr; }

private:
    std::shared_ptr<Log> log_;
};

// The settings dialog: keeps the settings it was filled with; tests run its callbacks.
class SettingsDialogDouble : public live::RoomSettingsDialog {
public:
    SettingsDialogDouble() : live::RoomSettingsDialog({0, 0, 280, 300}) {}
    void setInfo(const live::RoomSetInfo& info) override { info_ = info; }
    const std::optional<live::RoomSetInfo>& info() const { return info_; }

private:
    std::optional<live::RoomSetInfo> info_;
};

// A stand-in for the host's screen: the room pager in the host role.
using HostScreenStandIn = qvtest::HostRoleScreen;

class RoomOverlayTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        live::TovuLiveAnchorView::resetHooks();
        live::TovuLiveAnchorView::setRecordsHooks(true);
        cards_ = std::make_shared<UserCardDouble::Log>();
        live::RoomDialogSeam::setUserCardFactory(
            [log = cards_] { return foundation::Object::create<UserCardDouble>(log); });
        live::RoomDialogSeam::setSettingsDialogFactory([this] {
            auto dialog = foundation::Object::create<SettingsDialogDouble>();
            settingsDialogs_.push_back(dialog);
            return dialog;
        });
        live::RoomDialogSeam::setCharmRankFactory([this](const std::string& userId) {
            charmRanks_.push_back(userId);
            return shell::MissingScreen::make("CharmRankViewController");
        });
        spy_ = std::make_shared<OverlayDelegateSpy>();
    }

    void TearDown() override {
        live::RoomDialogSeam::reset();
        live::TovuLiveAnchorView::setRecordsHooks(false);
        live::TovuLiveAnchorView::resetHooks();
        RoomTest::TearDown();
    }

    // The room entered as the signed-in viewer, the requests the entry made answered; the hook
    // calls of the set-up are kept in enterCalls() and then cleared.
    std::shared_ptr<live::TovuLiveAnchorView> viewerOverlay() {
        auto screen = enterRoom();
        if (!screen) return nullptr;
        return settled(screen->scrollView()->anchorView());
    }
    // The room on a host-role stand-in screen pushed over home.
    std::shared_ptr<live::TovuLiveAnchorView> hostOverlay() {
        auto screen = foundation::Object::create<HostScreenStandIn>(room1());
        homeNavigation()->pushViewController(screen, false);
        settle();
        return settled(screen->pager()->anchorView());
    }
    // The screen holding the overlay.
    std::shared_ptr<ui::ViewController> overlayScreen() const { return topScreen(); }
    // The toasts shown on the owning screen's view.
    std::vector<std::string> screenToasts() const { return qvtest::WidgetFinder::toastTexts(overlayScreen()->view()); }
    void leaveRoom() {
        spy_ = std::make_shared<OverlayDelegateSpy>();
        backHome();
    }

    OverlayDelegateSpy& delegateSpy() { return *spy_; }
    const std::vector<std::string>& enterCalls() const { return enterCalls_; }
    UserCardDouble::Log& userCards() { return *cards_; }
    const std::vector<std::shared_ptr<SettingsDialogDouble>>& settingsDialogs() const { return settingsDialogs_; }
    const std::vector<std::string>& charmRanks() const { return charmRanks_; }

    // A group line as the app shell posts it when it knows no group (no receiver entry).
    void postLineWithoutGroup(const std::string& text, const std::string& senderIm) {
        auto line = foundation::ModelMapper::fromJsonText<shell::UserBaseInfo>(text);
        const nlohmann::json info = {{shell::kImMessageSenderKey, senderIm}};
        foundation::NotificationCenter::defaultCenter().post(
            shell::GroupMessagesNotification,
            line ? std::shared_ptr<void>(std::make_shared<shell::UserBaseInfo>(*line)) : std::shared_ptr<void>{}, nullptr,
            info);
        runUntilIdle();
    }
    // A text from "syslogic" that is not a notice.
    void injectSystemText(const std::string& text) {
        imService().injectIncoming(kViewerIm, kSystemSender, im::ConversationType::C2C, "", {im::TextElem::make(text)});
        runUntilIdle();
    }

private:
    std::shared_ptr<live::TovuLiveAnchorView> settled(std::shared_ptr<live::TovuLiveAnchorView> overlay) {
        if (!overlay) return nullptr;
        // awaitReplies also waits for the requests still in flight.
        EXPECT_TRUE(awaitReplies(server.requestCount()));
        settle();
        enterCalls_ = overlay->hookCalls();
        overlay->clearHookCalls();
        overlay->setDelegate(spy_);
        return overlay;
    }

    std::shared_ptr<OverlayDelegateSpy> spy_;
    std::shared_ptr<UserCardDouble::Log> cards_;
    std::vector<std::shared_ptr<SettingsDialogDouble>> settingsDialogs_;
    std::vector<std::string> charmRanks_;
    std::vector<std::string> enterCalls_;
};

}  // namespace roomtest

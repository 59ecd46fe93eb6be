// The host's settings dialog and the user card as they are seen (rendered pictures and
// view-tree goldens), and what rooms that used them leave behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RoomOverlayFixture.h"
#include "live/PersonalAlert.h"
#include "live/SettingAlertView.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "widgets/RLKSwitch.h"

namespace {


class RoomDialogScreensTest : public roomtest::RoomOverlayTest {
protected:
    void SetUp() override {
        RoomOverlayTest::SetUp();
        live::RoomDialogSeam::setSettingsDialogFactory([] { return live::SettingAlertView::load(); });
        live::RoomDialogSeam::setUserCardFactory([] { return live::PersonalAlert::sharedAlert(); });
    }
    // The host taps "设置"; the dialog shown once its request is answered, or null.
    std::shared_ptr<live::SettingAlertView> openSettings(const std::shared_ptr<live::TovuLiveAnchorView>& overlay) {
        if (!qvtest::TouchDriver::tap(overlay->careBtn())) return nullptr;
        EXPECT_TRUE(awaitReplies(server.requestCount()));
        settle();
        auto presenter = qvtest::WidgetFinder::presentedAlert(*appWindow());
        return presenter ? std::dynamic_pointer_cast<live::SettingAlertView>(presenter->contentView()) : nullptr;
    }
    // The window rendered, saved and checked; the view's tree against its golden.
    void expectDialogSeen(const std::string& name, const std::shared_ptr<ui::View>& view) {
        expectSeen("live/" + name, view, {.picture = name, .drawnIn = {view}});
    }
};

TEST_F(RoomDialogScreensTest, TheHostsSettingsDialog) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    auto dialog = openSettings(overlay);
    ASSERT_TRUE(dialog);
    advance(widgets::RLKSwitch::kAnimationDuration);
    expectDialogSeen("room_settings_dialog", dialog);
}

TEST_F(RoomDialogScreensTest, TheUserCardInTheHostsRoom) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    overlay->showPersonDetail("20002");
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    auto card = live::PersonalAlert::sharedAlert();
    ASSERT_TRUE(card->isShowing());
    expectDialogSeen("room_user_card", card);
}

TEST_F(RoomDialogScreensTest, RoomsThatUsedTheSettingsAndTheCardLeaveNothingBehind) {
    // One visit: the settings opened and cancelled, a card opened, its report dialog cancelled,
    // the card opened again and left open as the room goes.
    auto visit = [this] {
        auto overlay = hostOverlay();
        ASSERT_TRUE(overlay);
        auto dialog = openSettings(overlay);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(qvtest::TouchDriver::tap(dialog->cancelButton()));
        dialog.reset();
        settle();
        for (int opening = 0; opening < 2; ++opening) {
            overlay->showPersonDetail("20002");
            ASSERT_TRUE(awaitReplies(server.requestCount()));
            settle();
            if (opening == 0) {
                ASSERT_TRUE(qvtest::TouchDriver::tap(live::PersonalAlert::sharedAlert()->reportButton()));
                settle();
                ASSERT_TRUE(tapHintButton(0));
            }
        }
        overlay.reset();
        leaveRoom();
        settle();
        runUntilIdle();
    };
    expectVisitsLeaveNothingBehind(visit);
    EXPECT_FALSE(live::PersonalAlert::sharedAlert()->isShowing()) << "the card went with its room";
}

class RoomDialogRegistrationTest : public roomtest::RoomTest {};

TEST_F(RoomDialogRegistrationTest, TheAppsRoomsGetTheRealSettingsDialogAndTheOneSharedCard) {
    EXPECT_TRUE(std::dynamic_pointer_cast<live::SettingAlertView>(live::RoomDialogSeam::makeSettingsDialog()));
    const auto card = live::RoomDialogSeam::makeUserCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card, live::PersonalAlert::sharedAlert());
    EXPECT_EQ(live::RoomDialogSeam::makeUserCard(), card) << "every room shares it";
}

}  // namespace

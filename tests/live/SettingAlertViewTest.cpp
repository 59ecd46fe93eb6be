// The host's room settings dialog: the form's checks in their order, filling and handing back
// a record, the threshold menu and its free entry, and the whole save from the header's
// "设置" on the fixture server.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomOverlayFixture.h"
#include "live/SettingAlertView.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/ToastView.h"
#include "ui/Window.h"
#include "widgets/RLKDownMenuView.h"
#include "widgets/RLKSwitch.h"

namespace {

using live::RoomSetInfo;
using live::SettingAlertView;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using roomtest::toastTexts;
using qvtest::WidgetFinder;

class SettingAlertViewTest : public roomtest::RoomOverlayTest {
protected:
    void SetUp() override {
        // The base setup runs first, so the factory set on the next line is the one left in place;
        // in the other order the fixture's double would be put back over the real dialog.
        RoomOverlayTest::SetUp();
        // The real dialog in place of the fixture's double.
        live::RoomDialogSeam::setSettingsDialogFactory([] { return SettingAlertView::load(); });
    }

    // The settings dialog in the room's slot, or null.
    std::shared_ptr<SettingAlertView> shownDialog() const {
        // The presented alert is looked up on the app window, and dynamic_pointer_cast gives null
        // when its content is some other view, so one null check answers "is the settings dialog
        // up".
        auto presenter = WidgetFinder::presentedAlert(*appWindow());
        return presenter ? std::dynamic_pointer_cast<SettingAlertView>(presenter->contentView()) : nullptr;
    }
    // The host taps "设置" and every request it makes is answered.
    std::shared_ptr<SettingAlertView> tapSettings(const std::shared_ptr<live::TovuLiveAnchorView>& overlay) {
        // The request count is taken before the tap so that awaitReplies waits on what this tap
        // adds: the fetch of the room's record on the first open, and nothing on a reopen (see the
        // last test).
        const auto before = server.requestCount();
        // careBtn is the header button that opens this dialog.
        EXPECT_TRUE(TouchDriver::tap(overlay->careBtn()));
        runUntilIdle();
        EXPECT_TRUE(awaitReplies(before));
        // Lets the presentation finish before the dialog is looked up in the window.
        settle();
        return shownDialog();
    }
    // Clears the field directly, then types through the input driver so the field gets real edits;
    // an empty target stops after the clear. A failed ASSERT here only returns from this helper,
    // not from the test.
    static void replaceText(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(field);
        field->setText("");
        if (!text.empty()) {
            ASSERT_TRUE(TextInputDriver::type(field, text));
        }
    }
    // Taps the threshold button and then the menu's row `index`.
    void chooseFromMenu(const std::shared_ptr<SettingAlertView>& dialog, std::size_t index) {
        // The threshold button opens the shared drop-down menu in its own window; the row is then
        // hit by a real tap at its centre rather than by calling the menu's block.
        ASSERT_TRUE(TouchDriver::tap(dialog->rewardButton()));
        const auto& menu = widgets::RLKDownMenuView::sharedInstance();
        ASSERT_TRUE(menu->window());
        const ui::Rect list = menu->tableView()->frame();
        // The row's centre lies half a row into row `index`; for example index 2 gives the table's
        // top plus 2.5 × kRowHeight, the middle of the third row. convertPoint with nullptr turns
        // it into window coordinates for tapAt.
        const ui::Point row{list.midX(), list.origin.y + widgets::RLKDownMenuView::kRowHeight * (index + 0.5)};
        ASSERT_TRUE(TouchDriver::tapAt(appWindow(), menu->convertPoint(row, nullptr)));
        runUntilIdle();
    }
    // A dialog loaded on its own, with `enter` keeping what it hands back.
    std::shared_ptr<SettingAlertView> looseDialog(std::vector<RoomSetInfo>& handed) {
        // The dialog is loaded alone, with no room and no presenter, so whatever enterAction hands
        // back is seen only through `handed`, which is captured by reference and must outlive the
        // dialog.
        auto dialog = SettingAlertView::load();
        dialog->setEnter([&handed](const RoomSetInfo& info) { handed.push_back(info); });
        return dialog;
    }
};

// Each case loads a fresh dialog and sets its fields directly. The error is read with getErrorInfo
// before enterAction, and the case expects the first failing check in the order ticket, password,
// typed threshold.
TEST_F(SettingAlertViewTest, TheFormIsCheckedInOrderAndOnlyAValidOneIsHandedBack) {
    constexpr const char* kTicket = SettingAlertView::kTicketError;
    constexpr const char* kPassword = SettingAlertView::kPasswordError;
    constexpr const char* kTyped = SettingAlertView::kTypedThresholdError;
    struct Case {
        const char* ticket;
        bool secret;
        const char* password;
        std::optional<const char*> typedThreshold;  // set: "其他" chosen, then this typed
        const char* error;                          // null: valid
    };
    // From the cases: a ticket must be a decimal with no leading zero and at most two decimals
    // ("0.5" and "12.25" pass; "012", "1.234", "." and "" fail). The password must be exactly four
    // characters, but only while the secret switch is on. A typed threshold fails when empty or
    // when it has three decimals.
    const Case cases[] = {
        {"0", false, "", std::nullopt, nullptr},
        {"0.5", false, "", std::nullopt, nullptr},
        {"12.25", false, "", std::nullopt, nullptr},
        {"012", false, "", std::nullopt, kTicket},
        {"1.234", false, "", std::nullopt, kTicket},
        {".", false, "", std::nullopt, kTicket},
        {"", false, "", std::nullopt, kTicket},
        {"", true, "1", "", kTicket},  // the ticket is checked first
        {"10", true, "123", std::nullopt, kPassword},
        {"10", true, "1234", std::nullopt, nullptr},
        {"10", true, "12345", std::nullopt, kPassword},
        {"10", true, "四位密码", std::nullopt, nullptr},  // characters, not bytes
        {"10", false, "123", std::nullopt, nullptr},
        {"10", false, "12345", std::nullopt, nullptr},
        {"10", true, "12", "", kPassword},  // the password before the threshold
        {"10", false, "", "", kTyped},
        {"10", false, "", "1.234", kTyped},
        {"10", false, "", "12.5", nullptr},
    };
    for (const Case& c : cases) {
        // Labels each failure with ticket, switch, password and either the typed threshold or
        // "(menu)".
        SCOPED_TRACE(std::string(c.ticket) + " / " + (c.secret ? "on " : "off ") + c.password + " / " +
                     (c.typedThreshold ? *c.typedThreshold : "(menu)"));
        std::vector<RoomSetInfo> handed;
        auto dialog = looseDialog(handed);
        ASSERT_TRUE(dialog);
        dialog->ticketTextField()->setText(c.ticket);
        dialog->secretSwitch()->setOn(c.secret, false);
        dialog->roomPswTextField()->setText(c.password);
        if (c.typedThreshold) {
            // Opens the menu through the button's action and then calls its click block with row 3
            // and the "other" title, which is what a tap on the fourth row does.
            dialog->rewardButtonAction();
            widgets::RLKDownMenuView::sharedInstance()->clickBlock()(3, SettingAlertView::kOtherThreshold);
            ASSERT_TRUE(dialog->isFreeEntry());
            dialog->rewardTextField()->setText(*c.typedThreshold);
        }
        // Read before enterAction, because on an invalid form enterAction only shows a toast and
        // hands nothing back.
        const auto error = dialog->getErrorInfo();
        dialog->enterAction();
        if (c.error) {
            EXPECT_EQ(error, std::optional<std::string>(c.error));
            EXPECT_TRUE(handed.empty());
            // A loose dialog is on no screen, so its toast is looked for on the dialog itself.
            EXPECT_EQ(toastTexts(dialog), std::vector<std::string>{c.error}) << "off screen: on the dialog";
        } else {
            EXPECT_EQ(error, std::nullopt);
            ASSERT_EQ(handed.size(), 1u);
            // The typed password is handed back even with the switch off; an empty field gives
            // nullopt.
            const std::string typed = c.password;
            EXPECT_EQ(handed[0].secretNumber, typed.empty() ? std::nullopt : std::optional<std::string>(typed))
                << "sent also when off";
        }
    }
}

TEST_F(SettingAlertViewTest, AStoredRecordIsShownAndHandedBackUnchangedWithoutItsRoom) {
    struct Case {
        double threshold;
        const char* shown;
    };
    // Shown without trailing zeros, so that a stored 12.5 does not save back as 12.
    const Case cases[] = {{50, "50"}, {100, "100"}, {12.5, "12.5"}, {12.25, "12.25"}, {0, "0"}, {0.1, "0.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Every field is set so that the JSON comparison below covers all of them.
        RoomSetInfo stored;
        stored.ticketPrice = 15;
        stored.minRewardAmt = c.threshold;
        stored.isTrySee = true;
        stored.isAcceptTask = false;
        stored.isShowDialog = true;
        stored.secret = true;
        stored.secretNumber = "8888";
        stored.roomId = "30001";
        std::vector<RoomSetInfo> handed;
        auto dialog = looseDialog(handed);
        dialog->setSetInfo(stored);
        // setSetInfo moves the switches with an animation, so the clock is advanced past it before
        // isOn is read.
        advance(widgets::RLKSwitch::kAnimationDuration);

        // The ticket shows with two decimals (15 becomes "15.00"), unlike the threshold label.
        EXPECT_EQ(dialog->ticketTextField()->text(), "15.00");
        EXPECT_EQ(dialog->rewardLabel()->text(), c.shown);
        EXPECT_TRUE(dialog->trySeeSwitch()->isOn());
        EXPECT_FALSE(dialog->catchSwitch()->isOn());
        EXPECT_TRUE(dialog->notiSwitch()->isOn());
        EXPECT_TRUE(dialog->secretSwitch()->isOn());
        EXPECT_EQ(dialog->roomPswTextField()->text(), "8888");

        dialog->enterAction();
        ASSERT_EQ(handed.size(), 1u);
        RoomSetInfo expected = stored;
        // The room id is not handed back, so the expected copy drops it; all other fields must
        // come back unchanged.
        expected.roomId.reset();
        // Comparing the mapped JSON texts compares every mapped field at once.
        EXPECT_EQ(foundation::ModelMapper::toJsonText(handed[0]), foundation::ModelMapper::toJsonText(expected));
    }

    // A record without a password comes back without one.
    {
        std::vector<RoomSetInfo> handed;
        auto dialog = looseDialog(handed);
        RoomSetInfo open;
        open.ticketPrice = 0.5;
        open.minRewardAmt = 10;
        open.isAcceptTask = true;
        dialog->setSetInfo(open);
        advance(widgets::RLKSwitch::kAnimationDuration);
        dialog->enterAction();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(foundation::ModelMapper::toJsonText(handed[0]), foundation::ModelMapper::toJsonText(open));
    }

    // A stored threshold the menu cannot make (a negative one from the server) is not valid.
    std::vector<RoomSetInfo> handed;
    auto dialog = looseDialog(handed);
    RoomSetInfo negative;
    negative.minRewardAmt = -5;
    dialog->setSetInfo(negative);
    // The check runs on the stored value without any menu choice, and it uses the chosen-threshold
    // error, not the typed one.
    EXPECT_EQ(dialog->getErrorInfo(), std::optional<std::string>(SettingAlertView::kChosenThresholdError));
}

TEST_F(SettingAlertViewTest, TheMenuSetsTheThresholdAndOtherTurnsToFreeEntryForGood) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    auto dialog = tapSettings(overlay);
    ASSERT_TRUE(dialog);
    // The fixture's fetched record has a threshold of 10.
    EXPECT_EQ(dialog->rewardLabel()->text(), "10") << "the fetched record";

    // The list sits under the button of the centred dialog.
    ASSERT_TRUE(TouchDriver::tap(dialog->rewardButton()));
    const auto& menu = widgets::RLKDownMenuView::sharedInstance();
    ASSERT_TRUE(menu->window());
    EXPECT_EQ(menu->datas(), SettingAlertView::thresholdTitles());
    const ui::Size screen = ui::Screen::main().size();
    const ui::Rect button = dialog->rewardButton()->frame();
    // The dialog is centred, so its origin is ((screen width − kWidth) / 2, (screen height −
    // kHeight) / 2). The list adds the button's x to that, starts at the button's bottom, takes
    // the button's width and has height kMenuHeight.
    EXPECT_EQ(menu->tableView()->frame(),
              (ui::Rect{(screen.width - SettingAlertView::kWidth) / 2 + button.origin.x,
                        (screen.height - SettingAlertView::kHeight) / 2 + button.maxY(), button.width(),
                        SettingAlertView::kMenuHeight}));
    // Hides the shared menu so that chooseFromMenu opens it anew.
    widgets::RLKDownMenuView::hiddenMenu();

    std::vector<RoomSetInfo> handed;
    dialog->setEnter([&handed](const RoomSetInfo& info) { handed.push_back(info); });
    // Row 2 sets the label to "500", and the enter tap hands that value back as 500.
    chooseFromMenu(dialog, 2);
    EXPECT_EQ(dialog->rewardLabel()->text(), "500");
    ASSERT_TRUE(TouchDriver::tap(dialog->enterButton()));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].minRewardAmt, 500);

    // Row 3 is the "other" entry: from here on the threshold is typed.
    chooseFromMenu(dialog, 3);
    EXPECT_TRUE(dialog->rewardButton()->isHidden());
    EXPECT_FALSE(dialog->rewardTextField()->isHidden());
    // The button's place now holds the field: no way back to the menu.
    const ui::Rect place = dialog->rewardButton()->convertRect(dialog->rewardButton()->bounds(), nullptr);
    // tapAt returns the view that was hit; at the button's old place that is no longer the button.
    EXPECT_NE(TouchDriver::tapAt(appWindow(), place.center()), dialog->rewardButton());
    EXPECT_FALSE(menu->window());
    replaceText(dialog->rewardTextField(), "88.8");
    ASSERT_TRUE(TouchDriver::tap(dialog->enterButton()));
    ASSERT_EQ(handed.size(), 2u);
    // The typed 88.8 is sent, not the 500 still left from the last menu choice.
    EXPECT_DOUBLE_EQ(handed[1].minRewardAmt, 88.8) << "the typed threshold, not the label's";
}

TEST_F(SettingAlertViewTest, TheHostEditsAndSavesTheRoomsSettingsFromTheHeader) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    const auto screenView = overlayScreen()->view();
    auto dialog = tapSettings(overlay);
    ASSERT_TRUE(dialog);
    // Opening the dialog fetches the room's record exactly once.
    ASSERT_EQ(requestsTo("/confined/getRoomSet").size(), 1u);
    EXPECT_EQ(dialog->ticketTextField()->text(), "15.00");

    // An invalid form: a toast on the room screen, nothing sent, the dialog stays.
    replaceText(dialog->ticketTextField(), "1.234");
    ASSERT_TRUE(TouchDriver::tap(dialog->enterButton()));
    runUntilIdle();
    // This toast goes on the room screen's view, not on the dialog as in the loose case.
    EXPECT_EQ(toastTexts(screenView), std::vector<std::string>{SettingAlertView::kTicketError});
    EXPECT_TRUE(requestsTo("/confined/roomSet").empty());
    EXPECT_EQ(shownDialog(), dialog);
    // Lets the toast expire so that the next toast check sees only new toasts.
    advance(ui::ToastView::kDefaultDuration);

    // A refused save keeps the dialog and the edits.
    replaceText(dialog->ticketTextField(), "30");
    // The fetched record has the secret switch off; this tap turns it on, as the saved body's
    // "secret" of "1" shows.
    TouchDriver::tap(dialog->secretSwitch());
    advance(widgets::RLKSwitch::kAnimationDuration);
    replaceText(dialog->roomPswTextField(), "2468");
    // The refused reply answers only the next roomSet request, so the later save gets the
    // fixture's normal reply.
    server.replyOnce(api("/confined/roomSet"), fixtureReply("/confined/roomSet", "refused"));
    ASSERT_TRUE(TouchDriver::tap(dialog->enterButton()));
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_EQ(toastTexts(screenView), std::vector<std::string>{"设置失败"});
    EXPECT_EQ(shownDialog(), dialog);
    EXPECT_EQ(dialog->ticketTextField()->text(), "30");
    EXPECT_EQ(dialog->roomPswTextField()->text(), "2468");
    advance(ui::ToastView::kDefaultDuration);

    // Saved: every field of the form goes out with the room's id.
    ASSERT_TRUE(TouchDriver::tap(dialog->enterButton()));
    ASSERT_TRUE(awaitReplies(1));
    settle();
    // The last roomSet request is the one that succeeded.
    const auto save = requestsTo("/confined/roomSet").back();
    EXPECT_EQ(bodyField(save, "roomId"), "30001");
    // The price goes out as "30", without the two decimals the field shows.
    EXPECT_EQ(bodyField(save, "ticketPrice"), "30");
    // The threshold is left as fetched.
    EXPECT_EQ(bodyField(save, "minRewardAmt"), "10");
    EXPECT_EQ(bodyField(save, "secret"), "1");
    EXPECT_EQ(bodyField(save, "secretNumber"), "2468");
    // These three switches are untouched, so they keep the fetched record's values.
    for (const char* key : {"isTrySee", "isAcceptTask", "isShowDialog"}) EXPECT_EQ(bodyField(save, key), "1") << key;
    // A successful save closes the dialog.
    EXPECT_FALSE(shownDialog());
    EXPECT_EQ(toastTexts(screenView), std::vector<std::string>{"设置成功"});

    // The second tap opens at once with what was saved, without a request.
    const auto requests = server.requestCount();
    // The reopened dialog is filled from the saved values, so no fetch is made.
    dialog = tapSettings(overlay);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(dialog->ticketTextField()->text(), "30.00");
    EXPECT_EQ(dialog->roomPswTextField()->text(), "2468");
    ASSERT_TRUE(TouchDriver::tap(dialog->cancelButton()));
    settle();
    EXPECT_FALSE(shownDialog());
}

}  // namespace

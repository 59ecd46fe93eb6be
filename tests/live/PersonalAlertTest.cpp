// The user card in the rooms: how it fills, what each role sees, one card per room view,
// follow, and the room's answers to its actions (home page, private chat, report, mute),
// always for the room that opened it last.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "RoomOverlayFixture.h"
#include "foundation/RunLoop.h"
#include "im/ImTestControls.h"
#include "live/PersonalAlert.h"
#include "live/UserCardActions.h"
#include "support/DirectSubviews.h"
#include "support/ScreenSeamRecorder.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"
#include "ui/TextView.h"
#include "ui/ToastView.h"
#include "ui/Window.h"

namespace {

using live::PersonalAlert;
using live::UserCardActions;
using qvtest::TouchDriver;
using roomtest::toastTexts;

constexpr const char* kCardUserPath = "/confined/getSimpleUserData";
constexpr const char* kCardFollowPath = "/confined/editFollowingStatus";
constexpr const char* kForbidPath = "/confined/forbid";
constexpr const char* kReportPath = "/confined/tipOff";
// A viewer of the room (the shipped second host's record).
constexpr const char* kGuestId = "20002";
// The guest's IM identifier. It is passed to the card record and the silence settings, and it
// appears in the private-chat route.
constexpr const char* kGuestIm = "quenvox_20002";

// Counts only direct PersonalAlert subviews. Tests use it to check that a view holds at most one
// card.
std::size_t cardsIn(const ui::View& view) { return qvtest::directSubviews<PersonalAlert>(view).size(); }

// A view that counts the touches that reach it.
class TouchCountingView : public ui::View {
    QV_VIEW_CLASS(TouchCountingView, ui::View)
public:
    using ui::View::View;
    // Counts touchesEnded calls, so a test can check whether a touch went past the card to the
    // view behind it.
    int ended = 0;
    void touchesEnded(const ui::TouchSet&) override { ++ended; }
};

class PersonalAlertTest : public roomtest::RoomOverlayTest {
protected:
    void SetUp() override {
        RoomOverlayTest::SetUp();
        // The real card in place of the fixture's double.
        live::RoomDialogSeam::setUserCardFactory([] { return PersonalAlert::sharedAlert(); });
        // The seam recorder is created only after the base fixture is set up, and TearDown
        // destroys it before the base tears down.
        screens_.emplace();
    }
    void TearDown() override {
        screens_.reset();
        RoomOverlayTest::TearDown();
    }

    // Opens the card of `userId` in the overlay; the record is the shipped one unless `record`
    // is given. Answers the card, or null when none shows.
    std::shared_ptr<PersonalAlert> openCard(const std::shared_ptr<live::TovuLiveAnchorView>& overlay,
                                            const std::string& userId,
                                            const std::optional<nlohmann::json>& record = std::nullopt) {
        // Queues the custom record before the card asks for it, so the next card-user request is
        // answered with `record`.
        if (record) server.replyOnce(api(kCardUserPath), ok(record->dump()));
        const auto before = server.requestCount();
        overlay->showPersonDetail(userId);
        // Waits for exactly one more reply than before the call, which is the card's user request.
        EXPECT_TRUE(awaitReplies(before + 1));
        settle();
        auto card = PersonalAlert::sharedAlert();
        // The card is shared, so it may sit in another view. It counts as opened here only when
        // the overlay is its superview.
        return card->superview().get() == overlay.get() ? card : nullptr;
    }
    // A complete record with every field the card shows. Cases change or remove single fields from
    // it.
    static nlohmann::json record(const char* userId, const char* im) {
        return {{"userId", userId},  {"name", "小鹿"},          {"avatar", "http://127.0.0.1/a.png"},
                {"level", 7},        {"gender", 1},            {"uno", "800777"},
                {"txIdentifier", im}, {"followingCount", 3}, {"followerCount", 42},
                {"sigLine", "你好"}, {"location", "南京"},     {"isFollowed", false}};
    }
    std::size_t requestsCount(const char* path) const { return requestsTo(path).size(); }
    // The report dialog from the card of `kGuestId`, or null when none shows.
    std::shared_ptr<live::HintAlertView> openReport(const std::shared_ptr<live::TovuLiveAnchorView>& overlay) {
        auto card = openCard(overlay, kGuestId);
        if (!card || !TouchDriver::tap(card->reportButton())) return nullptr;
        settle();
        return roomHint();
    }
    const std::vector<std::string>& seamCalls() const { return screens_->calls(); }

    // Held in an optional so the recorder's lifetime nests inside the base fixture's SetUp and
    // TearDown.
    std::optional<qvtest::ScreenSeamRecorder> screens_;
};

TEST_F(PersonalAlertTest, TheCardShowsTheUsersRecord) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    struct Case {
        const char* what;
        nlohmann::json change;
        const char* sexImage;
        const char* location;
        const char* signature;
        const char* followTitle;
    };
    const Case cases[] = {
        {.what = "a man with everything", .change = {{"gender", 1}}, .sexImage = "man-red", .location = "南京",
         .signature = "你好", .followTitle = "+关注"},
        {.what = "a woman", .change = {{"gender", 0}}, .sexImage = "woman-red", .location = "南京", .signature = "你好",
         .followTitle = "+关注"},
        {.what = "any other gender", .change = {{"gender", 2}}, .sexImage = "man-red", .location = "南京",
         .signature = "你好", .followTitle = "+关注"},
        {.what = "no location, no signature", .change = {{"location", nullptr}, {"sigLine", nullptr}},
         .sexImage = "man-red", .location = "来自火星", .signature = "", .followTitle = "+关注"},
        {.what = "already followed", .change = {{"isFollowed", true}}, .sexImage = "man-red", .location = "南京",
         .signature = "你好", .followTitle = "已关注"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = record(kGuestId, kGuestIm);
        for (const auto& [key, value] : c.change.items()) {
            // A null in `change` removes the key rather than storing a JSON null. This is how the
            // fourth case makes the card go without a location or signature.
            if (value.is_null()) {
                data.erase(key);
            } else {
                data[key] = value;
            }
        }
        auto card = openCard(overlay, kGuestId, data);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->userName()->text(), "小鹿");
        ASSERT_TRUE(card->sex()->image());
        // Gender 1 and gender 2 both expect "man-red"; only gender 0 expects "woman-red".
        EXPECT_EQ(card->sex()->image()->name(), c.sexImage);
        EXPECT_EQ(card->IDLabel()->text(), "ID:800777");
        EXPECT_EQ(card->levelLabel()->text(), "Lv.7");
        EXPECT_EQ(card->locationLabel()->text(), c.location);
        EXPECT_EQ(card->signLabel()->text(), c.signature);
        EXPECT_EQ(card->attentionLabel()->text(), "3");
        EXPECT_EQ(card->fansLabel()->text(), "42");
        EXPECT_EQ(card->attentionBtn()->currentTitle(), c.followTitle);
        EXPECT_EQ(card->frame().size, (ui::Size{PersonalAlert::kWidth, PersonalAlert::kHeight}));
        // Checks that the card has its fixed size and is centred on the main screen, for every
        // case.
        EXPECT_EQ(card->frame().center(), ui::Screen::main().bounds().center());
    }
}

TEST_F(PersonalAlertTest, OnlyTheHostsCardCanMuteAndTheRoomViewNeverHoldsTwoCards) {
    struct Case {
        bool host;
        bool muteShown;
        double privateLeft;
        double muteRightEdge;
    };
    const Case cases[] = {
        {true, true, PersonalAlert::kHostPrivateLeft, PersonalAlert::kWidth - PersonalAlert::kHostMuteTrailing},
        {false, false, PersonalAlert::kViewerPrivateLeft, PersonalAlert::kWidth - PersonalAlert::kViewerMuteTrailing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host ? "host" : "viewer");
        auto overlay = c.host ? hostOverlay() : viewerOverlay();
        ASSERT_TRUE(overlay);
        auto card = openCard(overlay, kGuestId);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->liveType(), overlay->toolBarType());
        EXPECT_EQ(!card->shutUpButton()->isHidden(), c.muteShown);
        EXPECT_EQ(card->privateButtonLeft()->constant(), c.privateLeft);
        EXPECT_EQ(card->privateLetterBtn()->frame().origin.x, c.privateLeft);
        EXPECT_EQ(card->shutUpButton()->frame().maxX(), c.muteRightEdge);
        EXPECT_GT(card->homePageBtn()->frame().origin.x, card->privateLetterBtn()->frame().maxX());

        // Again, while shown, and shown once more by hand: still one card.
        ASSERT_TRUE(openCard(overlay, roomtest::kHostId));
        card->showToView(overlay);
        EXPECT_EQ(cardsIn(*overlay), 1u);
        // The reopened card holds the latest user, the host.
        EXPECT_EQ(card->userBaseInfo()->userId, roomtest::kHostId);
        // Leaving ends this case's room, so the next case opens a fresh overlay.
        leaveRoom();
    }
}

TEST_F(PersonalAlertTest, TouchesOnTheCardsBackgroundStopAtTheCard) {
    // A full-screen view behind the card that counts any touch reaching it.
    auto room = foundation::Object::create<TouchCountingView>(ui::Screen::main().bounds());
    appWindow()->addSubview(room);
    auto card = PersonalAlert::sharedAlert();
    card->setFrame({40, 100, PersonalAlert::kWidth, PersonalAlert::kHeight});
    card->showToView(room);
    // Between the counts and the follow button: no control there.
    const ui::Point background = card->convertPoint({PersonalAlert::kWidth / 2, 268}, nullptr);
    // The hit view is expected to be the card itself, and the room behind must see no
    // touchesEnded.
    EXPECT_EQ(TouchDriver::tapAt(appWindow(), background), card);
    EXPECT_EQ(room->ended, 0);
    // Hides the shared card and removes the counting view, so nothing is left in the window for
    // later tests.
    card->hidden();
    room->removeFromSuperview();
}

TEST_F(PersonalAlertTest, FollowFromTheCard) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);

    // Already followed: only a toast, nothing sent.
    auto followed = record(kGuestId, kGuestIm);
    followed["isFollowed"] = true;
    auto card = openCard(overlay, kGuestId, followed);
    ASSERT_TRUE(card);
    ASSERT_TRUE(TouchDriver::tap(card->attentionBtn()));
    runUntilIdle();
    EXPECT_EQ(toastTexts(card), std::vector<std::string>{PersonalAlert::kAlreadyFollowedToast});
    EXPECT_EQ(requestsCount(kCardFollowPath), 0u);
    // Waits out the toast, so the next toastTexts check sees only toasts from the next step.
    advance(ui::ToastView::kDefaultDuration);

    // Refused: the server's text on the card, the title kept.
    card = openCard(overlay, kGuestId, record(kGuestId, kGuestIm));
    // Only the next follow request gets the "refused" fixture reply; later follows get the default
    // reply.
    server.replyOnce(api(kCardFollowPath), fixtureReply(kCardFollowPath, "refused"));
    ASSERT_TRUE(TouchDriver::tap(card->attentionBtn()));
    // Every request sent so far is answered, including the refused follow.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(toastTexts(card), std::vector<std::string>{"关注失败"});
    EXPECT_EQ(card->attentionBtn()->currentTitle(), PersonalAlert::kFollowTitle);
    advance(ui::ToastView::kDefaultDuration);

    // Followed: the title turns, the request followed that user; a second tap only toasts.
    ASSERT_TRUE(TouchDriver::tap(card->attentionBtn()));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    const auto sent = requestsTo(kCardFollowPath).back();
    EXPECT_EQ(bodyField(sent, "targetId"), kGuestId);
    // The follow request carries action "1" along with the guest's id as targetId.
    EXPECT_EQ(bodyField(sent, "action"), "1");
    EXPECT_EQ(card->attentionBtn()->currentTitle(), PersonalAlert::kFollowedTitle);
    EXPECT_FALSE(card->userBaseInfo()->isFollowed) << "the record stays as it came";
    ASSERT_TRUE(TouchDriver::tap(card->attentionBtn()));
    runUntilIdle();
    // Two follow requests in all, the refused one and the accepted one. The second tap sent
    // nothing, even though the record's isFollowed is still false, and only toasted.
    EXPECT_EQ(requestsCount(kCardFollowPath), 2u);
    EXPECT_EQ(toastTexts(card), std::vector<std::string>{PersonalAlert::kAlreadyFollowedToast});
}

TEST_F(PersonalAlertTest, AFollowAnsweredAfterTheCardMovedOnLeavesTheNextUserAlone) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // A user not followed yet (the shipped second host is followed).
    auto card = openCard(overlay, kGuestId, record(kGuestId, kGuestIm));
    ASSERT_TRUE(card);
    const auto before = server.requestCount();
    ASSERT_TRUE(TouchDriver::tap(card->attentionBtn()));
    // The card shows the host before the follow of the first user is answered.
    card->setUserBaseInfo(*foundation::ModelMapper::fromJsonText<shell::UserBaseInfo>(
        record(roomtest::kHostId, roomtest::kHostIm).dump()));
    ASSERT_TRUE(awaitReplies(before + 1));
    // When the guest's follow reply arrives, the card, now on the host, keeps the follow title.
    EXPECT_EQ(card->attentionBtn()->currentTitle(), PersonalAlert::kFollowTitle);
}

TEST_F(PersonalAlertTest, HomePageAndPrivateChatOpenForTheCardsUser) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    struct Case {
        const char* what;
        std::function<void(PersonalAlert&)> act;
        std::string opened;
    };
    const Case cases[] = {
        {"home page button", [](PersonalAlert& card) { TouchDriver::tap(card.homePageBtn()); },
         std::string("OtherUserMainController ") + kGuestId},
        {"avatar", [](PersonalAlert& card) { TouchDriver::tap(card.userIcon()); },
         std::string("OtherUserMainController ") + kGuestId},
        {"private chat", [](PersonalAlert& card) { TouchDriver::tap(card.privateLetterBtn()); },
         std::string("ChatViewController ") + kGuestIm + " " + kGuestId + " " + kGuestIm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the seam's recorded calls, so each case sees only the screen its own action
        // opened.
        screens_->clear();
        auto card = openCard(overlay, kGuestId);
        ASSERT_TRUE(card);
        const auto depth = stack().size();
        c.act(*card);
        settle();
        // The seam records the opened screen's name followed by its ids. For private chat these
        // are the IM id, the user id and the IM id again.
        EXPECT_EQ(seamCalls(), std::vector<std::string>{c.opened});
        EXPECT_FALSE(card->isShowing());
        // One screen deeper than before the action. It is popped right after, so the next case
        // starts at the same depth.
        EXPECT_EQ(stack().size(), depth + 1) << "pushed on the room screen's navigation";
        homeNavigation()->popViewController(false);
        settle();
    }
}

TEST_F(PersonalAlertTest, AReportIsSentAsTypedAndAFailureKeepsTheDialog) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto card = openCard(overlay, kGuestId);
    ASSERT_TRUE(card);
    ASSERT_TRUE(TouchDriver::tap(card->reportButton()));
    settle();
    EXPECT_FALSE(card->isShowing());
    auto dialog = roomHint();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->alertType(), live::HintAlertView::kReport);

    // Refused: the server's text on the room, the dialog and its text stay.
    ASSERT_TRUE(qvtest::TextInputDriver::type(dialog->textView(), "骚扰"));
    server.replyOnce(api(kReportPath), fixtureReply(kReportPath, "refused"));
    // Button 1 submits the report; button 0, used at the end of the test, cancels it.
    ASSERT_TRUE(tapHintButton(1));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // The failure toast shows on the overlay, not on the card, which closed when the report dialog
    // opened.
    EXPECT_EQ(toastTexts(overlay), std::vector<std::string>{"举报失败，请稍后再试"});
    EXPECT_EQ(roomHint(), dialog);
    EXPECT_EQ(dialog->textView()->text(), "骚扰");
    advance(ui::ToastView::kDefaultDuration);

    // Accepted: thanks on the room, the dialog goes.
    ASSERT_TRUE(tapHintButton(1));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    const auto sent = requestsTo(kReportPath).back();
    EXPECT_EQ(bodyField(sent, "personId"), kGuestId);
    EXPECT_EQ(bodyField(sent, "reason"), "骚扰");
    EXPECT_EQ(toastTexts(overlay), std::vector<std::string>{UserCardActions::kReported});
    EXPECT_FALSE(roomHint());
    advance(ui::ToastView::kDefaultDuration);

    // Nothing typed: sent all the same, with an empty reason.
    ASSERT_TRUE(openReport(overlay));
    ASSERT_TRUE(tapHintButton(1));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    // Three reports so far: the refused one, the accepted one, and this one with nothing typed.
    EXPECT_EQ(requestsCount(kReportPath), 3u);
    EXPECT_EQ(bodyField(requestsTo(kReportPath).back(), "reason"), "");

    // "取消" closes it without a word.
    ASSERT_TRUE(openReport(overlay));
    ASSERT_TRUE(tapHintButton(0));
    EXPECT_FALSE(roomHint());
    // Cancelling sent nothing, so the count is still three.
    EXPECT_EQ(requestsCount(kReportPath), 3u);
}

TEST_F(PersonalAlertTest, ASecondSubmitWhileTheReportIsOutSendsNothing) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto dialog = openReport(overlay);
    ASSERT_TRUE(dialog);
    const auto submit = dialog->buttons().at(1);

    // Replies to report requests are held back until released, so the first submit stays in
    // flight.
    holdReplies(kReportPath);
    ASSERT_TRUE(TouchDriver::tap(submit));
    ASSERT_TRUE(awaitHeld(kReportPath, 1));
    // The second tap lands because the dialog stays up while the first report is held.
    EXPECT_TRUE(TouchDriver::tap(submit)) << "the dialog is still up";
    settle();
    ASSERT_TRUE(releaseInOrder({held(kReportPath, 1)}));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // After the held reply is released, the server has seen a single report.
    EXPECT_EQ(requestsCount(kReportPath), 1u) << "one report";
    EXPECT_EQ(toastTexts(overlay), std::vector<std::string>{UserCardActions::kReported});
    EXPECT_FALSE(roomHint());
}

TEST_F(PersonalAlertTest, TheHostMutesAUserNotAlreadySilenced) {
    // Silence times in the cases are set relative to this wall-clock value. A time ahead of it
    // counts as still silenced; a time behind it, or 0, does not.
    const auto now = static_cast<std::uint32_t>(foundation::RunLoop::main().wallNow());
    const std::string group = *roomtest::room1().groupId;
    struct Case {
        // The request count is checked for every case, and the group and user fields only when
        // forbidVariant is set. The `toasts` list is the complete set expected on the overlay.
        const char* what;
        std::function<void()> arrange;
        std::optional<const char*> forbidVariant;  // set: the mute request is sent and answered so
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"IM refuses the member query",
         [] { im::ImTestControls(im::ImClient::shared()).failNext("getGroupMembersInfo", 6014); }, std::nullopt,
         {UserCardActions::kMuteFailed}},
        {"silenced until later", [&] { imService().setSilenceUntil(group, kGuestIm, now + 600); }, std::nullopt,
         {UserCardActions::kAlreadyMuted}},
        {"a silence that ran out", [&] { imService().setSilenceUntil(group, kGuestIm, now - 60); }, "muted",
         {UserCardActions::kMuted}},
        {"never silenced", [&] { imService().setSilenceUntil(group, kGuestIm, 0); }, "muted",
         {UserCardActions::kMuted}},
        {"the server refuses", [&] { imService().setSilenceUntil(group, kGuestIm, 0); }, "refused", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto overlay = hostOverlay();
        ASSERT_TRUE(overlay);
        auto card = openCard(overlay, kGuestId);
        ASSERT_TRUE(card);
        c.arrange();
        const auto mutes = requestsCount(kForbidPath);
        // Queues the given reply only when a mute request is expected, so a case without one
        // leaves the server's queue untouched.
        if (c.forbidVariant) server.replyOnce(api(kForbidPath), fixtureReply(kForbidPath, *c.forbidVariant));
        ASSERT_TRUE(TouchDriver::tap(card->shutUpButton()));
        runUntilIdle();
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        // The card closes in every case, whatever the outcome of the mute.
        EXPECT_FALSE(card->isShowing());
        EXPECT_EQ(requestsCount(kForbidPath), mutes + (c.forbidVariant ? 1 : 0));
        if (c.forbidVariant) {
            const auto sent = requestsTo(kForbidPath).back();
            EXPECT_EQ(bodyField(sent, "groupId"), group);
            EXPECT_EQ(bodyField(sent, "userId"), kGuestId);
        }
        EXPECT_EQ(toastTexts(overlay), c.toasts);
        leaveRoom();
    }

    // A viewer's room sends nothing, even when the hidden button's action runs.
    auto overlay = viewerOverlay();
    auto card = openCard(overlay, kGuestId);
    ASSERT_TRUE(card);
    // Clears the recorded IM calls, so the check below catches any IM call the action might make.
    im::ImTestControls(im::ImClient::shared()).clearCalls();
    const auto requests = server.requestCount();
    // Calls the mute action directly, since the button is hidden for a viewer and cannot be
    // tapped.
    card->shutUpAction();
    runUntilIdle();
    EXPECT_TRUE(im::ImTestControls(im::ImClient::shared()).calls().empty());
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_TRUE(toastTexts(overlay).empty());
}

// A stand-in host screen of another room, pushed over the first.
class SecondRoomScreen : public roomtest::HostScreenStandIn {
public:
    SecondRoomScreen() : roomtest::HostScreenStandIn(secondRoom()) {}
    static live::LiveInfo secondRoom() {
        // A copy of the first room with its own room id and group id. A mute request's groupId
        // then shows which room it was sent for.
        auto room = roomtest::room1();
        room.roomId = "30002";
        room.groupId = "room-30002";
        return room;
    }
};

TEST_F(PersonalAlertTest, ACardOpenedAgainInTheFirstRoomActsOnThatRoom) {
    auto first = hostOverlay();
    ASSERT_TRUE(first);
    ASSERT_TRUE(openCard(first, kGuestId));

    // The second room takes the card, then goes.
    auto screen = foundation::Object::create<SecondRoomScreen>();
    homeNavigation()->pushViewController(screen, false);
    settle();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    auto second = screen->pager()->anchorView();
    ASSERT_TRUE(openCard(second, kGuestId));
    // The shared card moved into the second room's overlay, so the first room's overlay holds
    // none.
    EXPECT_EQ(cardsIn(*first), 0u);
    // Drops both references before popping, so the second room's screen is not kept alive by the
    // test.
    screen.reset();
    second.reset();
    homeNavigation()->popViewController(false);
    settle();

    auto card = openCard(first, kGuestId);
    ASSERT_TRUE(card);
    ASSERT_TRUE(TouchDriver::tap(card->shutUpButton()));
    runUntilIdle();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    ASSERT_EQ(requestsCount(kForbidPath), 1u);
    // The mute request is expected to use the first room's group, even though the card was last
    // opened by the second room.
    EXPECT_EQ(bodyField(requestsTo(kForbidPath).back(), "groupId"), *roomtest::room1().groupId);
    EXPECT_EQ(toastTexts(first), std::vector<std::string>{UserCardActions::kMuted});
}

}  // namespace

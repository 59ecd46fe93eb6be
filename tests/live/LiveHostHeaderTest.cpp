// The host header: its count and refresh, its width, following the host, the host's settings
// and the charm entry.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomOverlayFixture.h"
#include "im/ImTestControls.h"
#include "live/LiveHostHeader.h"
#include "live/RoomTaskFlows.h"
#include "shell/ToolMethod.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/ToastView.h"
#include "ui/Window.h"
#include "widgets/HintAlertView.h"

namespace {

using live::LiveHostHeader;
using live::TovuLiveAnchorView;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using roomtest::toastTexts;

// Drives the live room's host header through the room overlay fixture. Each test enters a room as
// viewer or host, scripts the fixture server's replies and the IM service's group member count,
// and advances the test clock by the header's refresh and resize intervals. It then reads labels,
// layout constraint constants and the presented dialog. The user-data path returns the host
// record, whose isFollowed flag decides whether the follow button takes room. A reply must be
// queued with replyOnce before the room is entered or a button is tapped, because the request goes
// out at once.
constexpr const char* kUserPath = "/confined/getSimpleUserData";

class LiveHostHeaderTest : public roomtest::RoomOverlayTest {
protected:
    // The host record of room1 with isFollowed set.
    qvtest::FixtureServer::Reply hostRecord(bool followed) {
        // The ids match roomtest's host so the record belongs to room1; only isFollowed varies
        // between tests.
        return ok(nlohmann::json{{"userId", roomtest::kHostId},
                                 {"name", "晚风小夜曲"},
                                 {"txIdentifier", roomtest::kHostIm},
                                 {"isFollowed", followed}}
                      .dump());
    }
    // Reads the header width from the hostDetailViewWidth constraint's constant rather than from a
    // frame; the width test checks that the anchor view's frame agrees once the resize has run.
    static double width(const std::shared_ptr<TovuLiveAnchorView>& overlay) {
        return overlay->hostDetailViewWidth()->constant();
    }
    // The settings dialog in the room's slot, or null.
    std::shared_ptr<roomtest::SettingsDialogDouble> shownSettings() const {
        // Null both when nothing is presented and when the presented content is another view, such
        // as a task notice that took the slot; the dynamic cast tells these apart.
        auto presenter = WidgetFinder::presentedAlert(*appWindow());
        return presenter ? std::dynamic_pointer_cast<roomtest::SettingsDialogDouble>(presenter->contentView())
                         : nullptr;
    }
    // The host's "设置" tapped and the settings fetched: the dialog shown, or null.
    std::shared_ptr<roomtest::SettingsDialogDouble> openSettings(TovuLiveAnchorView& overlay) {
        // The count is taken before the tap so the wait below is for exactly the one settings
        // fetch the tap sends.
        const std::size_t before = server.requestCount();
        // If the driver does not deliver the tap, null is returned at once without waiting for a
        // reply.
        if (!TouchDriver::tap(overlay.careBtn())) return nullptr;
        // EXPECT rather than ASSERT, so a missing reply still lets the helper return whatever
        // dialog is shown.
        EXPECT_TRUE(awaitReplies(before + 1));
        // Lets the presentation finish before the window's presented alert is looked up.
        settle();
        return shownSettings();
    }
};

// Traces the count label: 1532 from the room record until one refresh tick, then the group's 88. A
// failed fetch on the second tick leaves 88, and the third tick reads 120.
TEST_F(LiveHostHeaderTest, TheCountIsTheRoomsUntilTheFirstRefreshThenTheGroupsAndAFailureKeepsIt) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // Setting the group count does not touch the label; only the refresh timer reads it.
    imService().setMemberCount("room-30001", 88);
    EXPECT_EQ(overlay->nameLabel()->text(), "晚风小夜曲");
    EXPECT_EQ(overlay->peopleLabel()->text(), "1532人") << "the room record's count before the first refresh";
    advance(LiveHostHeader::kRefreshInterval);
    EXPECT_EQ(overlay->peopleLabel()->text(), "88人");

    imService().setMemberCount("room-30001", 120);
    // Only the next member-count call fails, so the tick after the failed one reads 120.
    im::ImTestControls(im::ImClient::shared()).failNext("getGroupMemberCount", 6014);
    advance(LiveHostHeader::kRefreshInterval);
    EXPECT_EQ(overlay->peopleLabel()->text(), "88人") << "a failed count keeps the last";
    advance(LiveHostHeader::kRefreshInterval);
    EXPECT_EQ(overlay->peopleLabel()->text(), "120人");
}

TEST_F(LiveHostHeaderTest, TheWidthFollowsTheTextsUpToItsCap) {
    const std::string shortName = "阿杰";
    const std::string longName = "一个非常非常长的主播名字";
    struct Case {
        std::string name;
        std::int64_t count;
        bool followed;
    };
    // Short and long names, each with a small and a large count, with and without a follow, so
    // both the uncapped and the capped branch of the width formula are hit.
    const Case cases[] = {
        {shortName, 3, false},    {shortName, 3, true},    {shortName, 9999, false},
        {longName, 3, false},     {longName, 3, true},     {longName, 9999, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.count << (c.followed ? " followed" : ""));
        auto room = roomtest::room1();
        room.name = c.name;
        // Queued before entering so this room's user-data fetch gets the case's follow state.
        server.replyOnce(api(kUserPath), hostRecord(c.followed));
        auto screen = enterRoom(room);
        ASSERT_TRUE(screen);
        // Waits for every request the entry sent, the user-data fetch included, so the follow
        // state is known before the width is read.
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        imService().setMemberCount("room-30001", c.count);
        auto overlay = screen->scrollView()->anchorView();
        // One refresh so the label shows the case's count, plus the resize duration so the width
        // constant has reached its final value.
        advance(LiveHostHeader::kRefreshInterval + LiveHostHeader::kResizeDuration);
        const std::string count = std::to_string(c.count) + "人";
        ASSERT_EQ(overlay->peopleLabel()->text(), count);
        // The text part is the wider of the count's width plus 10 and the name's width, capped at
        // 80. For a name wider than 80 the cap wins: 80 + 45 = 125 when followed, and 80 + 45 + 45
        // = 170 when not. The extra 45 is the follow button's room.
        const double text = std::min(std::max(shell::ToolMethod::getLabelWidthWithString(count, 11) + 10,
                                              shell::ToolMethod::getLabelWidthWithString(c.name, 12)),
                                     80.0);
        const double expected = text + 45 + (c.followed ? 0 : 45);
        EXPECT_DOUBLE_EQ(width(overlay), expected);
        EXPECT_LE(width(overlay), c.followed ? 125 : 170);
        EXPECT_DOUBLE_EQ(overlay->anchorView()->frame().size.width, expected);
        if (c.name == longName) {
            EXPECT_DOUBLE_EQ(width(overlay), c.followed ? 125 : 170);
        }
        // Each case leaves so the next one enters a fresh room with its own queued record.
        leaveRoom();
    }
}

// A host that is already followed: after the resize, the width is kFollowedWidth and the button is
// hidden in three places (its alpha, its width constraint and the header's own button width).
TEST_F(LiveHostHeaderTest, AFollowedHostsButtonFadesAndTheHeaderShrinksForGood) {
    server.replyOnce(api(kUserPath), hostRecord(true));
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    advance(LiveHostHeader::kResizeDuration);
    EXPECT_DOUBLE_EQ(width(overlay), LiveHostHeader::kFollowedWidth);
    EXPECT_EQ(overlay->careBtn()->alpha(), 0);
    EXPECT_EQ(overlay->careWidth()->constant(), 0);
    EXPECT_EQ(overlay->header()->careButtonWidth(), 0);
    // From the next refresh on, the width comes from the text formula without the button's 45, so
    // it stays within the 80 + 45 cap.
    advance(LiveHostHeader::kRefreshInterval);
    EXPECT_LE(width(overlay), 125) << "w + 45 from the next refresh on";
}

// The first tap is refused: the toast shows the server's own message and the button stays visible.
// The second tap succeeds: the button fades and the header keeps its narrower width.
TEST_F(LiveHostHeaderTest, FollowingFromTheRoomToastsAndRemovesTheButtonAndAFailureToastsItsMessage) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_EQ(overlay->careBtn()->currentTitle(), "关注");
    server.replyOnce(api("/confined/editFollowingStatus"), refused("关注失败"));
    ASSERT_TRUE(TouchDriver::tap(overlay->careBtn()));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(toastTexts(overlay), std::vector<std::string>{"关注失败"});
    EXPECT_EQ(overlay->careBtn()->alpha(), 1);
    // Time passes before the second tap so that the toast list below holds only the new toast.
    advance(5);

    ASSERT_TRUE(TouchDriver::tap(overlay->careBtn()));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    // The latest request to the follow path must name the host as target with action "1".
    const auto follow = requestsTo("/confined/editFollowingStatus").back();
    EXPECT_EQ(bodyField(follow, "targetId"), roomtest::kHostId);
    EXPECT_EQ(bodyField(follow, "action"), "1");
    EXPECT_EQ(toastTexts(overlay), std::vector<std::string>{"成功关注主播"});
    advance(LiveHostHeader::kResizeDuration);
    EXPECT_EQ(overlay->careBtn()->alpha(), 0);
    EXPECT_DOUBLE_EQ(width(overlay), LiveHostHeader::kFollowedWidth);
    // Three more refresh ticks, and the header still leaves no room for the button.
    advance(LiveHostHeader::kRefreshInterval * 3);
    EXPECT_LE(width(overlay), 125) << "never grows back to hold the button";
}

// In the host role the button reads 设置 and opens the settings. Fetched settings are used only for
// that one showing until a save succeeds. After a successful save the saved copy is shown at once,
// with no fetch.
TEST_F(LiveHostHeaderTest, TheHostsSettingsAreFetchedUntilSavedThenOfferedAgainAtOnce) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_EQ(overlay->careBtn()->currentTitle(), "设置");
    const auto screenView = overlayScreen()->view();

    // Fetched, shown, cancelled: nothing kept.
    ASSERT_TRUE(TouchDriver::tap(overlay->careBtn()));
    ASSERT_TRUE(awaitReplies(1));
    settle();
    auto dialog = shownSettings();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->info());
    EXPECT_EQ(dialog->info()->ticketPrice, 15);
    // cancel() hands back the dialog's callback, and the second call runs it as the user's cancel
    // would.
    dialog->cancel()();
    settle();
    EXPECT_FALSE(shownSettings());
    // Nothing is stored after a cancel, so the next tap fetches again.
    EXPECT_FALSE(overlay->header()->roomSetInfo());

    ASSERT_TRUE(TouchDriver::tap(overlay->careBtn()));
    ASSERT_TRUE(awaitReplies(2));
    settle();
    EXPECT_EQ(requestsTo("/confined/getRoomSet").size(), 2u) << "fetched settings are not kept";
    dialog = shownSettings();
    ASSERT_TRUE(dialog);

    // A failed save keeps the dialog with the edits.
    auto edited = *dialog->info();
    edited.ticketPrice = 30;
    // The edited copy drops its roomId, yet the save body below carries 30001, so the header
    // supplies the room id itself.
    edited.roomId.reset();
    server.replyOnce(api("/confined/roomSet"), fixtureReply("/confined/roomSet", "refused"));
    dialog->enter()(edited);
    ASSERT_TRUE(awaitReplies(3));
    settle();
    // The same dialog object stays presented after the refused save, still holding the edits.
    EXPECT_EQ(shownSettings(), dialog);
    EXPECT_EQ(toastTexts(screenView), std::vector<std::string>{"设置失败"});
    EXPECT_FALSE(overlay->header()->roomSetInfo());

    // Saved: closed, toasted, kept.
    advance(ui::ToastView::kDefaultDuration);
    dialog->enter()(edited);
    ASSERT_TRUE(awaitReplies(4));
    settle();
    const auto save = requestsTo("/confined/roomSet").back();
    EXPECT_EQ(bodyField(save, "roomId"), "30001");
    EXPECT_EQ(bodyField(save, "ticketPrice"), "30");
    EXPECT_FALSE(shownSettings());
    EXPECT_EQ(toastTexts(screenView), std::vector<std::string>{"设置成功"});
    // The successful save is stored on the header and drives the next showing.
    ASSERT_TRUE(overlay->header()->roomSetInfo());

    // Offered again at once, without a request.
    ASSERT_TRUE(TouchDriver::tap(overlay->careBtn()));
    settle();
    dialog = shownSettings();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->info());
    EXPECT_EQ(dialog->info()->ticketPrice, 30);
    EXPECT_EQ(requestsTo("/confined/getRoomSet").size(), 2u);
}

TEST_F(LiveHostHeaderTest, ASaveAnsweredAfterATaskNoticeTookTheSlotLeavesTheNoticeOpen) {
    // Registers the task-flow hooks so that an injected task notice is shown as the room's hint
    // alert.
    live::RoomTaskFlows::registerHooks();
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    auto dialog = openSettings(*overlay);
    ASSERT_TRUE(dialog);

    // The save goes out; a task notice replaces the dialog before its answer comes.
    auto held = fixtureReply("/confined/roomSet", "saved");
    // The save's reply is held for kWait, so the notice can take the alert slot while the save is
    // still outstanding.
    held.delaySeconds = kWait;
    server.replyOnce(api("/confined/roomSet"), held);
    dialog->enter()(*dialog->info());
    // Waits until the save has reached the server before the notice is injected; this fixes the
    // order.
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/roomSet"), 1, kWait));
    injectNotice("1", {{"roomId", "30001"}, {"taskId", "t8"}, {"rewardAmt", "66"}, {"sName", "点歌的人"},
                       {"content", "来一首成都"}});
    settle();
    // Kept so that the check after the reply can show the same notice controller is still in
    // place.
    const auto notice = overlay->notiAlertController();
    ASSERT_TRUE(roomHint());
    ASSERT_EQ(roomHint()->alertType(), live::HintAlertView::kTaskNotice);

    // The held save reply now arrives. It must toast and store the settings, but must not dismiss
    // the notice that replaced the dialog.
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(overlay->notiAlertController(), notice);
    ASSERT_TRUE(roomHint()) << "the notice stays open";
    EXPECT_EQ(roomHint()->alertType(), live::HintAlertView::kTaskNotice);
    EXPECT_EQ(toastTexts(overlayScreen()->view()), std::vector<std::string>{"设置成功"});
    EXPECT_TRUE(overlay->header()->roomSetInfo()) << "the saved settings are kept";
}

TEST_F(LiveHostHeaderTest, ASecondSaveWhileTheFirstIsOutSendsNothing) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    auto dialog = openSettings(*overlay);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->info());

    // The save reply is held so that the second enter happens while the first request is out.
    holdReplies("/confined/roomSet");
    dialog->enter()(*dialog->info());
    ASSERT_TRUE(awaitHeld("/confined/roomSet", 1));
    // This second enter must send nothing; after the release, exactly one save is recorded, the
    // dialog closes and one success toast shows.
    dialog->enter()(*dialog->info());
    settle();
    ASSERT_TRUE(releaseInOrder({held("/confined/roomSet", 1)}));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(requestsTo("/confined/roomSet").size(), 1u) << "one save";
    EXPECT_FALSE(shownSettings());
    EXPECT_EQ(toastTexts(overlayScreen()->view()), std::vector<std::string>{"设置成功"});
}

// A refused fetch shows the 获取失败 toast and no dialog, and stores nothing.
TEST_F(LiveHostHeaderTest, AFailedSettingsFetchToastsAndShowsNoDialog) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    server.replyOnce(api("/confined/getRoomSet"), fixtureReply("/confined/getRoomSet", "refused"));
    ASSERT_TRUE(TouchDriver::tap(overlay->careBtn()));
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_FALSE(shownSettings());
    EXPECT_EQ(toastTexts(overlayScreen()->view()), std::vector<std::string>{"获取失败"});
}

TEST_F(LiveHostHeaderTest, TheCharmEntryPushesTheHostsRankAndTheAvatarOpensTheHostsCard) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // The avatar tap sends a request (awaited below) and then opens the person card for the host's
    // id.
    ASSERT_TRUE(TouchDriver::tap(overlay->headImageView()));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    runUntilIdle();
    ASSERT_TRUE(overlay->personAlert());
    EXPECT_TRUE(overlay->personAlert()->isShowing());
    EXPECT_EQ(userCards().last().userId, roomtest::kHostId);
    // The card is dismissed first so that the charm tap reaches the overlay.
    overlay->personAlert()->hidden();

    // The stack depth before the tap; the charm entry must push exactly one rank screen, recorded
    // with the host's id.
    const auto screens = stack().size();
    ASSERT_TRUE(TouchDriver::tap(overlay->chramView()));
    settle();
    EXPECT_EQ(charmRanks(), std::vector<std::string>{roomtest::kHostId});
    EXPECT_EQ(stack().size(), screens + 1);
    EXPECT_EQ(topScreen()->className(), "CharmRankViewController");
}

}  // namespace

// The room overlay as a viewer and a host meet it: the toolbar's dispatch, the dialog slot and
// the close flow, what the intake lets into the room, the chat list and its mask, the keyboard,
// the user card and teardown.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "RoomOverlayFixture.h"
#include "api/NotificationNames.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "live/LiveHostHeader.h"
#include "live/LiveScrollView.h"
#include "live/RoomDialogSeam.h"
#include "live/TovuLiveAnchorView.h"
#include "support/ListDriver.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/GradientLayer.h"
#include "ui/KeyboardNotification.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ToastView.h"
#include "ui/Window.h"

namespace {

using live::HintAlertView;
using live::LiveMessage;
using live::TovuLiveAnchorView;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

using Calls = std::vector<std::string>;

// Adds nothing to the base room fixture. Every test drives the overlay through its helpers:
// opening a viewer or host room, the fixture server, the delegate spy, the clock and the hook log.
class TovuLiveAnchorViewTest : public roomtest::RoomOverlayTest {};

// --- toolbar ----------------------------------------------------------------------------------

TEST_F(TovuLiveAnchorViewTest, ToolbarButtonsReachTheirHooksByRole) {
    // role picks the overlay that is opened. index is the toolbar button pressed. calls is the
    // exact hook log expected. delegateCalls is how far the delegate spy's toolBarClicks counter
    // must rise.
    struct Case {
        std::int64_t role;
        unsigned index;
        Calls calls;
        int delegateCalls;
    };
    // Button 1 differs by role (task view for the viewer, task list for the host); buttons 2 and 3
    // are the same for both. The host's button 4 reaches only the delegate, and only the host's
    // button 5 shows received gifts. Viewer 6 and host 9 must do nothing at all.
    const Case cases[] = {
        {TovuLiveAnchorView::kViewerRole, 1, {"showTaskView"}, 0},
        {TovuLiveAnchorView::kHostRole, 1, {"showTaskList"}, 0},
        {TovuLiveAnchorView::kViewerRole, 2, {"showFriendView"}, 0},
        {TovuLiveAnchorView::kHostRole, 2, {"showFriendView"}, 0},
        {TovuLiveAnchorView::kViewerRole, 3, {"showShareView"}, 0},
        {TovuLiveAnchorView::kHostRole, 3, {"showShareView"}, 0},
        {TovuLiveAnchorView::kHostRole, 4, {}, 1},
        {TovuLiveAnchorView::kHostRole, 5, {"showReceivedGiftsAlert"}, 0},
        {TovuLiveAnchorView::kViewerRole, 6, {}, 0},
        {TovuLiveAnchorView::kHostRole, 9, {}, 0},
    };
    // Each case opens a fresh room and leaves it at the end, so the hook log and the room state
    // never carry over. The delegate count is taken as a difference from the value read just
    // before the click.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "role " << c.role << " button " << c.index);
        auto overlay = c.role == TovuLiveAnchorView::kHostRole ? hostOverlay() : viewerOverlay();
        ASSERT_TRUE(overlay);
        overlay->clearHookCalls();
        const int before = delegateSpy().toolBarClicks;
        overlay->toolBarClick(c.index);
        EXPECT_EQ(overlay->hookCalls(), c.calls);
        EXPECT_EQ(delegateSpy().toolBarClicks - before, c.delegateCalls);
        // Leaving is needed before the next case opens an overlay, which may be for the other
        // role.
        leaveRoom();
    }
}

TEST_F(TovuLiveAnchorViewTest, TheViewersLikeSendsOnceAndFliesAHeartPerTap) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    overlay->clearHookCalls();
    // For the viewer this index is the like; the host's press of index 4 went to the delegate in
    // the table test.
    for (int i = 0; i < 3; ++i) overlay->toolBarClick(TovuLiveAnchorView::kLikeOrCameraButton);
    // Only the first tap sends the like message, with text 为主播点赞 and type 0, and it is logged
    // before the first heart. Every tap, including the first, flies one heart.
    EXPECT_EQ(overlay->hookCalls(), (Calls{"sendIMMessage 为主播点赞 0", "showHeart", "showHeart", "showHeart"}));
    EXPECT_TRUE(overlay->liked());
    EXPECT_EQ(delegateSpy().toolBarClicks, 0) << "the viewer's button 4 never reaches the delegate";
}

TEST_F(TovuLiveAnchorViewTest, TheViewersGiftButtonOpensThePanelWithTheCatalogueAndAFailureOpensNothing) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // The catalogue is stubbed for one request with a two-entry last page. The hook logs the entry
    // count, which gives "showGiftView 2".
    server.replyOnce(api("/confined/proGifts"),
                     page({R"({"id": "1", "name": "玫瑰"})", R"({"id": "2", "name": "跑车"})"}, false));
    overlay->clearHookCalls();
    overlay->toolBarClick(TovuLiveAnchorView::kGiftButton);
    // The panel opens only from the reply, so the hooks are checked after every request made so
    // far has been answered.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(overlay->hookCalls(), (Calls{"showGiftView 2"}));

    // The second request fails at the connection. The expectation is that no panel opens at all,
    // rather than an empty one.
    server.replyOnce(api("/confined/proGifts"), qvtest::FixtureServer::Reply{.dropConnection = true});
    overlay->clearHookCalls();
    overlay->toolBarClick(TovuLiveAnchorView::kGiftButton);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_TRUE(overlay->hookCalls().empty());
}

TEST_F(TovuLiveAnchorViewTest, TheMessageButtonShowsTheInputWithTheKeyboard) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    const auto& input = overlay->textField();
    // The input stays hidden until the message button is pressed.
    EXPECT_TRUE(input->isHidden());
    overlay->toolBarClick(TovuLiveAnchorView::kMessageButton);
    EXPECT_FALSE(input->isHidden());
    EXPECT_TRUE(input->isEditing());
    // Forcing the edit to end must also hide the field again.
    overlay->endEditing(true);
    EXPECT_TRUE(input->isHidden()) << "ending the edit hides it";
}

// --- per-room set-up ------------------------------------------------------------------------------

TEST_F(TovuLiveAnchorViewTest, AViewerEntersWithTheEnterLineTheirOwnBannerAndTheFollowCheck) {
    auto viewer = viewerOverlay();
    ASSERT_TRUE(viewer);
    // The enter line waits for the group join, which answers after the set-up.
    EXPECT_EQ(enterCalls(), (Calls{"loadViewerStrip", "showBarrageView 5 体验用户", "sendIMMessage 进入直播间 3"}));
    // Exactly one user-data request is made on entry.
    EXPECT_EQ(requestsTo("/confined/getSimpleUserData").size(), 1u) << "the follow check";
    // knownIdentifier maps a user id to its IM identifier. The overlay learns the host's mapping
    // from the host record and the viewer's from the signed-in user.
    EXPECT_EQ(viewer->knownIdentifier(roomtest::kHostId), roomtest::kHostIm) << "from the host record";
    EXPECT_EQ(viewer->knownIdentifier(roomtest::kViewerId), roomtest::kViewerIm) << "the signed-in user";
    // The viewer room is left first, so the host assertions see only what the host room did.
    leaveRoom();

    auto host = hostOverlay();
    ASSERT_TRUE(host);
    // The host gets the strip load but no enter line, no banner and no follow check. Its care
    // button reads 设置 instead.
    EXPECT_EQ(enterCalls(), (Calls{"loadViewerStrip"}));
    EXPECT_TRUE(requestsTo("/confined/getSimpleUserData").empty());
    EXPECT_EQ(host->careBtn()->currentTitle(), "设置");
}

// --- dialog slot and close flow -------------------------------------------------------------------

TEST_F(TovuLiveAnchorViewTest, AHintThroughTheSlotClosesTheOneShownBefore) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    live::HintAlertInfo info;
    info.titles = {"取消", "确定"};
    info.title = "第一个";
    // showNotiAlertType returns the hint view it put in the slot. settle lets the presentation
    // finish before roomHint reads the slot.
    auto first = overlay->showNotiAlertType(info, HintAlertView::kQuestion);
    settle();
    EXPECT_EQ(roomHint(), first);
    const auto firstPresenter = overlay->notiAlertController();
    info.title = "第二个";
    auto second = overlay->showNotiAlertType(info, HintAlertView::kQuestion);
    settle();
    EXPECT_EQ(roomHint(), second);
    // Each hint gets its own presenter. Showing the second one dismisses the first presenter
    // instead of stacking on top of it.
    EXPECT_NE(overlay->notiAlertController(), firstPresenter);
    EXPECT_FALSE(firstPresenter->presentingViewController()) << "the first one closed";
    // A question hint cannot be closed by tapping the background.
    EXPECT_FALSE(overlay->notiAlertController()->closesOnBackgroundTap());

    // Its cancel closes the slot and tells nobody.
    ASSERT_TRUE(tapHintButton(0));
    // Cancel, at index 0, empties the slot and records no close on the delegate.
    EXPECT_FALSE(roomHint());
    EXPECT_TRUE(delegateSpy().closes.empty());
}

TEST_F(TovuLiveAnchorViewTest, AViewShownInTheSlotKeepsItsStyleAndIsRefusedWhileAnotherIsUp) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto sheet = std::make_shared<ui::View>(ui::Rect{0, 0, 375, 200});
    // The third argument of showView is whether a background tap closes the dialog. It is true
    // here and false for the notice below, as the presenter checks show. showView returns whether
    // the request was accepted.
    ASSERT_TRUE(overlay->showView(sheet, ui::AlertPresenter::Style::ActionSheet, true));
    settle();
    const auto sheetPresenter = overlay->notiAlertController();
    ASSERT_TRUE(sheetPresenter);
    EXPECT_EQ(sheetPresenter->style(), ui::AlertPresenter::Style::ActionSheet);
    EXPECT_TRUE(sheetPresenter->closesOnBackgroundTap());
    EXPECT_TRUE(sheetPresenter->presentingViewController());

    // A second dialog while the sheet is up: refused, the slot still holds the sheet.
    auto notice = std::make_shared<ui::View>(ui::Rect{0, 0, 280, 180});
    // The refusal returns false and leaves the sheet presented in the slot.
    EXPECT_FALSE(overlay->showView(notice, ui::AlertPresenter::Style::Alert, false));
    settle();
    EXPECT_EQ(overlay->notiAlertController(), sheetPresenter);
    EXPECT_TRUE(sheetPresenter->presentingViewController());

    // Asked for while the sheet is on its way out, it shows once the sheet has gone.
    overlay->hiddenAllAlert();
    EXPECT_TRUE(overlay->showView(notice, ui::AlertPresenter::Style::Alert, false));
    settle();
    // After settle the sheet's presenter is gone, and a new Alert-style presenter holds the notice
    // in a window.
    EXPECT_FALSE(sheetPresenter->presentingViewController());
    ASSERT_NE(overlay->notiAlertController(), sheetPresenter);
    EXPECT_EQ(overlay->notiAlertController()->style(), ui::AlertPresenter::Style::Alert);
    EXPECT_FALSE(overlay->notiAlertController()->closesOnBackgroundTap());
    EXPECT_TRUE(overlay->notiAlertController()->presentingViewController());
    EXPECT_TRUE(notice->window());
}

TEST_F(TovuLiveAnchorViewTest, TheCloseFlowAsksByTaskAndRoleAndConfirmingTellsTheDelegate) {
    // has is whether the server reports an unfinished task. type and text are the leave hint's
    // kind and first body line. isShut is the value the delegate's close must receive.
    struct Case {
        bool has;
        std::int64_t role;
        int type;
        const char* text;
        bool isShut;
    };
    // With a task the hint is a message and confirming closes with true. Without one it is a
    // question and the close gets false. Each role has its own text.
    const Case cases[] = {
        {true, TovuLiveAnchorView::kViewerRole, HintAlertView::kMessage, TovuLiveAnchorView::kViewerLeaveWithTask, true},
        {true, TovuLiveAnchorView::kHostRole, HintAlertView::kMessage, TovuLiveAnchorView::kHostLeaveWithTask, true},
        {false, TovuLiveAnchorView::kViewerRole, HintAlertView::kQuestion, TovuLiveAnchorView::kViewerLeaveQuestion,
         false},
        {false, TovuLiveAnchorView::kHostRole, HintAlertView::kQuestion, TovuLiveAnchorView::kHostLeaveQuestion, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "has " << c.has << " role " << c.role);
        auto overlay = c.role == TovuLiveAnchorView::kHostRole ? hostOverlay() : viewerOverlay();
        ASSERT_TRUE(overlay);
        // The fixture reply variant is chosen by has: "unfinished" or "none".
        server.replyOnce(api("/confined/hasNotCompleteTaskInroom"),
                         fixtureReply("/confined/hasNotCompleteTaskInroom", c.has ? "unfinished" : "none"));
        overlay->closeButtonAction(nullptr);
        // The loading indicator 加载中 shows while the task check is pending. It is cleared once the
        // leave hint arrives.
        EXPECT_EQ(waitingText(overlayScreen()), "加载中");
        auto hint = awaitLeaveQuestion();
        ASSERT_TRUE(hint);
        EXPECT_EQ(waitingText(overlayScreen()), "");
        // The check is sent with the overlay's own room id, 30001.
        EXPECT_EQ(bodyField(requestsTo("/confined/hasNotCompleteTaskInroom").back(), "roomId"), "30001");
        EXPECT_EQ(hint->alertType(), c.type);
        ASSERT_FALSE(hint->bodyLabels().empty());
        EXPECT_EQ(hint->bodyLabels()[0]->text(), c.text);
        ASSERT_EQ(hint->buttons().size(), 2u);
        EXPECT_EQ(hint->buttons()[0]->currentTitle(), "取消");
        EXPECT_EQ(hint->buttons()[1]->currentTitle(), "确定");
        // Confirm is button 1. It closes the hint and records exactly one close carrying isShut.
        ASSERT_TRUE(tapHintButton(1));
        EXPECT_FALSE(roomHint());
        EXPECT_EQ(delegateSpy().closes, std::vector<bool>{c.isShut});
        leaveRoom();
    }
}

TEST_F(TovuLiveAnchorViewTest, AFailedTaskCheckToastsOnTheWindowAndClosesNothing) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    server.replyOnce(api("/confined/hasNotCompleteTaskInroom"),
                     fixtureReply("/confined/hasNotCompleteTaskInroom", "refused"));
    overlay->closeButtonAction(nullptr);
    // The toast appears only after the failed reply is handled, so the test waits for it and then
    // settles the UI.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_FALSE(roomHint());
    EXPECT_EQ(waitingText(overlayScreen()), "");
    EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"查询失败"});
    EXPECT_TRUE(delegateSpy().closes.empty());
    // No hint and no close are made, and the overlay stays the top screen.
    EXPECT_EQ(topScreen(), overlayScreen());
}

// --- intake -------------------------------------------------------------------------------------

TEST_F(TovuLiveAnchorViewTest, RoomLinesByTypeGroupAndClaim) {
    // A second group holding the same two members lets lines arrive from another room. The overlay
    // itself listens to room-30001.
    imService().createGroup("room-30002", {roomtest::kHostIm, roomtest::kViewerIm});
    enum class Group { This, Other, None };
    // Matching uses the host id with the host's IM sender. Mismatching uses the host id with a
    // different sender. Unknown uses an id the overlay has no mapping for, sent under that id's
    // own identifier.
    enum class Claim { Matching, Mismatching, Unknown };
    struct Expect {
        int hearts;
        int rows;
        int banners;
    };
    // Per line type: type 0 gives a heart and a row, 2 only a row, 3 only a banner. Type 7 and
    // text that is not JSON give nothing.
    const std::pair<std::optional<std::int64_t>, Expect> types[] = {
        {0, {1, 1, 0}}, {2, {0, 1, 0}}, {3, {0, 0, 1}}, {7, {0, 0, 0}}, {std::nullopt, {0, 0, 0}},
    };
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    for (const auto& [type, expect] : types) {
        for (Group group : {Group::This, Group::Other, Group::None}) {
            for (Claim claim : {Claim::Matching, Claim::Mismatching, Claim::Unknown}) {
                SCOPED_TRACE(::testing::Message() << "type " << (type ? std::to_string(*type) : "none") << " group "
                                                  << static_cast<int>(group) << " claim " << static_cast<int>(claim));
                const std::string userId = claim == Claim::Unknown ? "40001" : roomtest::kHostId;
                const std::string sender = claim == Claim::Mismatching ? "quenvox_30009" : claim == Claim::Unknown
                                                                                              ? "quenvox_40001"
                                                                                              : roomtest::kHostIm;
                // roomLine builds the line with name 阿杰 and level 7, so a banner logs as
                // "showBarrageView 7 阿杰" and a row's level reads "Lv.7".
                const std::string text = type ? foundation::ModelMapper::toJsonText(
                                                    roomtest::roomLine(userId, "晚上好", *type, "阿杰", 7))
                                              : std::string("not json");
                overlay->clearHookCalls();
                const auto rowsBefore = overlay->messages().size();
                if (group == Group::None) {
                    postLineWithoutGroup(text, sender);
                } else {
                    injectLineText(text, sender, group == Group::This ? "room-30001" : "room-30002");
                }
                // A line counts only from this room's group. The sender may be unknown, but a
                // sender that contradicts the known identifier for the user id rejects the line. A
                // line with no group is never taken.
                const bool taken = group == Group::This && claim != Claim::Mismatching;
                const auto calls = overlay->hookCalls();
                EXPECT_EQ(std::count(calls.begin(), calls.end(), "showHeart"), taken ? expect.hearts : 0);
                EXPECT_EQ(std::count(calls.begin(), calls.end(), "showBarrageView 7 阿杰"), taken ? expect.banners : 0);
                // ASSERT stops the loops here, so a wrong row count does not go on to read the
                // wrong row.
                ASSERT_EQ(overlay->messages().size() - rowsBefore, static_cast<std::size_t>(taken ? expect.rows : 0));
                if (taken && expect.rows) {
                    const auto& row = overlay->messages().back();
                    EXPECT_EQ(row.userId, userId);
                    EXPECT_EQ(row.name, "阿杰");
                    EXPECT_EQ(row.level, "Lv.7");
                    EXPECT_EQ(row.messageType, *type);
                    // A type-0 row shows the fixed like text whatever content the line carried.
                    EXPECT_EQ(row.content, *type == 0 ? "为主播点赞" : "晚上好") << "a like row always reads as a like";
                    EXPECT_EQ(row.senderIdentifier, sender);
                }
            }
        }
    }
}

TEST_F(TovuLiveAnchorViewTest, NoticesByNameAndRoom) {
    struct Case {
        const char* mType;
        Calls calls;
        int rows;
        const char* alert;
    };
    // Type 6 sends the gift for the notice's userId and adds one row. Types 1 and 3 show the task
    // notice for taskId. Types 8 and 9 raise a single-button 提示 alert. Types 2, 4 and 5 do
    // nothing.
    const Case cases[] = {
        {"6", {"sendGift 20009"}, 1, nullptr},
        {"1", {"showTaskNoti t-1"}, 0, nullptr},
        {"3", {"showTaskNoti t-1"}, 0, nullptr},
        {"8", {}, 0, TovuLiveAnchorView::kTaskAgreedMessage},
        {"9", {}, 0, TovuLiveAnchorView::kTaskRefusedMessage},
        {"2", {}, 0, nullptr},
        {"4", {}, 0, nullptr},
        {"5", {}, 0, nullptr},
    };
    // This adds roomId 30001, Other adds groupId room-30002, and None adds neither.
    enum class Room { This, Other, None };
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    for (const auto& c : cases) {
        for (Room room : {Room::This, Room::Other, Room::None}) {
            SCOPED_TRACE(::testing::Message() << "type " << c.mType << " room " << static_cast<int>(room));
            nlohmann::json content = {{"userId", "20009"}, {"name", "土豪"}, {"level", 9},
                                      {"giftUrl", "http://127.0.0.1/images/gift-1.png"}, {"taskId", "t-1"}};
            if (room == Room::This) content["roomId"] = "30001";
            if (room == Room::Other) content["groupId"] = "room-30002";
            overlay->clearHookCalls();
            const auto rowsBefore = overlay->messages().size();
            injectNotice(c.mType, content);
            // Only a notice that names another group is dropped. One that names no room at all is
            // handled like this room's.
            const bool taken = room != Room::Other;
            EXPECT_EQ(overlay->hookCalls(), taken ? c.calls : Calls{});
            ASSERT_EQ(overlay->messages().size() - rowsBefore, static_cast<std::size_t>(taken ? c.rows : 0));
            if (taken && c.rows) {
                const auto& row = overlay->messages().back();
                EXPECT_EQ(row.userId, "20009");
                EXPECT_EQ(row.name, "土豪");
                EXPECT_EQ(row.level, "Lv.9");
                EXPECT_EQ(row.giftUrl, "http://127.0.0.1/images/gift-1.png");
                // Gift rows get the fixed content 送了一个 and the kGift type, whatever the notice
                // said.
                EXPECT_EQ(row.content, "送了一个");
                EXPECT_EQ(row.messageType, LiveMessage::kGift);
            }
            auto alert = WidgetFinder::currentAlert();
            if (taken && c.alert) {
                ASSERT_TRUE(alert);
                EXPECT_EQ(alert->title(), "提示");
                EXPECT_EQ(alert->message(), c.alert);
                ASSERT_EQ(alert->numberOfButtons(), 1);
                // The alert is dismissed here so that no case leaves one behind. The check that
                // follows then expects no alert after every case.
                ASSERT_TRUE(WidgetFinder::tapAlertButton(0));
            }
            EXPECT_FALSE(WidgetFinder::currentAlert());
        }
    }
}

TEST_F(TovuLiveAnchorViewTest, ATextOnlyNoticeAddsASystemRow) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    injectSystemText("直播间将于十分钟后关闭");
    ASSERT_FALSE(overlay->messages().empty());
    const auto& row = overlay->messages().back();
    EXPECT_EQ(row.name, "系统消息");
    EXPECT_EQ(row.content, "直播间将于十分钟后关闭");
    // The system row carries no user id, so it has nothing to open a user card from.
    EXPECT_EQ(row.messageType, LiveMessage::kLikeOrSystem);
    EXPECT_FALSE(row.userId);
}

// --- chat list ------------------------------------------------------------------------------------

TEST_F(TovuLiveAnchorViewTest, TheListKeepsTheNewest500InOrderWithTheLastVisible) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    std::vector<im::LocalImService::GroupLine> lines;
    // 600 lines are built, 100 more than the list keeps.
    for (int i = 0; i < 600; ++i) {
        lines.push_back({roomtest::kHostIm, {im::TextElem::make(foundation::ModelMapper::toJsonText(
                                                 roomtest::chatLine(roomtest::kHostId, "line " + std::to_string(i))))}});
    }
    imService().injectGroupMessages("room-30001", lines);
    // runUntilIdle delivers the batch, and advancing a second lets the reload and the scroll to
    // the bottom finish.
    runUntilIdle();
    advance(1);
    const auto& rows = overlay->messages();
    ASSERT_EQ(rows.size(), 500u);
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].content, "line " + std::to_string(i + 100));
    const auto& table = overlay->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 500);
    const auto visible = qvtest::ListDriver::visibleRows(table);
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back().row, 499);
    const auto last = table->rectForRow({0, 499});
    // The last row's bottom edge meets the bottom of the visible area, so the list is scrolled
    // fully down.
    EXPECT_DOUBLE_EQ(last.maxY(), table->contentOffset().y + table->bounds().size.height) << "at the bottom";
}

TEST_F(TovuLiveAnchorViewTest, LinesFasterThanFramesShareOneReloadOfTheChat) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // A second with no lines gives the quiet spell the first reload relies on.
    advance(1);
    const auto& table = overlay->tableView();
    auto line = [&](int i) {
        injectLine(roomtest::chatLine(roomtest::kHostId, "line " + std::to_string(i)));
        runUntilIdle();
    };
    // After a quiet spell the first line reloads on the next turn, as before.
    line(0);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    // Lines 5 ms apart wait for the frame after that reload, and then come in one reload.
    for (int i = 1; i <= 3; ++i) {
        advance(0.005);
        line(i);
        // Rows go into the model as each line arrives; only the table reload waits.
        EXPECT_EQ(overlay->messages().size(), static_cast<std::size_t>(i + 1)) << "rows are kept at once";
        EXPECT_EQ(table->numberOfRowsInSection(0), 1) << "line " << i;
    }
    advance(TovuLiveAnchorView::kChatReloadInterval - 0.015 + 0.0001);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    advance(1);
    const auto visible = qvtest::ListDriver::visibleRows(table);
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back().row, 3) << "scrolled to the last line";
}

TEST_F(TovuLiveAnchorViewTest, ScrollingToTheBottomOfAnEmptyListDoesNotScroll) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->messages().empty());
    // There is no last row to scroll to, so the offset must stay at 0 and no rows may appear.
    overlay->scrollToBottom();
    advance(1);
    EXPECT_EQ(overlay->tableView()->contentOffset().y, 0);
    EXPECT_EQ(overlay->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(TovuLiveAnchorViewTest, TheMaskFadesTheEndsThatHaveMoreAndStaysOverTheVisiblePart) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    const auto& table = overlay->tableView();
    const auto& mask = overlay->tableMask();
    ASSERT_TRUE(mask);
    // The gradient is the table layer's mask, with stops at 0 and 0.4. Its anchor is the top-left
    // corner, so its position is the top of the visible area, and it matches the table's size.
    EXPECT_EQ(table->layer()->mask(), mask);
    EXPECT_EQ(mask->locations(), (std::vector<double>{0, 0.4}));
    EXPECT_EQ(mask->anchorPoint(), (ui::Point{0, 0}));
    EXPECT_EQ(mask->bounds().size, table->bounds().size);

    // Thirty rows make the content taller than the table, so the top, middle and bottom offsets
    // differ.
    for (int i = 0; i < 30; ++i) {
        LiveMessage message;
        message.name = "观众";
        message.content = "第" + std::to_string(i) + "句";
        overlay->appendMessage(message);
    }
    overlay->scrollToBottom();
    advance(1);
    const ui::Color clear = ui::Color::white().withAlpha(0);
    const ui::Color solid = ui::Color::white();
    // bottom is the largest scroll offset: content height minus visible height.
    const double bottom = table->contentSize().height - table->bounds().size.height;
    struct Case {
        const char* label;
        double offset;
        std::vector<ui::Color> colors;
    };
    // The first colour fades to clear when there is content above, and the last when there is
    // content below. At the very top the upper end stays solid; at the very bottom the lower end
    // does.
    const Case cases[] = {
        {"top", 0, {solid, solid, solid, clear}},
        {"middle", bottom / 2, {clear, solid, solid, clear}},
        {"bottom", bottom, {clear, solid, solid, solid}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        table->setContentOffset({0, c.offset}, false);
        EXPECT_EQ(mask->colors(), c.colors);
        // The mask's position follows the content offset, so it keeps covering the visible part as
        // the list scrolls.
        EXPECT_EQ(mask->position(), (ui::Point{0, c.offset}));
    }
}

TEST_F(TovuLiveAnchorViewTest, TheKeyboardMovesTheInputAndTheListButNotTheRest) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    overlay->toolBarClick(TovuLiveAnchorView::kMessageButton);
    qvtest::TextInputDriver::showKeyboard(216, 0.25);
    // The input and the list both rise by the full keyboard height of 216; the anchor view stays
    // where it is.
    EXPECT_EQ(overlay->textField()->transform().ty, -216);
    EXPECT_EQ(overlay->tableView()->transform().ty, -216);
    EXPECT_EQ(overlay->anchorView()->transform().ty, 0);
    qvtest::TextInputDriver::hideKeyboard(216, 0.25);
    // Hiding the keyboard puts both transforms back to 0.
    EXPECT_EQ(overlay->textField()->transform().ty, 0);
    EXPECT_EQ(overlay->tableView()->transform().ty, 0);

    // Dragging the list ends the editing.
    overlay->toolBarClick(TovuLiveAnchorView::kMessageButton);
    ASSERT_TRUE(overlay->textField()->isEditing());
    // The drag callback ends editing even though no keyboard notification was sent.
    overlay->scrollViewWillBeginDragging(*overlay->tableView());
    EXPECT_FALSE(overlay->textField()->isEditing());
}

// --- user card ------------------------------------------------------------------------------------

TEST_F(TovuLiveAnchorViewTest, TheCardOpensForOthersWhoseRecordMatchesTheRow) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    struct Case {
        const char* label;
        std::optional<std::string> userId;
        std::optional<std::string> sender;
        std::optional<qvtest::FixtureServer::Reply> reply;
        bool requested;
        bool shown;
    };
    // The card opens only after a record arrives. Requests are made for any id that is present and
    // not the viewer's own. A record is missing or its IM identifier does not match the row's
    // sender: the card stays closed.
    const std::vector<Case> cases = {
        {.label = "another user", .userId = "20001", .sender = std::nullopt, .reply = std::nullopt, .requested = true,
         .shown = true},
        {.label = "a row whose sender matches", .userId = "20001", .sender = roomtest::kHostIm, .reply = std::nullopt,
         .requested = true, .shown = true},
        {.label = "own id", .userId = roomtest::kViewerId, .sender = std::nullopt, .reply = std::nullopt,
         .requested = false, .shown = false},
        {.label = "no id", .userId = std::nullopt, .sender = std::nullopt, .reply = std::nullopt, .requested = false,
         .shown = false},
        {.label = "no record", .userId = "20001", .sender = std::nullopt,
         .reply = fixtureReply("/confined/getSimpleUserData", "withoutRecord"), .requested = true, .shown = false},
        {.label = "a row whose sender does not match", .userId = "20001", .sender = "quenvox_30009",
         .reply = std::nullopt, .requested = true, .shown = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The card log and the request log are cleared so each case counts only its own traffic.
        userCards().clear();
        server.clearRequests();
        if (c.reply) server.replyOnce(api("/confined/getSimpleUserData"), *c.reply);
        overlay->showPersonDetail(c.userId, c.sender);
        if (c.requested) {
            // The test waits only when a request is expected, since no reply comes when none is
            // made.
            ASSERT_TRUE(awaitReplies(1));
        }
        runUntilIdle();
        EXPECT_EQ(requestsTo("/confined/getSimpleUserData").size(), c.requested ? 1u : 0u);
        const auto card = overlay->personAlert();
        const bool shown = card && card->isShowing();
        EXPECT_EQ(shown, c.shown);
        if (shown) {
            // The card is made for 20001 in the viewer role and attached to the overlay. hidden()
            // closes it before the next case.
            EXPECT_EQ(userCards().last().userId, "20001");
            EXPECT_EQ(userCards().lastRole, TovuLiveAnchorView::kViewerRole);
            EXPECT_EQ(card->superview(), overlay);
            card->hidden();
        }
    }
}

// --- teardown -------------------------------------------------------------------------------------

TEST_F(TovuLiveAnchorViewTest, TeardownLeavesNoOverlayTimerOrObserverAndRunsTwiceSafely) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto observersBefore = center.observerCount();
    const int timersBefore = foundation::Timer::liveCount();
    // A weak pointer watches the overlay's release without holding it.
    std::weak_ptr<TovuLiveAnchorView> weak;
    {
        auto overlay = viewerOverlay();
        ASSERT_TRUE(overlay);
        weak = overlay;
        EXPECT_GT(center.observerCount(), observersBefore);
        EXPECT_TRUE(overlay->header()->timer());
        // The second call must be a no-op. Either way the header's timer is gone and the overlay
        // reports it is torn down.
        overlay->destructionNoti();
        overlay->destructionNoti();
        EXPECT_FALSE(overlay->header()->timer());
        EXPECT_TRUE(overlay->isTornDown());
    }
    // Leaving the room drops the fixture's hold. The weak pointer expiring then shows nothing else
    // keeps the overlay, and the observer and timer counts return to where they started.
    leaveRoom();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(center.observerCount(), observersBefore);
    EXPECT_EQ(foundation::Timer::liveCount(), timersBefore);

    // A line after the room went reaches nothing.
    injectLine(roomtest::chatLine(roomtest::kHostId, "还在吗"));
}

}  // namespace

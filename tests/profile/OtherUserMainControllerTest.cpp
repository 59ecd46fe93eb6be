// Another user's page: its rows from the user's record, follow, the black-list control, private
// chat and the report, each for the orders and the users that matter, and the way in from a
// room's user card.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SocialFixture.h"
#include "im/Conversation.h"
#include "live/LiveScrollView.h"
#include "live/PersonalAlert.h"
#include "live/TovuLiveAnchorView.h"
#include "profile/ChatViewController.h"
#include "profile/UserInfoCell.h"
#include "profile/UserInfoRows.h"
#include "support/ServerError.h"
#include "support/TextInputDriver.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/TextView.h"
#include "ui/ToastView.h"
#include "widgets/HintAlertView.h"

namespace {

using profile::OtherUserMainController;
using profile::UserInfoRows;
using qvtest::FixtureServer;
using socialtest::kHost1Id;
using socialtest::kHost1Im;
using socialtest::kHost2Id;

// Shorthand for an index path, taking the row first and then the section.
ui::IndexPath at(long row, long section) { return ui::IndexPath::forRow(row, section); }

// Fixture for another user's page, built on socialtest::SocialTest. It adds ways to reach the
// report dialog and its buttons.
class OtherUserPageTest : public socialtest::SocialTest {
protected:
    // The report dialog the page shows, or null.
    std::shared_ptr<live::HintAlertView> reportDialog() const {
        // Takes the window's presented alert and casts its content view. The result is null when
        // no alert is shown or the content is another kind.
        auto presenter = qvtest::WidgetFinder::presentedAlert(*appWindow());
        return presenter ? std::dynamic_pointer_cast<live::HintAlertView>(presenter->contentView()) : nullptr;
    }
    bool tapReportItem(const std::shared_ptr<OtherUserMainController>& page) {
        // The report control is the right bar item of the page, tapped through the home navigation
        // bar.
        return tapBarItem(homeNavigation(), page->navigationItem()->rightBarButtonItem());
    }
    bool tapDialogButton(std::size_t index) {
        auto dialog = reportDialog();
        // Gives false when no dialog is shown or the index is past its buttons, instead of tapping
        // anything.
        return dialog && index < dialog->buttons().size() && tap(dialog->buttons()[index]);
    }
    // A button without a title reads "".
    static std::string title(const std::shared_ptr<ui::Button>& button) { return button->currentTitle().value_or(""); }
};

// --- the rows -----------------------------------------------------------------------------------

shell::UserInfo fullRecord() {
    // Fills every field that the rows read. Each case below changes or removes one of them.
    shell::UserInfo record;
    record.userId = "u7";
    record.name = "小鹿";
    record.avatar = "http://127.0.0.1/a.png";
    record.phone = "13912345678";
    record.liveCoverUrl = "http://127.0.0.1/c.png";
    record.gender = 1;
    record.cityName = "南京";
    record.age = "21";
    record.constellation = "白羊座";
    record.hobby = "跑步";
    record.sigLine = "你好";
    record.evaluateValue = 0.5;
    return record;
}

// valuesFor turns a record into three value sections without a screen. Each case changes one field
// and reads one row of the base section.
TEST(OtherUserPageValuesTest, TheRowsFollowThePagesOwnValueTable) {
    using Change = std::function<void(shell::UserInfo&)>;
    struct Case {
        const char* name;
        Change change;
        long row;  // of the base section
        std::string expected;
    };
    // The cover falls back to the avatar when missing or empty, and is empty when both are
    // missing. Gender 0 reads 女 and 2 reads 男. The age row joins age and sign with "/", and reads
    // "未设置" when either one is missing.
    const std::vector<Case> cases = {
        {"the phone, masked", [](shell::UserInfo&) {}, UserInfoRows::kAccountRow, "139****5678"},
        {"no phone", [](shell::UserInfo& r) { r.phone.reset(); }, UserInfoRows::kAccountRow, ""},
        {"the cover", [](shell::UserInfo&) {}, UserInfoRows::kCoverRow, "http://127.0.0.1/c.png"},
        {"no cover: the avatar", [](shell::UserInfo& r) { r.liveCoverUrl.reset(); }, UserInfoRows::kCoverRow,
         "http://127.0.0.1/a.png"},
        {"an empty cover: the avatar", [](shell::UserInfo& r) { r.liveCoverUrl = ""; }, UserInfoRows::kCoverRow,
         "http://127.0.0.1/a.png"},
        {"neither: empty (the placeholder)", [](shell::UserInfo& r) { r.liveCoverUrl = "", r.avatar.reset(); },
         UserInfoRows::kCoverRow, ""},
        {"gender 0", [](shell::UserInfo& r) { r.gender = 0; }, UserInfoRows::kGenderRow, "女"},
        {"gender 2", [](shell::UserInfo& r) { r.gender = 2; }, UserInfoRows::kGenderRow, "男"},
        {"city", [](shell::UserInfo&) {}, UserInfoRows::kAreaRow, "南京"},
        {"an empty city", [](shell::UserInfo& r) { r.cityName = ""; }, UserInfoRows::kAreaRow, ""},
        {"age and sign", [](shell::UserInfo&) {}, UserInfoRows::kAgeRow, "21/白羊座"},
        {"no age", [](shell::UserInfo& r) { r.age.reset(); }, UserInfoRows::kAgeRow, "未设置"},
        {"no sign", [](shell::UserInfo& r) { r.constellation.reset(); }, UserInfoRows::kAgeRow, "未设置"},
        {"no hobby", [](shell::UserInfo& r) { r.hobby.reset(); }, UserInfoRows::kHobbyRow, ""},
        {"no signature", [](shell::UserInfo& r) { r.sigLine.reset(); }, UserInfoRows::kSignatureRow, ""},
        {"no name", [](shell::UserInfo& r) { r.name.reset(); }, UserInfoRows::kNameRow, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = fullRecord();
        c.change(record);
        const auto values = OtherUserMainController::valuesFor(record);
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(UserInfoRows::text(values, UserInfoRows::kBaseSection, c.row), c.expected);
        // The evaluation: always "320", then the star fraction.
        EXPECT_EQ(UserInfoRows::text(values, UserInfoRows::kEvaluationSection, 0), "320");
        // evaluateValue 0.5 is printed with six decimals, as "0.500000".
        EXPECT_EQ(UserInfoRows::text(values, UserInfoRows::kEvaluationSection, 1), "0.500000");
    }
}

TEST(OtherUserPageValuesTest, ThePhoneIsMaskedFromItsFourthToItsSeventhCharacter) {
    // Keeps the first three characters, adds four asterisks, then keeps characters from the eighth
    // on. For example, "12345678" gives "123****8", and any string of four to seven characters
    // gives "123****". Three characters or fewer are shown as they are, and counting is by
    // character, not byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"13800138000", "138****8000"}, {"12345678", "123****8"}, {"1234567", "123****"}, {"12345", "123****"},
        {"1234", "123****"},           {"123", "123"},           {"", ""},              {"电话一二三四五六", "电话一****六"},
    };
    for (const auto& [phone, shown] : cases) EXPECT_EQ(OtherUserMainController::maskedPhone(phone), shown) << phone;
}

// Opens two hosts with different records and checks the header, the controls and the rows each
// page shows.
TEST_F(OtherUserPageTest, ThePageShowsTheUsersRecordInHeaderRowsAndControls) {
    struct Case {
        const char* userId;
        std::string name;
        std::string account;
        std::string cover;
        std::string age;
        double tagRowHeight;
        std::string followTitle;
        bool reminderOn;
    };
    // This local string shadows the fixture member, which is reached as this->server.
    const std::string server = this->server.baseUrl();
    const std::vector<Case> cases = {
        {.userId = kHost1Id, .name = socialtest::kHost1Name, .account = "139****5678",
         .cover = server + "/images/cover-room1.png", .age = "24/天秤座", .tagRowHeight = 42, .followTitle = "关注",
         .reminderOn = false},
        // An empty cover shows the avatar; five tags take two lines.
        {.userId = kHost2Id, .name = socialtest::kHost2Name, .account = "136****5432",
         .cover = server + "/images/avatar-host2.png", .age = "未设置", .tagRowHeight = 74, .followTitle = "取消关注",
         .reminderOn = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userId);
        auto page = openPage(c.userId);
        // Opening the page sends exactly one record fetch, for the user shown.
        const auto asked = requestsTo(socialtest::kUserPath);
        ASSERT_EQ(asked.size(), 1u) << "one record fetch";
        EXPECT_EQ(bodyField(asked[0], "targetUserId"), c.userId);
        // The waiting overlay's text is gone once the record has arrived.
        EXPECT_EQ(waitingText(page), "");
        ASSERT_TRUE(page->userInfo());
        EXPECT_EQ(page->headerView()->nameLabel()->text(), c.name);
        EXPECT_FALSE(page->headerView()->switchView()->isHidden()) << "the reminder shows here";
        // The reminder switch is on only for the host the viewer follows, host2.
        EXPECT_EQ(page->headerView()->switchView()->isOn(), c.reminderOn);
        EXPECT_EQ(title(page->followButton()), c.followTitle);
        EXPECT_EQ(title(page->pushBlackButton()), "拉黑");
        EXPECT_TRUE(page->pushBlackButton()->isEnabled());

        auto table = page->tableView();
        ASSERT_EQ(table->numberOfSections(), 3);
        const auto& values = page->rightDatas();
        EXPECT_EQ(UserInfoRows::text(values, UserInfoRows::kBaseSection, UserInfoRows::kAccountRow), c.account);
        EXPECT_EQ(UserInfoRows::text(values, UserInfoRows::kBaseSection, UserInfoRows::kCoverRow), c.cover);
        EXPECT_EQ(UserInfoRows::text(values, UserInfoRows::kBaseSection, UserInfoRows::kAgeRow), c.age);
        // The tags row is 42 pt tall for host1, and 74 pt for host2, whose tags wrap.
        EXPECT_EQ(table->rectForRow(at(UserInfoRows::kTagsRow, UserInfoRows::kBaseSection)).height(), c.tagRowHeight);
        // Scrolls the evaluation row into view, so that its cell exists to be read.
        table->scrollToRow(at(0, UserInfoRows::kEvaluationSection), ui::TableView::ScrollPosition::Bottom, false);
        table->layoutIfNeeded();
        auto evaluation =
            std::dynamic_pointer_cast<profile::UserInfoCell>(table->cellForRowAtIndexPath(at(0, UserInfoRows::kEvaluationSection)));
        ASSERT_TRUE(evaluation);
        EXPECT_EQ(evaluation->leftTitleLabel()->text(), "直播评价(320条)");
        // Rows do nothing when tapped.
        const auto depth = stack().size();
        EXPECT_TRUE(tap(evaluation));
        EXPECT_EQ(stack().size(), depth);
        backHome();
    }
}

// Replies without a record leave no sections and no user info, and a toast appears only for the
// HTTP failure.
TEST_F(OtherUserPageTest, AReplyWithoutARecordLeavesThePageWithoutRows) {
    struct Case {
        const char* name;
        std::function<FixtureServer::Reply()> reply;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases = {
        {"refused", [this] { return fixtureReply(socialtest::kUserPath, "refused"); }, {}},
        {"accepted without a record", [] { return ok(); }, {}},
        {"failed", [] { return FixtureServer::Reply::json("down", 500); }, {qvtest::ServerError::kText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce(api(socialtest::kUserPath), c.reply());
        auto page = openPage(kHost1Id);
        EXPECT_EQ(page->tableView()->numberOfSections(), 0);
        EXPECT_FALSE(page->userInfo());
        EXPECT_EQ(waitingText(page), "");
        EXPECT_EQ(toasts(page), c.toasts);
        // Nothing to chat with or block yet.
        clearImCalls();
        // Both taps are accepted, but with no record neither blocks anyone nor opens a chat.
        EXPECT_TRUE(tap(page->pushBlackButton()));
        EXPECT_TRUE(tap(page->privateButton()));
        EXPECT_FALSE(imCalled("addBlackList"));
        EXPECT_EQ(topScreen(), page);
        backHome();
    }
}

// --- follow -------------------------------------------------------------------------------------

TEST_F(OtherUserPageTest, FollowTogglesByTheControlsTitle) {
    // The follow action is chosen by the button's title: "关注" sends 1 and "取消关注" sends 0. A
    // refused or failed reply keeps the title, and the page of oneself sends nothing and shows
    // "自己不能关注自己".
    struct Case {
        const char* name;
        const char* userId;
        std::function<void()> script;  // the reply, when one is scripted
        std::string sentAction;         // "" when nothing is sent
        std::vector<std::string> toasts;
        std::string titleAfter;
    };
    const std::vector<Case> cases = {
        {"not followed: follow", kHost1Id, {}, "1", {"关注成功"}, "取消关注"},
        {"followed: unfollow", kHost2Id, {}, "0", {"取消关注成功"}, "关注"},
        {"refused", kHost1Id,
         [this] { server.replyOnce(api(socialtest::kFollowPath), fixtureReply(socialtest::kFollowPath, "refused")); },
         "1", {"关注失败"}, "关注"},
        {"failed", kHost2Id,
         [this] { server.replyOnce(api(socialtest::kFollowPath), FixtureServer::Reply::json("down", 500)); }, "0",
         {qvtest::ServerError::kText}, "取消关注"},
        {"oneself", roomtest::kViewerId, {}, "", {"自己不能关注自己"}, "关注"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openPage(c.userId);
        // Queues the scripted reply before the tap, so the follow request receives it.
        if (c.script) c.script();
        const auto before = server.requestCount();
        ASSERT_TRUE(tap(page->followButton()));
        // Awaits a reply only when a request is expected. For oneself nothing is sent.
        if (!c.sentAction.empty()) {
            ASSERT_TRUE(awaitReplies(before + 1));
        }
        settle();
        const auto sent = requestsTo(socialtest::kFollowPath);
        if (c.sentAction.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            // The body is exactly targetId and action, with the action as a bare number.
            EXPECT_EQ(sent[0].body, std::string(R"({"targetId":")") + c.userId + R"(","action":)" + c.sentAction + "}");
        }
        EXPECT_EQ(toasts(page), c.toasts);
        EXPECT_EQ(title(page->followButton()), c.titleAfter);
        backHome();
    }
}

// Three taps send 1, 0 and 1, and end on "取消关注".
TEST_F(OtherUserPageTest, FollowingTwiceAlternatesTheAction) {
    auto page = openPage(kHost1Id);
    for (const char* action : {"1", "0", "1"}) {
        const auto before = server.requestCount();
        ASSERT_TRUE(tap(page->followButton()));
        ASSERT_TRUE(awaitReplies(before + 1));
        EXPECT_EQ(bodyField(requestsTo(socialtest::kFollowPath).back(), "action"), action);
    }
    EXPECT_EQ(title(page->followButton()), "取消关注");
}

// --- the black list -------------------------------------------------------------------------

TEST_F(OtherUserPageTest, ABlockedUserOpensBlockedAndASecondTapSendsNothing) {
    // host1's IM id is on the black list before the page opens, so the button reads "已拉黑" and is
    // disabled.
    block({kHost1Im});
    auto page = openPage(kHost1Id);
    EXPECT_EQ(title(page->pushBlackButton()), "已拉黑");
    EXPECT_FALSE(page->pushBlackButton()->isEnabled());
    clearImCalls();
    // Calling the action directly gets past the disabled button, yet no addBlackList is made.
    page->pushBlackButtonAction();
    runUntilIdle();
    EXPECT_FALSE(imCalled("addBlackList"));
}

TEST_F(OtherUserPageTest, BlockingAUser) {
    struct Case {
        const char* name;
        bool fail;
        std::vector<std::string> toasts;
        std::string titleAfter;
        bool listed;
    };
    const std::vector<Case> cases = {
        {"added", false, {"拉黑成功"}, "已拉黑", true},
        {"refused by the IM client", true, {"拉黑失败"}, "拉黑", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openPage(kHost1Id);
        // failNext makes the next addBlackList call fail with code 6011.
        if (c.fail) imControls().failNext("addBlackList", 6011, "拉黑失败");
        ASSERT_TRUE(tap(page->pushBlackButton()));
        runUntilIdle();
        EXPECT_EQ(toasts(page), c.toasts);
        EXPECT_EQ(title(page->pushBlackButton()), c.titleAfter);
        EXPECT_EQ(page->pushBlackButton()->isEnabled(), !c.listed);
        EXPECT_EQ(blackList(), c.listed ? std::vector<std::string>{kHost1Im} : std::vector<std::string>{});
        backHome();
        // The black list is emptied between cases.
        unblockAll();
    }
}

// When the black list cannot be read, the button stays as for an unblocked user and no toast is
// shown.
TEST_F(OtherUserPageTest, ABlackListThatCannotBeReadChangesNothing) {
    block({kHost1Im});
    imControls().failNext("getBlackList", 6013, "not read");
    auto page = openPage(kHost1Id);
    EXPECT_EQ(title(page->pushBlackButton()), "拉黑");
    EXPECT_TRUE(page->pushBlackButton()->isEnabled());
    EXPECT_EQ(toasts(page), std::vector<std::string>{});
}

TEST_F(OtherUserPageTest, BeforeTheRecordChatAndBlackListDoNothing) {
    // The record reply is held for 30 s, and the page is pushed directly rather than through
    // openPage.
    FixtureServer::Reply held = fixtureReply(socialtest::kUserPath, "host1");
    held.delaySeconds = 30;
    server.replyOnce(api(socialtest::kUserPath), held);
    auto page = profile::OtherUserMainController::initWithUserId(kHost1Id);
    homeNavigation()->pushViewController(page, true);
    settle();
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    // The waiting overlay takes the taps meanwhile; the actions themselves wait for the record.
    EXPECT_EQ(waitingText(page), "加载中");
    // The tap gives false because the overlay takes it.
    EXPECT_FALSE(qvtest::TouchDriver::tap(page->pushBlackButton()));
    clearImCalls();
    // Called directly, both actions still wait for the record: no IM call, and no chat pushed.
    page->pushBlackButtonAction();
    page->privateButtonAction();
    runUntilIdle();
    settle();
    EXPECT_FALSE(imCalled("addBlackList"));
    EXPECT_EQ(topScreen(), page);
    // The held reply is released and awaited, so it does not reach a later test.
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
}

// A guest meets the login prompt for chat, black list and report, but not for follow.
TEST_F(OtherUserPageTest, AGuestMeetsTheLoginGateBeforeChatBlackListAndReportButNotBeforeFollow) {
    continueAsGuest();
    auto page = openPage(kHost1Id);
    struct Case {
        const char* name;
        std::function<bool()> act;
    };
    const std::vector<Case> cases = {
        {"private chat", [&] { return tap(page->privateButton()); }},
        {"black list", [&] { return tap(page->pushBlackButton()); }},
        {"report", [&] { return tapReportItem(page); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearImCalls();
        ASSERT_TRUE(c.act());
        EXPECT_EQ(gateTitle(), "您还未登录,是否登录?");
        // After the prompt's first button, the page is still on top and nothing was done.
        ASSERT_TRUE(answerGate(0));
        settle();
        EXPECT_EQ(topScreen(), page);
        EXPECT_FALSE(imCalled("addBlackList"));
        EXPECT_FALSE(reportDialog());
    }
    EXPECT_TRUE(requestsTo(socialtest::kReportPath).empty());
    // Follow keeps to the page's own rule: sent without asking.
    const auto before = server.requestCount();
    ASSERT_TRUE(tap(page->followButton()));
    ASSERT_TRUE(awaitReplies(before + 1));
    // Follow shows no prompt and sends one request.
    EXPECT_FALSE(qvtest::WidgetFinder::currentAlert());
    EXPECT_EQ(requestsTo(socialtest::kFollowPath).size(), 1u);
}

// --- private chat ---------------------------------------------------------------------------

TEST_F(OtherUserPageTest, PrivateChatOpensTheConversationWithTheUsersIdentityAndNothingWithoutOne) {
    {
        // The chat opens with the host's IM identity as its receiver.
        auto page = openPage(kHost1Id);
        ASSERT_TRUE(tap(page->privateButton()));
        runUntilIdle();
        settle();
        auto chat = std::dynamic_pointer_cast<profile::ChatViewController>(topScreen());
        ASSERT_TRUE(chat) << topScreen()->className();
        EXPECT_EQ(chat->conversation()->getReceiver(), kHost1Im);
        backHome();
    }
    // A record without an IM identity: there is nobody to write to.
    server.replyOnce(api(socialtest::kUserPath), ok(R"({"userId":"20009","name":"早安北京"})"));
    auto page = openPage("20009");
    ASSERT_TRUE(page->userInfo());
    ASSERT_TRUE(tap(page->privateButton()));
    runUntilIdle();
    settle();
    // The tap pushes nothing.
    EXPECT_EQ(topScreen(), page);
}

// --- report ---------------------------------------------------------------------------------

TEST_F(OtherUserPageTest, AReportIsRefusedForOneselfAndAFailureKeepsTheDialog) {
    {
        // On one's own page, the report shows a toast and no dialog.
        auto own = openPage(roomtest::kViewerId);
        ASSERT_TRUE(tapReportItem(own));
        EXPECT_FALSE(reportDialog());
        EXPECT_EQ(toasts(own), std::vector<std::string>{"您不能举报自己哦"});
        backHome();
    }
    auto page = openPage(kHost1Id);
    ASSERT_TRUE(tapReportItem(page));
    auto dialog = reportDialog();
    ASSERT_TRUE(dialog);
    // The dialog is of kind kReport and is held by the page's notiAlertController in alert style.
    // A tap on the background does not close it.
    EXPECT_EQ(dialog->alertType(), live::HintAlertView::kReport);
    EXPECT_EQ(page->notiAlertController()->contentView(), dialog);
    EXPECT_EQ(page->notiAlertController()->style(), ui::AlertPresenter::Style::Alert);
    EXPECT_FALSE(page->notiAlertController()->tapBackground()) << "not closed from outside";

    ASSERT_TRUE(qvtest::TextInputDriver::type(dialog->textView(), "冒充他人"));
    server.replyOnce(api(socialtest::kReportPath), fixtureReply(socialtest::kReportPath, "refused"));
    auto before = server.requestCount();
    // Button 1 sends the report, and button 0 cancels it.
    ASSERT_TRUE(tapDialogButton(1));
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    EXPECT_EQ(toasts(page), std::vector<std::string>{"举报失败，请稍后再试"});
    // A refused report keeps the same dialog object, so the user can try again.
    EXPECT_EQ(reportDialog(), dialog) << "kept for another try";
    // Three seconds on, the failure toast is no longer among the toasts checked next.
    advance(3);

    before = server.requestCount();
    ASSERT_TRUE(tapDialogButton(1));
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    const auto sent = requestsTo(socialtest::kReportPath);
    ASSERT_EQ(sent.size(), 2u);
    // The second send carries host1's id and the typed reason.
    EXPECT_EQ(sent[1].body, R"({"personId":"20001","reason":"冒充他人"})");
    EXPECT_EQ(toasts(page), std::vector<std::string>{"举报成功"});
    EXPECT_FALSE(reportDialog());

    // "取消" closes it and sends nothing.
    ASSERT_TRUE(tapReportItem(page));
    ASSERT_TRUE(tapDialogButton(0));
    EXPECT_FALSE(reportDialog());
    EXPECT_EQ(requestsTo(socialtest::kReportPath).size(), 2u);
}

// The reply to a dialog that was given up on must not close the dialog opened after it.
TEST_F(OtherUserPageTest, AReportsReplyClosesOnlyTheDialogItCameFrom) {
    auto page = openPage(kHost1Id);
    ASSERT_TRUE(tapReportItem(page));
    FixtureServer::Reply held = fixtureReply(socialtest::kReportPath, "reported");
    held.delaySeconds = 30;
    server.replyOnce(api(socialtest::kReportPath), held);
    ASSERT_TRUE(tapDialogButton(1));
    ASSERT_TRUE(server.waitForRequestsFor(api(socialtest::kReportPath), 1, kWait));
    // The user gives up on that one and opens the dialog again before the reply.
    ASSERT_TRUE(tapDialogButton(0));
    ASSERT_TRUE(tapReportItem(page));
    auto second = reportDialog();
    ASSERT_TRUE(second);
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // The late success still shows its toast, but the second dialog stays open.
    EXPECT_EQ(toasts(page), std::vector<std::string>{"举报成功"});
    EXPECT_EQ(reportDialog(), second) << "the new dialog stays";
    // Closes the second dialog to end the test.
    ASSERT_TRUE(tapDialogButton(0));
}

// --- the way in from a room -----------------------------------------------------------------

TEST_F(OtherUserPageTest, TheUserCardsHomePageOpensTheRealPage) {
    // Enters a room and uses its anchor overlay to open the host's user card.
    auto viewer = enterRoom();
    ASSERT_TRUE(viewer);
    auto overlay = viewer->scrollView()->anchorView();
    ASSERT_TRUE(overlay);
    auto before = server.requestCount();
    // Opening the card sends one request, and the card shows once it is answered.
    overlay->showPersonDetail(roomtest::kHostId);
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    auto card = live::PersonalAlert::sharedAlert();
    ASSERT_TRUE(card->isShowing());
    before = server.requestCount();
    // The home page button pushes the real OtherUserMainController, which then fetches its record.
    ASSERT_TRUE(tap(card->homePageBtn()));
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    auto page = std::dynamic_pointer_cast<OtherUserMainController>(topScreen());
    ASSERT_TRUE(page) << topScreen()->className();
    // The page belongs to the room's host and shows host1's name.
    EXPECT_EQ(page->userId(), roomtest::kHostId);
    EXPECT_EQ(page->headerView()->nameLabel()->text(), socialtest::kHost1Name);
    // Pops back to the root, so later tests start from the home screen.
    homeNavigation()->popToRootViewController(false);
    settle();
}

}  // namespace

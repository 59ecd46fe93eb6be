// The conversation list: its rows (profile, latest line, time, badge), the live update, the
// row action that deletes, the reload after a chat, and the screen as seen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MessagesFixture.h"
#include "im/ImageElem.h"
#include "im/Message.h"
#include "shell/AppDelegate.h"
#include "shell/DateExtensions.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

using messagestest::kHost1Im;
using messagestest::kHost1Name;
using messagestest::kHost2Im;
using messagestest::kHost2Name;
using profile::MessageRecordCell;
using profile::MessageRecordViewController;
using Texts = std::vector<std::string>;

class MessageRecordTest : public messagestest::MessagesTest {
protected:
    // The profile the server gives for a peer without a shipped one.
    static std::string profileOf(const std::string& userId, const std::string& name, const std::string& im) {
        return ok(R"({"userId":")" + userId + R"(","name":")" + name + R"(","txIdentifier":")" + im + R"("})").body;
    }
    // The time text of the conversation's latest message.
    static std::string latestTime(const std::string& peer) {
        const auto latest = conversationWith(peer)->getLastMessages(1);
        return latest.empty() ? "" : shell::DateExtensions::shortTimeTextOfDate(latest.front()->timestamp());
    }
};

// One cell filled again and again: the last text element, the badge's title and the short time
// of each conversation, and nothing left of the row before.
TEST_F(MessageRecordTest, TheCellShowsTheLatestTextItsTimeAndTheBadge) {
    struct Case {
        const char* peer;
        int messages;
        bool read;
        std::vector<std::shared_ptr<im::Elem>> elems;
        std::string text;
        std::string badge;  // "" hidden
    };
    const std::vector<Case> cases = {
        {"p-read", 2, true, {}, "你好", ""},
        {"p-7", 7, false, {}, "你好", "7"},
        {"p-99", 99, false, {}, "你好", "99"},
        {"p-100", 100, false, {}, "你好", "99+"},
        {"p-250", 250, false, {}, "你好", "99+"},
        {"p-elems", 1, false, {im::ImageElem::make("http://127.0.0.1/x.png"), im::TextElem::make("A"), im::TextElem::make("B")},
         "B", "1"},
        {"p-empty", 0, false, {}, "", ""},
        {"p-image", 1, true, {im::ImageElem::make("http://127.0.0.1/y.png")}, "", ""},
    };
    auto cell = foundation::Object::create<MessageRecordCell>(ui::TableViewCell::Style::Default,
                                                              MessageRecordCell::reuseIdentifier());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peer);
        for (int i = 0; i < c.messages; ++i) {
            imService().injectIncoming(roomtest::kViewerIm, c.peer, im::ConversationType::C2C, "",
                                       c.elems.empty() ? std::vector<std::shared_ptr<im::Elem>>{im::TextElem::make("你好")}
                                                       : c.elems);
        }
        runUntilIdle();
        auto conversation = conversationWith(c.peer);
        if (c.read) conversation->setReadMessage();
        shell::UserBaseInfo profile;
        profile.name = std::string("name ") + c.peer;
        profile.avatar = "http://127.0.0.1/images/avatar-demo.png";
        cell->configCellWith(profile, conversation);
        EXPECT_EQ(cell->nameLabel()->text(), profile.name);
        EXPECT_EQ(cell->messageLabel()->text(), c.text);
        EXPECT_EQ(cell->timeLabel()->text(), latestTime(c.peer));
        EXPECT_EQ(cell->badgeButton()->isHidden(), c.badge.empty());
        if (!c.badge.empty()) {
            EXPECT_EQ(cell->badgeButton()->currentTitle(), c.badge);
        }
    }
    EXPECT_EQ(MessageRecordCell::badgeText(0), "");
    EXPECT_EQ(MessageRecordCell::badgeText(-1), "");

    // The frames, from the screen's width, on every layout pass.
    cell->setFrame({0, 0, ui::Screen::main().size().width, MessageRecordViewController::kRowHeight});
    cell->layoutIfNeeded();
    const double w = ui::Screen::main().size().width;
    EXPECT_EQ(cell->avatarImageView()->frame(), (ui::Rect{10, 10, 55, 55}));
    EXPECT_EQ(cell->avatarImageView()->layer()->cornerRadius(), 27);
    EXPECT_EQ(cell->timeLabel()->frame(), (ui::Rect{w - 70, 10, 60, 28}));
    EXPECT_EQ(cell->nameLabel()->frame(), (ui::Rect{75, 10, w - 65 - 20 - 60, 22}));
    EXPECT_EQ(cell->messageLabel()->frame(), (ui::Rect{75, 37.5, w - 65 - 30, 22}));
    EXPECT_EQ(cell->badgeButton()->frame(), (ui::Rect{w - 30, 38.5, 20, 20}));
}

// The private conversations in the client's order, each beside its peer's profile; the notice
// account and room groups never show; the overlay goes once the answer is in.
TEST_F(MessageRecordTest, TheListHoldsThePrivateConversationsInTheClientsOrder) {
    peerMessage(kHost2Im, "第一句");
    injectNotice("4", nlohmann::json::object());
    injectLineText("房间里的话");
    peerMessage(kHost1Im, "晚上好");
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->navigationItem()->title(), MessageRecordViewController::kTitle);
    EXPECT_EQ(entries(list), (Texts{std::string(kHost1Im) + ":" + kHost1Name, std::string(kHost2Im) + ":" + kHost2Name}));
    EXPECT_EQ(rows(list), (Texts{std::string(kHost1Name) + " " + latestTime(kHost1Im) + " 晚上好 1",
                                 std::string(kHost2Name) + " " + latestTime(kHost2Im) + " 第一句 1"}));
    EXPECT_EQ(waitingText(list), "");
    Texts asked;
    for (const auto& request : requestsTo("/confined/getSimpleUserData")) asked.push_back(*bodyField(request, "targetId"));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(std::ranges::find(asked, kHost1Im) != asked.end() && std::ranges::find(asked, kHost2Im) != asked.end());

    // Without any private conversation the list is empty and the overlay gone.
    backToMine();
    for (const char* peer : {kHost1Im, kHost2Im}) im::ImClient::shared().deleteConversation(im::ConversationType::C2C, peer);
    auto empty = openList();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->userInfos().empty());
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(waitingText(empty), "");
}

// A message refreshes the row of a peer already listed, in place; a new peer goes in at the
// top; a profile that cannot be had changes nothing. The two lists stay in step throughout.
TEST_F(MessageRecordTest, TheLiveUpdateRefreshesInPlaceOrInsertsAtTheTop) {
    peerMessage(kHost2Im, "第一句");
    peerMessage(kHost1Im, "晚上好");
    auto list = openList();
    ASSERT_TRUE(list);
    const Texts before = entries(list);

    // A known peer: the row stays where it is, with its new line and count.
    auto seen = server.requestCount();
    peerMessage(kHost2Im, "还在吗");
    ASSERT_TRUE(awaitReplies(seen + 1));
    settle();
    EXPECT_EQ(entries(list), before);
    EXPECT_EQ(rows(list)[1], std::string(kHost2Name) + " " + latestTime(kHost2Im) + " 还在吗 2");

    // A profile that cannot be had: nothing changes.
    server.replyOnce(api("/confined/getSimpleUserData"), refused("用户不存在"));
    server.replyOnce(api("/confined/getSimpleUserData"), {.status = 500, .body = "down", .contentType = "text/plain"});
    seen = server.requestCount();
    peerMessage("quenvox_20009", "陌生人");
    peerMessage("quenvox_20009", "陌生人");
    ASSERT_TRUE(awaitReplies(seen + 2));
    settle();
    EXPECT_EQ(entries(list), before);

    // A new peer: at the top.
    server.replyOnce(api("/confined/getSimpleUserData"), {.body = profileOf("20009", "新朋友", "quenvox_20009")});
    seen = server.requestCount();
    peerMessage("quenvox_20009", "认识一下");
    ASSERT_TRUE(awaitReplies(seen + 1));
    settle();
    Texts after = before;
    after.insert(after.begin(), "quenvox_20009:新朋友");
    EXPECT_EQ(entries(list), after);
    EXPECT_EQ(rows(list).front(), "新朋友 " + latestTime("quenvox_20009") + " 认识一下 3");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
}

// "删除" takes the conversation out of the client's list (its messages stay) and the row out of
// the table, asking nothing of the server; a later message brings the peer back at the top.
TEST_F(MessageRecordTest, DeletingARowDeletesTheConversationAndALaterMessageBringsItBack) {
    peerMessage(kHost2Im, "第一句");
    peerMessage(kHost1Im, "晚上好");
    auto list = openList();
    ASSERT_TRUE(list);
    const auto seen = server.requestCount();

    ASSERT_TRUE(qvtest::ListDriver::swipeRow(list->tableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_EQ(list->tableView()->swipeActionButtons().size(), 1u);
    EXPECT_EQ(list->tableView()->swipeActionButtons().front()->currentTitle(), MessageRecordViewController::kDeleteTitle);
    ASSERT_TRUE(qvtest::ListDriver::tapSwipeAction(list->tableView(), 0));
    settle();
    EXPECT_EQ(entries(list), (Texts{std::string(kHost2Im) + ":" + kHost2Name}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(server.requestCount(), seen);
    const auto listed = shell::ImClientExtension::privateConversations(im::ImClient::shared());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front()->getReceiver(), kHost2Im);
    EXPECT_EQ(conversationWith(kHost1Im)->getLastMessages(5).size(), 1u) << "the messages are kept";
    // getConversation brought it back; take it out again as the row action left it.
    im::ImClient::shared().deleteConversation(im::ConversationType::C2C, kHost1Im);

    peerMessage(kHost1Im, "我回来了");
    ASSERT_TRUE(awaitReplies(seen + 1));
    settle();
    EXPECT_EQ(entries(list), (Texts{std::string(kHost1Im) + ":" + kHost1Name, std::string(kHost2Im) + ":" + kHost2Name}));
    EXPECT_EQ(rows(list).front(), std::string(kHost1Name) + " " + latestTime(kHost1Im) + " 我回来了 1");
}

// A message of a listed peer, then the peer's row deleted while its profile is on its way: the
// profile's arrival leaves the row out.
TEST_F(MessageRecordTest, ARowDeletedWhileItsProfileIsOnItsWayStaysDeleted) {
    peerMessage(kHost2Im, "第一句");
    peerMessage(kHost1Im, "晚上好");
    auto list = openList();
    ASSERT_TRUE(list);
    const std::string path = api("/confined/getSimpleUserData");
    auto held = fixtureReply("/confined/getSimpleUserData", "host1Im");
    held.delaySeconds = 30;
    server.reply(path, held);
    const auto seen = server.requestCount();
    peerMessage(kHost1Im, "还在吗");
    ASSERT_TRUE(server.waitForRequestsFor(path, 3, kWait));
    ASSERT_TRUE(qvtest::ListDriver::swipeRow(list->tableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(qvtest::ListDriver::tapSwipeAction(list->tableView(), 0));
    const Texts remaining = {std::string(kHost2Im) + ":" + kHost2Name};
    EXPECT_EQ(entries(list), remaining);

    server.clearReplies();
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(seen + 1));
    settle();
    EXPECT_EQ(entries(list), remaining);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
}

// Coming back from a chat opened on a row reloads the list under the overlay; what the chat
// showed is read, so the row has no badge left and the Mine tab's button shows nothing unread.
TEST_F(MessageRecordTest, ReturningFromAChatReloadsTheListWithNoBadgeLeft) {
    for (const char* line : {"一", "二", "三"}) peerMessage(kHost2Im, line);
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(cellAt(list, 0)->badgeButton()->currentTitle(), "3");

    auto chat = openChat(list, 0);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->navigationItem()->title(), kHost2Name);
    const auto seen = server.requestCount();
    ASSERT_TRUE(tapBack());
    EXPECT_EQ(mineTop(), list);
    ASSERT_TRUE(awaitReplies(seen + 1)) << "the reload";
    settle();
    EXPECT_TRUE(cellAt(list, 0)->badgeButton()->isHidden());
    EXPECT_EQ(conversationWith(kHost2Im)->getUnReadMessageNum(), 0);
    EXPECT_FALSE(shell::ImClientExtension::hasNoRead());
    EXPECT_EQ(waitingText(list), "");
}

// Two loads cross: the first, out when a new peer wrote and a second load started, answers
// last. Only the latest load lands, and the overlay goes with it.
TEST_F(MessageRecordTest, OnlyTheLatestLoadLands) {
    peerMessage(kHost2Im, "第一句");
    auto list = openList();
    ASSERT_TRUE(list);
    const std::string path = api("/confined/getSimpleUserData");
    server.reply(path, {.delaySeconds = 30});
    list->loadNewDatas();  // walks host2 alone; its reply is held
    ASSERT_TRUE(server.waitForRequestsFor(path, 2, kWait));
    server.clearReplies();

    peerMessage(kHost1Im, "晚上好");
    ASSERT_TRUE(loop().runUntil([&] { return list->userInfos().size() == 2; }, kWait)) << "the live update";
    list->loadNewDatas();
    ASSERT_TRUE(server.waitForRequestsFor(path, 5, kWait));
    ASSERT_TRUE(loop().runUntil([&] { return waitingText(list).empty(); }, kWait)) << "the second load";
    const Texts latest = {std::string(kHost1Im) + ":" + kHost1Name, std::string(kHost2Im) + ":" + kHost2Name};
    EXPECT_EQ(entries(list), latest);

    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(entries(list), latest) << "the first load's answer landed over the second's";
    EXPECT_EQ(waitingText(list), "");
}

TEST_F(MessageRecordTest, TheListAsSeen) {
    peerMessage(kHost2Im, "明天一起去爬山吗？");
    peerMessage(kHost1Im, "今晚九点开播，记得来哦");
    peerMessage(kHost1Im, "给你留了前排");
    auto list = openList();
    ASSERT_TRUE(list);
    advance(3);
    settle();
    EXPECT_TRUE(qvtest::Golden::matches("profile/message_record", dump(list->view())));
    const auto size = ui::Screen::main().size();
    const auto png = qvtest::RenderedPng::of(*appWindow());
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, size));
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, size, {0, 64, size.width, 150})) << "the rows";
    qvtest::saveScreenshot(appWindow(), "profile-message-record");
}

}  // namespace

// The conversation list: its rows (profile, latest line, time, badge), the live update, the
// row action that deletes, the reload after a chat, and the screen as seen.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MessagesFixture.h"
#include "api/WebClient.h"
#include "im/ImageElem.h"
#include "im/Message.h"
#include "shell/AppDelegate.h"
#include "shell/DateExtensions.h"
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
    // A peer without a shipped profile.
    static constexpr const char* kStranger = "quenvox_20009";

    // The stranger's name on the server; none: no profile for it.
    using StrangerName = std::shared_ptr<std::atomic<const char*>>;
    // Profiles by targetId: the two hosts' shipped ones, and the stranger's under `name`.
    StrangerName answerProfiles(const char* name = nullptr) {
        auto stranger = std::make_shared<std::atomic<const char*>>(name);
        const auto host1 = fixtureReply("/confined/getSimpleUserData", "host1Im");
        const auto host2 = fixtureReply("/confined/getSimpleUserData", "host2Im");
        const auto unknown = refused("用户不存在");
        server.onRequest(api("/confined/getSimpleUserData"), [host1, host2, unknown, stranger](const qvtest::FixtureServer::RecordedRequest& r) {
            const auto body = nlohmann::json::parse(r.body, nullptr, false);
            const std::string target = body.is_object() ? body.value("targetId", "") : "";
            if (target == kHost1Im) return host1;
            if (target == kHost2Im) return host2;
            const char* shown = stranger->load();
            if (target != kStranger || !shown) return unknown;
            return qvtest::FixtureServer::Reply{.body = profileOf("20009", shown, kStranger)};
        });
        return stranger;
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
        {.peer = "p-read", .messages = 2, .read = true, .elems = {}, .text = "你好", .badge = ""},
        {.peer = "p-7", .messages = 7, .read = false, .elems = {}, .text = "你好", .badge = "7"},
        {.peer = "p-99", .messages = 99, .read = false, .elems = {}, .text = "你好", .badge = "99"},
        {.peer = "p-100", .messages = 100, .read = false, .elems = {}, .text = "你好", .badge = "99+"},
        {.peer = "p-250", .messages = 250, .read = false, .elems = {}, .text = "你好", .badge = "99+"},
        {.peer = "p-elems", .messages = 1, .read = false,
         .elems = {im::ImageElem::make("http://127.0.0.1/x.png"), im::TextElem::make("A"), im::TextElem::make("B")},
         .text = "B", .badge = "1"},
        {.peer = "p-empty", .messages = 0, .read = false, .elems = {}, .text = "", .badge = ""},
        {.peer = "p-image", .messages = 1, .read = true, .elems = {im::ImageElem::make("http://127.0.0.1/y.png")},
         .text = "", .badge = ""},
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

    // A known peer: the row stays where it is, with its new line and count, and its profile is
    // not asked again.
    auto seen = server.requestCount();
    peerMessage(kHost2Im, "还在吗");
    settle();
    EXPECT_EQ(server.requestCount(), seen);
    EXPECT_EQ(entries(list), before);
    EXPECT_EQ(rows(list)[1], std::string(kHost2Name) + " " + latestTime(kHost2Im) + " 还在吗 2");

    // A profile that cannot be had: nothing changes, and the next message asks again.
    for (const auto& reply : {refused("用户不存在"), qvtest::FixtureServer::Reply{.status = 500, .body = "down",
                                                                                 .contentType = "text/plain"}}) {
        server.replyOnce(api("/confined/getSimpleUserData"), reply);
        seen = server.requestCount();
        peerMessage("quenvox_20009", "陌生人");
        ASSERT_TRUE(awaitReplies(seen + 1));
        settle();
        EXPECT_EQ(entries(list), before);
    }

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
    settle();
    EXPECT_EQ(server.requestCount(), seen) << "the screen keeps the profile it had";
    EXPECT_EQ(entries(list), (Texts{std::string(kHost1Im) + ":" + kHost1Name, std::string(kHost2Im) + ":" + kHost2Name}));
    EXPECT_EQ(rows(list).front(), std::string(kHost1Name) + " " + latestTime(kHost1Im) + " 我回来了 1");
}

// A new peer's message, then its conversation deleted while the profile is on its way: the
// profile's arrival leaves it out.
TEST_F(MessageRecordTest, AConversationDeletedWhileItsProfileIsOnItsWayStaysOut) {
    peerMessage(kHost2Im, "第一句");
    auto list = openList();
    ASSERT_TRUE(list);
    const std::string path = "/confined/getSimpleUserData";
    holdReplies(path);
    peerMessage(kHost1Im, "在吗");
    ASSERT_TRUE(awaitHeld(path, 1));
    ASSERT_TRUE(im::ImClient::shared().deleteConversation(im::ConversationType::C2C, kHost1Im));
    ASSERT_TRUE(releaseInOrder({held(path)}));
    settle();
    EXPECT_EQ(entries(list), (Texts{std::string(kHost2Im) + ":" + kHost2Name}));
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
    settle();
    EXPECT_EQ(server.requestCount(), seen) << "the reload asks no profile it has";
    EXPECT_TRUE(cellAt(list, 0)->badgeButton()->isHidden());
    EXPECT_EQ(conversationWith(kHost2Im)->getUnReadMessageNum(), 0);
    EXPECT_FALSE(shell::ImClientExtension::hasNoRead());
    EXPECT_EQ(waitingText(list), "");
}

// A peer whose profile the first load could not have is asked again by every reload. Two reloads
// out on it at once wait for the one request; only the latest lands, with the overlay gone.
TEST_F(MessageRecordTest, ReloadsAskOnlyForMissingProfilesAndOnlyTheLatestLands) {
    peerMessage(kHost2Im, "第一句");
    peerMessage(kStranger, "你好");
    auto stranger = answerProfiles();
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(entries(list), (Texts{std::string(kHost2Im) + ":" + kHost2Name}));

    stranger->store("陌生人");
    const std::string path = "/confined/getSimpleUserData";
    holdReplies(path);
    list->loadNewDatas();
    list->loadNewDatas();
    ASSERT_TRUE(awaitHeld(path, 1));
    runUntilIdle();
    EXPECT_EQ(server.heldCount(api(path)), 1u) << "one request, for the peer without a profile";
    EXPECT_EQ(bodyField(requestsTo(path).back(), "targetId"), kStranger);
    EXPECT_NE(waitingText(list), "");
    ASSERT_TRUE(releaseInOrder({held(path)}));
    settle();
    EXPECT_EQ(entries(list), (Texts{std::string(kStranger) + ":陌生人", std::string(kHost2Im) + ":" + kHost2Name}));
    EXPECT_EQ(waitingText(list), "");
}

// A reload out on a missing profile meanwhile: a new peer's message adds its row, which the
// reload's answer keeps at the top, and a row deleted stays deleted. Before, the answer put back
// the conversations walked when it started, and only those.
TEST_F(MessageRecordTest, AReloadsAnswerKeepsWhatChangedWhileItWasOut) {
    peerMessage(kStranger, "你好");
    peerMessage(kHost2Im, "第一句");
    auto stranger = answerProfiles();
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(entries(list), (Texts{std::string(kHost2Im) + ":" + kHost2Name}));

    stranger->store("陌生人");
    const std::string path = "/confined/getSimpleUserData";
    holdReplies(path);
    list->loadNewDatas();
    const auto reload = api::WebClient::sharedClient().taskCount();
    ASSERT_GE(reload, 1u);
    ASSERT_TRUE(awaitHeld(path, reload));
    peerMessage(kHost1Im, "晚上好");
    ASSERT_TRUE(awaitHeld(path, reload + 1));
    ASSERT_TRUE(releaseInOrder({held(path, reload + 1)}));
    settle();
    ASSERT_EQ(entries(list), (Texts{std::string(kHost1Im) + ":" + kHost1Name, std::string(kHost2Im) + ":" + kHost2Name}));
    // The reload's overlay covers the list, so the row cannot be swiped: the conversation goes
    // as the row action takes it, through the client.
    ASSERT_TRUE(im::ImClient::shared().deleteConversation(im::ConversationType::C2C, kHost2Im));

    std::vector<qvtest::FixtureServer::Held> rest;
    for (std::size_t n = 1; n <= reload; ++n) rest.push_back(held(path, n));
    ASSERT_TRUE(releaseInOrder(rest));
    settle();
    EXPECT_EQ(entries(list), (Texts{std::string(kHost1Im) + ":" + kHost1Name, std::string(kStranger) + ":陌生人"}));
    EXPECT_EQ(rows(list).front(), std::string(kHost1Name) + " " + latestTime(kHost1Im) + " 晚上好 1");
    EXPECT_EQ(waitingText(list), "");
}

// Profiles are kept for the screen's life: messages of listed peers and reloads ask nothing, a
// new peer's messages share one request while it is out, and a new screen asks every peer
// again, so a changed nickname shows there.
TEST_F(MessageRecordTest, ProfilesAreAskedOncePerScreen) {
    peerMessage(kHost2Im, "第一句");
    peerMessage(kHost1Im, "晚上好");
    auto list = openList();
    ASSERT_TRUE(list);
    const std::string path = "/confined/getSimpleUserData";
    const auto listed = requestsTo(path).size();
    EXPECT_EQ(listed, 2u);
    peerMessage(kHost1Im, "还在吗");
    peerMessage(kHost2Im, "在的");
    list->loadNewDatas();
    settle();
    EXPECT_EQ(requestsTo(path).size(), listed);
    EXPECT_EQ(waitingText(list), "");

    auto stranger = answerProfiles("新朋友");
    // Only the next request is held, so the new screen below is answered at once; a second
    // request for the same peer would show in the record.
    holdReplies(path, 1);
    peerMessage(kStranger, "一");
    peerMessage(kStranger, "二");
    ASSERT_TRUE(awaitHeld(path, 1));
    runUntilIdle();
    EXPECT_EQ(requestsTo(path).size(), listed + 1);
    ASSERT_TRUE(releaseInOrder({held(path)}));
    settle();
    EXPECT_EQ(entries(list), (Texts{std::string(kStranger) + ":新朋友", std::string(kHost2Im) + ":" + kHost2Name,
                                    std::string(kHost1Im) + ":" + kHost1Name}));
    EXPECT_EQ(rows(list).front(), "新朋友 " + latestTime(kStranger) + " 二 2");

    // A new screen: every peer asked again, the new name shown.
    stranger->store("老朋友");
    backToMine();
    list.reset();
    const auto before = requestsTo(path).size();
    auto again = openList();
    ASSERT_TRUE(again);
    EXPECT_EQ(requestsTo(path).size(), before + 3);
    const auto shown = entries(again);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), std::string(kStranger) + ":老朋友");
}

TEST_F(MessageRecordTest, TheListAsSeen) {
    peerMessage(kHost2Im, "明天一起去爬山吗？");
    peerMessage(kHost1Im, "今晚九点开播，记得来哦");
    peerMessage(kHost1Im, "给你留了前排");
    auto list = openList();
    ASSERT_TRUE(list);
    advance(3);
    settle();
    // The rows are drawn.
    expectSeen("profile/message_record", list->view(), {.drawnIn = {ui::Rect{0, 64, ui::Screen::main().size().width, 150}}});
}

}  // namespace

// The one-to-one chat: the row geometry, the rows built from the history, paging back through
// it, sending, receiving, the keyboard, the screen's switches while shown, the ways in (the
// conversation list, a room's user card) and the screen as seen.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MessagesFixture.h"
#include "api/QVAPPSingleton.h"
#include "foundation/Calendar.h"
#include "im/ImageElem.h"
#include "im/LocalImService.h"
#include "im/Message.h"
#include "live/LivePlayerViewController.h"
#include "profile/ChatRows.h"
#include "profile/ChatToolBarView.h"
#include "profile/FriendMessageCell.h"
#include "shell/ChatScreenSeam.h"
#include "shell/DateExtensions.h"
#include "support/LiveObjects.h"
#include "support/RefreshDriver.h"
#include "support/TempDir.h"
#include "support/TextInputDriver.h"
#include "support/WidgetFinder.h"
#include "ui/KeyboardAvoider.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/TextMeasurer.h"

namespace {

using messagestest::kHost1Im;
using messagestest::kHost1Name;
using messagestest::kHost2Im;
using messagestest::kHost2Name;
using profile::ChatViewController;
using profile::FriendMessageFrameModel;
using profile::FriendMessageModel;
using qvtest::TextInputDriver;
using Texts = std::vector<std::string>;

class ChatTest : public messagestest::MessagesTest {
protected:
    // The chat with `peerIm` opened from the conversation list's first row, its first page in.
    std::shared_ptr<ChatViewController> openChatWith(const std::string& peerIm) {
        auto list = openList();
        if (!list) return nullptr;
        const auto& conversations = list->conversations();
        const auto it = std::find_if(conversations.begin(), conversations.end(),
                                     [&](const auto& c) { return c->getReceiver() == peerIm; });
        EXPECT_NE(it, conversations.end()) << peerIm << " is not listed";
        if (it == conversations.end()) return nullptr;
        return openChat(list, it - conversations.begin());
    }
    // The chat through the seam, pushed on the Mine tab and its first page in.
    std::shared_ptr<ChatViewController> pushChat(const std::string& peerIm, const std::string& name) {
        if (!mineTabs()) openMine();
        shell::UserInfo peer;
        peer.userId = "u-" + peerIm;
        peer.name = name;
        peer.txIdentifier = peerIm;
        auto chat = std::dynamic_pointer_cast<ChatViewController>(shell::ChatScreenSeam::make(conversationWith(peerIm), peer));
        EXPECT_TRUE(chat);
        mineNavigation()->pushViewController(chat, true);
        settle();
        runUntilIdle();
        return chat;
    }
    // Back to the top of the rows in code (the user's scroll up), then a pull on the header;
    // false when the header took no pull.
    bool pullHistory(const std::shared_ptr<ChatViewController>& chat) {
        auto table = chat->tableView();
        table->setContentOffset({0, -table->contentInset().top});
        const bool pulled = qvtest::RefreshDriver::pullToRefresh(table);
        runUntilIdle();
        settle();
        return pulled;
    }
    static std::string timeOf(const std::shared_ptr<im::Message>& message) {
        return shell::DateExtensions::shortTimeTextOfDate(message->timestamp());
    }
    static std::string nowText() { return shell::DateExtensions::shortTimeTextOfDate(shell::DateExtensions::now()); }
    // The getMessages calls the client received, as "anchor text" ("-" for none).
    std::vector<std::string> anchorsAsked() const {
        std::vector<std::string> out;
        for (const auto& call : imControls().calls()) {
            if (call.op != "getMessages") continue;
            const std::string id = call.args.size() > 2 ? call.args[2] : "";
            out.push_back(id.empty() ? "-" : textOfId(id));
        }
        return out;
    }
    std::string textOfId(const std::string& id) const {
        for (const auto& [text, message] : sent_) {
            if (message == id) return text;
        }
        return id;
    }
    // n peer messages "m1".."mn", remembered by id.
    void peerLines(const std::string& peerIm, int n) {
        for (int i = 1; i <= n; ++i) {
            const std::string text = "m" + std::to_string(i);
            sent_.emplace_back(text, imService().injectIncoming(roomtest::kViewerIm, peerIm, im::ConversationType::C2C, "",
                                                                {im::TextElem::make(text)}));
        }
        runUntilIdle();
    }
    static Texts texts(const std::shared_ptr<ChatViewController>& chat) {
        Texts out;
        for (const auto& row : chat->dataSource()) out.push_back(row.message().text);
        return out;
    }
    static Texts lines(int from, int to) {
        Texts out;
        for (int i = from; i <= to; ++i) out.push_back("m" + std::to_string(i));
        return out;
    }

private:
    std::vector<std::pair<std::string, std::string>> sent_;
};

// --- rows -----------------------------------------------------------------------------------

// The row's frames for each kind of row: own or the peer's, with or without its time line, a
// short text or one that wraps at 200.
TEST_F(ChatTest, TheRowFramesFollowTheTextAndTheSide) {
    const double w = ui::Screen::main().size().width;
    const std::string longText = "今晚九点开播，记得来哦，给你留了前排的位置，还有新歌要唱给大家听";
    struct Case {
        const char* name;
        std::int64_t type;
        bool hiddenTime;
        std::string text;
        ui::Rect timeF;
        double iconX;
        double iconY;
    };
    const std::vector<Case> cases = {
        {.name = "own with its time", .type = FriendMessageModel::kOwn, .hiddenTime = false, .text = "好",
         .timeF = {0, 0, w, 30}, .iconX = w - 40, .iconY = 40},
        {.name = "own without", .type = FriendMessageModel::kOwn, .hiddenTime = true, .text = "好", .timeF = {},
         .iconX = w - 40, .iconY = 10},
        {.name = "peer with its time", .type = FriendMessageModel::kPeer, .hiddenTime = false, .text = "好",
         .timeF = {0, 0, w, 30}, .iconX = 10, .iconY = 40},
        {.name = "peer without, wrapping", .type = FriendMessageModel::kPeer, .hiddenTime = true, .text = longText,
         .timeF = {}, .iconX = 10, .iconY = 10},
        {.name = "own, wrapping", .type = FriendMessageModel::kOwn, .hiddenTime = false, .text = longText,
         .timeF = {0, 0, w, 30}, .iconX = w - 40, .iconY = 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FriendMessageModel model;
        model.text = c.text;
        model.type = c.type;
        model.hiddenTime = c.hiddenTime;
        const FriendMessageFrameModel frame(model, w);
        const auto text = ui::TextMeasurer::boundingRect(c.text, ui::Font::systemFont(15), {200, 0}).size;
        EXPECT_LE(text.width, 200);
        EXPECT_EQ(frame.timeF(), c.timeF);
        EXPECT_EQ(frame.iconF(), (ui::Rect{c.iconX, c.iconY, 30, 30}));
        const double bubbleX = c.type == FriendMessageModel::kOwn ? c.iconX - 10 - (text.width + 40) : c.iconX + 40;
        EXPECT_EQ(frame.textF(), (ui::Rect{bubbleX, c.iconY, text.width + 40, text.height + 40}));
        EXPECT_DOUBLE_EQ(frame.cellHeight(), std::max(c.iconY + 30, c.iconY + text.height + 40) + 10);
    }
}

// Rows come from text-first messages only, own by the sender, with a time line where the time
// text changes, and always on the first row.
TEST_F(ChatTest, RowsComeFromTextMessagesWithATimeLineWhereTheTimeChanges) {
    peerMessage(kHost2Im, "前天的话");
    const auto dayBefore = conversationWith(kHost2Im)->getLastMessages(1).front();
    advance(2 * 86400);
    peerElems(kHost2Im, {im::ImageElem::make("http://127.0.0.1/x.png"), im::TextElem::make("带图的话")});
    peerMessage(kHost2Im, "今天");
    auto chat = openChatWith(kHost2Im);
    ASSERT_TRUE(chat);
    ASSERT_TRUE(TextInputDriver::type(chat->toolBar()->textField(), "同一分钟\n"));
    runUntilIdle();
    advance(120);
    peerMessage(kHost2Im, "两分钟后");
    const auto today = conversationWith(kHost2Im)->getLastMessages(1).front();
    const std::string earlier = shell::DateExtensions::shortTimeTextOfDate(today->timestamp() - 120);
    ASSERT_NE(earlier, timeOf(today));
    EXPECT_EQ(chatRows(chat), (Texts{"peer [" + timeOf(dayBefore) + "] 前天的话", "peer [" + earlier + "] 今天",
                                     "own 同一分钟", "peer [" + timeOf(today) + "] 两分钟后"}));
    EXPECT_EQ(chat->historyMessages().size(), 5u) << "the picture message is held, without a row";
    EXPECT_EQ(chat->dataSource()[0].message().avatar, server.baseUrl() + "/images/avatar-host2.png");
}

// --- paging -----------------------------------------------------------------------------------

// The latest message shows at once; pages of 20 follow, each anchored at the oldest message of
// the one before; the row that was first stays at the top after a page of several, a page of
// one does not scroll, and the empty page hides the header for good.
TEST_F(ChatTest, PagesFollowTheAnchorChainUntilAnEmptyPageHidesTheHeader) {
    peerLines(kHost2Im, 42);
    imControls().clearCalls();
    auto chat = openChatWith(kHost2Im);
    ASSERT_TRUE(chat);
    auto table = chat->tableView();
    EXPECT_EQ(texts(chat), lines(22, 42));
    EXPECT_EQ(chat->dataSource().front().message().hiddenTime, false);
    EXPECT_EQ(std::count_if(chat->dataSource().begin(), chat->dataSource().end(),
                            [](const FriendMessageFrameModel& r) { return !r.message().hiddenTime; }),
              1)
        << "one minute, one time line";
    EXPECT_EQ(conversationWith(kHost2Im)->getUnReadMessageNum(), 0) << "read up to the latest";

    ASSERT_TRUE(pullHistory(chat));
    EXPECT_EQ(texts(chat), lines(2, 42));
    EXPECT_NEAR(table->contentOffset().y, table->rectForRow(ui::IndexPath::forRow(20, 0)).origin.y, 0.5)
        << "the row that was first is at the top";

    ASSERT_TRUE(pullHistory(chat));
    EXPECT_EQ(texts(chat), lines(1, 42));
    EXPECT_NEAR(table->contentOffset().y, -table->contentInset().top, 0.5) << "a page of one does not scroll";
    EXPECT_FALSE(chat->refreshHeader()->isHidden());

    ASSERT_TRUE(pullHistory(chat));
    EXPECT_TRUE(chat->refreshHeader()->isHidden());
    EXPECT_EQ(anchorsAsked(), (Texts{"m42", "m22", "m2", "m1"}));
    pullHistory(chat);
    EXPECT_EQ(anchorsAsked().size(), 4u) << "a hidden header loads nothing";
    EXPECT_EQ(texts(chat), lines(1, 42));
}

// --- rows kept up to date -----------------------------------------------------------------------

// Each message and each page changes only its own rows, and the rows always equal what a rebuild
// from the whole history gives at that moment, for histories whose time lines sit at the limits:
// lines a second either side of a minute, a page boundary inside one minute, midnight in the
// history and passing while the chat is open, the week after which a weekday becomes a date,
// and a new year. The table follows: its row heights and the cells on screen are the rows'.
TEST_F(ChatTest, RowsKeptOneMessageAtATimeEqualARebuildFromTheWholeHistory) {
    enum class Act { Pull, Receive, Send };
    struct Step {
        Act act;
        double after;  // seconds the wall clock moves first
    };
    struct Case {
        const char* name;
        double start;
        std::vector<double> gaps;  // seconds before each line of the history
        double openAfter;
        std::vector<Step> steps;
    };
    const auto local = [](int year, int month, int day, int hour, int minute, double second) {
        return foundation::Calendar().date(year, month, day, hour, minute, second);
    };
    std::vector<double> oneMinute = {0, 60};
    oneMinute.insert(oneMinute.end(), 44, 1);
    const std::vector<Case> cases = {
        {"a second either side of a minute", local(2026, 3, 2, 10, 0, 0), {0, 59, 1, 60, 30, 29, 1}, 0.5,
         {{Act::Pull, 0}, {Act::Receive, 0}, {Act::Send, 59}, {Act::Receive, 0}, {Act::Receive, 0.5}}},
        {"a page boundary inside one minute", local(2026, 3, 2, 11, 0, 0), oneMinute, 1,
         {{Act::Pull, 0}, {Act::Pull, 0}, {Act::Receive, 10}, {Act::Pull, 0}, {Act::Pull, 0}}},
        {"midnight in the history and while open", local(2026, 3, 3, 23, 58, 30), {0, 29, 1, 30, 30}, 0,
         {{Act::Pull, 0},
          {Act::Receive, 30},
          {Act::Receive, 86400},
          {Act::Send, 0},
          {Act::Receive, 5 * 86400 + 3600},
          {Act::Receive, 86400}}},
        {"the week limit while open", local(2026, 3, 11, 12, 0, 0), {0, 60}, 7 * 86400 - 90,
         {{Act::Receive, 29}, {Act::Receive, 1}, {Act::Receive, 59}, {Act::Receive, 1}, {Act::Pull, 0}}},
        {"a new year", local(2026, 12, 31, 23, 59, 0), {0, 30}, 0,
         {{Act::Receive, 31}, {Act::Send, 0}, {Act::Receive, 8 * 86400}}},
    };
    const std::string me = shell::QVAPPSingleton::instance().currentLoginUserInfo()->txIdentifier.value_or("");
    const auto describe = [](const FriendMessageFrameModel& row) {
        const auto& m = row.message();
        const auto rect = [](const ui::Rect& r) {
            return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + "," + std::to_string(r.size.width) +
                   "," + std::to_string(r.size.height);
        };
        return std::string(m.isOwn() ? "own " : "peer ") + (m.hiddenTime ? "(" + m.time + ") " : "[" + m.time + "] ") +
               m.text + " " + m.avatar + " " + rect(row.timeF()) + " " + rect(row.iconF()) + " " + rect(row.textF()) +
               " " + std::to_string(row.cellHeight());
    };
    const auto described = [&](const auto& rows) {
        Texts out;
        for (const auto& row : rows) out.push_back(describe(row));
        return out;
    };
    const auto expectAsRebuilt = [&](const std::shared_ptr<ChatViewController>& chat) {
        profile::ChatRows rebuilt(chat->userInfo().avatar.value_or(""), ui::Screen::main().size().width);
        rebuilt.rebuild(chat->historyMessages(), me);
        const auto rows = described(chat->dataSource());
        EXPECT_EQ(rows, described(rebuilt.rows()));
        auto table = chat->tableView();
        table->layoutIfNeeded();
        ASSERT_EQ(table->numberOfRowsInSection(0), static_cast<long>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(table->rectForRow(ui::IndexPath::forRow(static_cast<long>(i), 0)).size.height,
                      chat->dataSource()[i].cellHeight())
                << "row " << i;
        }
        for (const auto& cell : table->visibleCells()) {
            const auto path = table->indexPathForCell(*cell);
            const auto row = std::dynamic_pointer_cast<profile::FriendMessageCell>(cell);
            ASSERT_TRUE(path && row);
            EXPECT_EQ(describe(row->messageFrame()), rows[static_cast<std::size_t>(path->row)]) << "row " << path->row;
        }
    };
    // The wall clock alone: days pass without every timer of the app firing on the way.
    const auto moveWall = [&](double seconds) { clock().setWallNow(clock().wallNow() + seconds); };
    int peerNumber = 30100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string peer = "quenvox_" + std::to_string(++peerNumber);
        clock().setWallNow(c.start);
        int line = 0;
        for (const double gap : c.gaps) {
            moveWall(gap);
            imService().injectIncoming(roomtest::kViewerIm, peer, im::ConversationType::C2C, "",
                                       {im::TextElem::make("第" + std::to_string(++line) + "句")});
        }
        runUntilIdle();
        moveWall(c.openAfter);
        auto chat = pushChat(peer, "对方");
        ASSERT_TRUE(chat);
        expectAsRebuilt(chat);
        int step = 0;
        for (const auto& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++step));
            moveWall(s.after);
            switch (s.act) {
            case Act::Pull: pullHistory(chat); break;
            case Act::Receive:
                imService().injectIncoming(roomtest::kViewerIm, peer, im::ConversationType::C2C, "",
                                           {im::TextElem::make("新的第" + std::to_string(step) + "句")});
                runUntilIdle();
                break;
            case Act::Send:
                ASSERT_TRUE(TextInputDriver::type(chat->toolBar()->textField(), "回第" + std::to_string(step) + "句\n"));
                runUntilIdle();
                break;
            }
            expectAsRebuilt(chat);
        }
        EXPECT_EQ(chat->dataSource().size(), c.gaps.size() + c.steps.size() -
                                                 static_cast<std::size_t>(std::count_if(
                                                     c.steps.begin(), c.steps.end(),
                                                     [](const Step& s) { return s.act == Act::Pull; })))
            << "every line has its row";
        backToMine();
    }
}

// A message asks the table for its own row alone, and a page for its rows and the one that was
// first, however many rows the chat holds.
TEST_F(ChatTest, AMessageOrAPageAsksTheTableOnlyForItsOwnRows) {
    peerLines(kHost2Im, 81);
    auto chat = pushChat(kHost2Im, kHost2Name);
    ASSERT_TRUE(chat);
    while (pullHistory(chat) && chat->dataSource().size() < 61) {
    }
    ASSERT_EQ(chat->dataSource().size(), 61u);
    auto table = chat->tableView();
    table->layoutIfNeeded();

    auto asked = table->heightRequests();
    peerMessage(kHost2Im, "新的一句");
    table->layoutIfNeeded();
    EXPECT_EQ(table->heightRequests() - asked, 1) << "the new row alone";

    asked = table->heightRequests();
    ASSERT_TRUE(pullHistory(chat));
    EXPECT_EQ(chat->dataSource().size(), 82u);
    EXPECT_LE(table->heightRequests() - asked, 21) << "the page's rows and the one that was first";
}

// A message the history already holds is not added again, in whichever order the send's answer
// and the page holding it arrive.
TEST_F(ChatTest, AMessageSentBeforeTheFirstPageArrivedShowsOnce) {
    for (const bool pageFirst : {false, true}) {
        SCOPED_TRACE(pageFirst ? "the page first" : "the send first");
        const std::string peer = pageFirst ? "quenvox_30001" : "quenvox_30002";
        if (!mineTabs()) openMine();
        shell::UserInfo info;
        info.name = "新朋友";
        auto chat = ChatViewController::initWithConversation(conversationWith(peer), info);
        imControls().holdCallbacks(true);
        mineNavigation()->pushViewController(chat, false);
        chat->sendText("先说一句");  // stored now; the first page has not been read yet
        runUntilIdle();              // the page is read, holding the sent line
        std::vector<std::string> names = imControls().pendingNames();
        const auto send = std::find(names.begin(), names.end(), "sendMessage.ok") - names.begin();
        const auto page = std::find(names.begin(), names.end(), "getMessages.ok") - names.begin();
        ASSERT_LT(static_cast<std::size_t>(send), names.size());
        ASSERT_LT(static_cast<std::size_t>(page), names.size());
        const bool releasePageFirst = pageFirst;
        imControls().release(static_cast<std::size_t>(releasePageFirst ? page : send));
        runUntilIdle();
        imControls().holdCallbacks(false);
        settle();
        EXPECT_EQ(chatRows(chat), (Texts{"own [" + nowText() + "] 先说一句"}));
        EXPECT_EQ(chat->historyMessages().size(), 1u);
        backToMine();
    }
}

// A page refused for its anchor (the store was replaced meanwhile) hides the header as an
// empty page does; any other failure only ends the loading, and the next pull asks again.
TEST_F(ChatTest, ARefusedAnchorHidesTheHeaderOtherFailuresLeaveItForAnotherPull) {
    struct Case {
        int code;
        bool hidden;
    };
    const std::vector<Case> cases = {{im::ImError::kInvalidParam, true}, {im::ImError::kNoTransport, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        peerLines(kHost2Im, 25);
        auto chat = pushChat(kHost2Im, kHost2Name);
        ASSERT_TRUE(chat);
        const auto rowsBefore = chat->dataSource().size();
        imControls().failNext("getMessages", c.code, "refused");
        ASSERT_TRUE(pullHistory(chat));
        EXPECT_EQ(chat->refreshHeader()->isHidden(), c.hidden);
        EXPECT_FALSE(chat->refreshHeader()->isRefreshing());
        EXPECT_EQ(chat->dataSource().size(), rowsBefore);
        if (!c.hidden) {
            ASSERT_TRUE(pullHistory(chat));
            EXPECT_GT(chat->dataSource().size(), rowsBefore);
        }
        backToMine();
    }
}

// --- sending and receiving ----------------------------------------------------------------------

// The return key sends the text as typed (blanks too; nothing for an empty field) and clears
// the field; a sent line adds its row at the bottom. A refused send toasts why, adds no row,
// stores nothing, and gives the text back to the field unless the user has started another
// line.
TEST_F(ChatTest, SendingAddsARowAndAFailedSendGivesTheTextBack) {
    peerMessage(kHost2Im, "在吗");
    auto chat = openChatWith(kHost2Im);
    ASSERT_TRUE(chat);
    auto field = chat->toolBar()->textField();
    imControls().clearCalls();

    ASSERT_TRUE(TextInputDriver::type(field, "\n"));
    ASSERT_TRUE(TextInputDriver::type(field, "在的\n"));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFirstResponder()) << "the keyboard stays up";
    ASSERT_TRUE(TextInputDriver::type(field, "  \n"));
    runUntilIdle();
    const auto names = imControls().callNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "sendMessage"), 2) << "an empty field sends nothing";
    EXPECT_EQ(texts(chat), (Texts{"在吗", "在的", "  "}));
    EXPECT_EQ(chat->dataSource()[1].message().type, FriendMessageModel::kOwn);
    EXPECT_EQ(conversationWith(kHost2Im)->getLastMessages(1).front()->sender(), roomtest::kViewerIm);

    imControls().failNext("sendMessage", im::ImError::kPeerBlocked, "对方拒收了你的消息");
    ASSERT_TRUE(TextInputDriver::type(field, "被拒的一句\n"));
    runUntilIdle();
    EXPECT_EQ(qvtest::WidgetFinder::toastTexts(chat->view()), (Texts{ChatViewController::kSendBlockedText}));
    EXPECT_EQ(field->text(), "被拒的一句");
    EXPECT_EQ(texts(chat).size(), 3u);
    EXPECT_EQ(conversationWith(kHost2Im)->getLastMessages(5).size(), 3u) << "nothing stored";

    // A failure that comes once the user has started another line leaves that line alone.
    field->setText("");
    advance(3);
    imControls().holdCallbacks(true);
    imControls().failNext("sendMessage", im::ImError::kPeerBlocked, "对方拒收了你的消息");
    ASSERT_TRUE(TextInputDriver::type(field, "第一句\n"));
    ASSERT_TRUE(TextInputDriver::type(field, "第二句"));
    imControls().holdCallbacks(false);
    runUntilIdle();
    EXPECT_EQ(field->text(), "第二句");
}

// A failed send says why in the interface's language, by the IM client's code, whatever text
// the client gave; a line that went out but was not stored is not given back for a second send.
// The peer on the own black list is refused by the IM service itself.
TEST_F(ChatTest, AFailedSendSaysWhyByTheClientsCode) {
    struct Case {
        int code;
        const char* clientText;
        const char* shown;
        bool givenBack;
    };
    const std::vector<Case> cases = {
        {im::ImError::kPeerBlocked, "the peer is on the black list", ChatViewController::kSendBlockedText, true},
        {im::ImError::kNotLoggedIn, "not logged in", ChatViewController::kSendSignedOutText, true},
        {im::ImError::kDetached, "signed out during the send", ChatViewController::kSendSignedOutText, true},
        {im::ImError::kNoTransport, "no IM service", ChatViewController::kSendFailedText, true},
        {6014, "network timeout", ChatViewController::kSendFailedText, true},
        {im::ImError::kStoreFailure, "the sent message was not stored", ChatViewController::kSendNotStoredText,
         false},
    };
    auto chat = pushChat(kHost2Im, kHost2Name);
    ASSERT_TRUE(chat);
    auto field = chat->toolBar()->textField();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clientText);
        advance(3);  // the last toast has gone
        imControls().failNext("sendMessage", c.code, c.clientText);
        ASSERT_TRUE(TextInputDriver::type(field, "这一句\n"));
        runUntilIdle();
        EXPECT_EQ(qvtest::WidgetFinder::toastTexts(chat->view()), (Texts{c.shown}));
        EXPECT_EQ(field->text(), c.givenBack ? "这一句" : "");
        field->setText("");
    }

    bool blocked = false;
    im::ImClient::shared().addBlackList({kHost2Im}, [&] { blocked = true; }, {});
    runUntilIdle();
    ASSERT_TRUE(blocked);
    advance(3);
    ASSERT_TRUE(TextInputDriver::type(field, "拉黑以后\n"));
    runUntilIdle();
    EXPECT_EQ(qvtest::WidgetFinder::toastTexts(chat->view()), (Texts{ChatViewController::kSendBlockedText}));
    EXPECT_TRUE(texts(chat).empty());
}

// A message of the peer shows at once, one row however many text elements it has, and, while
// the chat is the screen on top, counts as read; covered by another screen it stays unread
// until the chat is back on top. Another user's message is not shown here.
TEST_F(ChatTest, ThePeersMessagesShowAtOnceAndAreReadWhileTheChatIsOnTopOrOnceItIsBack) {
    peerMessage(kHost2Im, "在吗");
    auto chat = openChatWith(kHost2Im);
    ASSERT_TRUE(chat);
    ASSERT_TRUE(TextInputDriver::type(chat->toolBar()->textField(), "在的\n"));
    runUntilIdle();

    peerElems(kHost2Im, {im::TextElem::make("第一段"), im::TextElem::make("第二段")});
    EXPECT_EQ(texts(chat), (Texts{"在吗", "在的", "第一段"}));
    EXPECT_EQ(conversationWith(kHost2Im)->getUnReadMessageNum(), 0);
    EXPECT_FALSE(shell::ImClientExtension::hasNoRead());

    peerMessage(kHost1Im, "别的人");
    EXPECT_EQ(texts(chat).size(), 3u);
    EXPECT_EQ(conversationWith(kHost1Im)->getUnReadMessageNum(), 1);

    mineNavigation()->pushViewController(shell::MissingScreen::make("Cover"), false);
    settle();
    peerMessage(kHost2Im, "看不见的一句");
    EXPECT_EQ(texts(chat).back(), "看不见的一句");
    EXPECT_EQ(conversationWith(kHost2Im)->getUnReadMessageNum(), 1);

    mineNavigation()->popViewController(false);
    settle();
    EXPECT_EQ(mineTop(), chat);
    EXPECT_EQ(conversationWith(kHost2Im)->getUnReadMessageNum(), 0) << "seen once the chat is back";
}

// --- keyboard and switches ------------------------------------------------------------------------

// With few rows the keyboard shortens the table above the bar, which moves up; with rows
// filling more than half the screen the whole view moves; when the keyboard goes all is back.
TEST_F(ChatTest, TheKeyboardMovesTheBarOrTheWholeView) {
    const double h = ui::Screen::main().size().height;
    struct Case {
        const char* name;
        int lines;
        bool wholeView;
    };
    const std::vector<Case> cases = {{"a few lines", 2, false}, {"lines filling half the screen", 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peerLines(kHost2Im, c.lines);
        auto chat = pushChat(kHost2Im, kHost2Name);
        ASSERT_TRUE(chat);
        TextInputDriver::showKeyboard(216);
        advance(0.3);
        if (c.wholeView) {
            EXPECT_EQ(chat->view()->transform(), ui::AffineTransform::makeTranslation(0, -216));
            EXPECT_EQ(chat->toolBar()->transform(), ui::AffineTransform::identity());
            EXPECT_EQ(chat->tableView()->frame().size.height, h - 104);
        } else {
            EXPECT_EQ(chat->view()->transform(), ui::AffineTransform::identity());
            EXPECT_EQ(chat->toolBar()->transform(), ui::AffineTransform::makeTranslation(0, -216));
            EXPECT_EQ(chat->tableView()->frame().size.height, h - 104 - 216);
        }
        TextInputDriver::hideKeyboard(216);
        advance(0.3);
        EXPECT_EQ(chat->view()->transform(), ui::AffineTransform::identity());
        EXPECT_EQ(chat->toolBar()->transform(), ui::AffineTransform::identity());
        EXPECT_EQ(chat->tableView()->frame().size.height, h - 104);
        backToMine();
    }
}

// While the chat shows, the app's keyboard avoidance and swipe-back are off; a screen pushed
// over it and the chat's leaving turn the avoidance back on; back runs backActionBlock first.
TEST_F(ChatTest, WhileShownTheKeyboardAvoiderAndSwipeBackAreOff) {
    auto& avoider = ui::KeyboardAvoider::shared();
    auto chat = pushChat(kHost2Im, kHost2Name);
    ASSERT_TRUE(chat);
    EXPECT_FALSE(avoider.isEnabled());
    EXPECT_FALSE(avoider.isAutoToolbarEnabled());
    EXPECT_FALSE(chat->navigationControllerShouldReceiveGestural);

    mineNavigation()->pushViewController(shell::MissingScreen::make("Cover"), false);
    settle();
    EXPECT_TRUE(avoider.isEnabled());
    EXPECT_TRUE(avoider.isAutoToolbarEnabled());
    mineNavigation()->popViewController(false);
    settle();
    EXPECT_FALSE(avoider.isEnabled());

    int backs = 0;
    chat->backActionBlock = [&] {
        ++backs;
        EXPECT_EQ(mineTop(), chat) << "before the screen leaves";
    };
    ASSERT_TRUE(TextInputDriver::type(chat->toolBar()->textField(), "还没发"));
    ASSERT_TRUE(tapBack());
    EXPECT_EQ(backs, 1);
    EXPECT_NE(mineTop(), chat);
    EXPECT_TRUE(avoider.isEnabled());
    EXPECT_TRUE(avoider.isAutoToolbarEnabled());
    EXPECT_FALSE(chat->toolBar()->textField()->isFirstResponder());
}

// --- ways in --------------------------------------------------------------------------------------

// The room's user card opens the real chat with the card's user, and a line sent there goes to
// that user.
TEST_F(ChatTest, TheUserCardsPrivateMessageOpensTheChat) {
    auto viewerScreen = enterRoom();
    ASSERT_TRUE(viewerScreen);
    const auto seen = server.requestCount();
    ASSERT_TRUE(qvtest::TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), "headImageView")));
    ASSERT_TRUE(awaitReplies(seen + 1));
    settle();
    ASSERT_TRUE(qvtest::TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), "privateLetterBtn")));
    settle();
    runUntilIdle();
    auto chat = std::dynamic_pointer_cast<ChatViewController>(topScreen());
    ASSERT_TRUE(chat) << "the top screen is " << topScreen()->className();
    EXPECT_EQ(chat->navigationItem()->title(), kHost1Name);
    EXPECT_EQ(chat->conversation()->getReceiver(), kHost1Im);

    imControls().clearCalls();
    ASSERT_TRUE(TextInputDriver::type(chat->toolBar()->textField(), "主播好\n"));
    runUntilIdle();
    std::vector<Texts> sends;
    for (const auto& call : imControls().calls()) {
        if (call.op == "sendMessage") sends.push_back(call.args);
    }
    EXPECT_EQ(sends, (std::vector<Texts>{{kHost1Im, "主播好"}}));
    EXPECT_EQ(texts(chat), (Texts{"主播好"}));
    homeNavigation()->popToRootViewController(false);
    settle();
}

// A hundred chats opened, written in, answered and left leave no view, screen, timer or
// observer behind.
TEST_F(ChatTest, VisitsLeaveNothingBehind) {
    peerMessage(kHost2Im, "在吗");
    openMine();
    expectVisitsLeaveNothingBehind([&] {
        {
            auto chat = pushChat(kHost2Im, kHost2Name);
            TextInputDriver::type(chat->toolBar()->textField(), "在的\n");
            peerMessage(kHost2Im, "好的");
            TextInputDriver::showKeyboard(216);
            advance(0.3);
            TextInputDriver::hideKeyboard(216);
            tapBack();
        }
        advance(3);
    });
}

// Two clients on one service: the peer's message updates the viewer's list row and the Mine
// tab's unread state; opening the chat clears both, and the answer reaches the peer.
TEST_F(ChatTest, EndToEndWithThePeersOwnClient) {
    qvtest::TempDir peerDir{"quenvox-peer-im"};
    im::ImClient peer(im::LocalImService::shared(), peerDir.path());
    bool loggedIn = false;
    peer.login({1400000000, "36862", "1400000000", kHost2Im, "sig"}, [&] { loggedIn = true; }, {});
    runUntilIdle();
    ASSERT_TRUE(loggedIn);
    auto toViewer = peer.getConversation(im::ConversationType::C2C, roomtest::kViewerIm);
    auto say = [&](const std::string& text) {
        auto message = im::Message::make();
        message->addElem(im::TextElem::make(text));
        toViewer->sendMessage(message, {}, {});
        runUntilIdle();
    };
    say("你好呀");
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(list), (Texts{std::string(kHost2Name) + " " + nowText() + " 你好呀 1"}));

    const auto seen = server.requestCount();
    say("周末有空吗");
    ASSERT_TRUE(awaitReplies(seen));
    settle();
    EXPECT_EQ(rows(list), (Texts{std::string(kHost2Name) + " " + nowText() + " 周末有空吗 2"}));
    EXPECT_EQ(messageImage(mine()), profile::MineViewController::kUnreadImage);

    auto chat = openChat(list, 0);
    ASSERT_TRUE(chat);
    EXPECT_FALSE(shell::ImClientExtension::hasNoRead());
    ASSERT_TRUE(TextInputDriver::type(chat->toolBar()->textField(), "有空\n"));
    runUntilIdle();
    const auto answer = toViewer->getLastMessages(1);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer.front()->sender(), roomtest::kViewerIm);
    ASSERT_TRUE(tapBack());
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_TRUE(cellAt(list, 0)->badgeButton()->isHidden());
    backToMine();
    EXPECT_EQ(messageImage(mine()), profile::MineViewController::kReadImage);
    peer.logout();
    runUntilIdle();
}

TEST_F(ChatTest, TheChatAsSeen) {
    peerMessage(kHost2Im, "周末一起去爬山吗？听说山顶的日出特别好看");
    auto chat = openChatWith(kHost2Im);
    ASSERT_TRUE(chat);
    ASSERT_TRUE(TextInputDriver::type(chat->toolBar()->textField(), "好呀，几点出发？\n"));
    runUntilIdle();
    peerMessage(kHost2Im, "六点");
    advance(3);
    settle();
    // The bubbles are drawn.
    expectSeen("profile/chat", chat->view(), {.drawnIn = {ui::Rect{0, 64, ui::Screen::main().size().width, 200}}});
}

}  // namespace

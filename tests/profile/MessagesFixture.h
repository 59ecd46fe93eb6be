#pragma once

// The private messages' fixture: the Mine tab's fixture (the app as the signed-in viewer
// "10001" has it, IM messages delivered through the in-process service and dispatched by the
// application delegate) with the real conversation list behind the Mine tab's message button
// and the real chat behind the chat seam (the registration function fills it).
//
//   class ListTest : public messagestest::MessagesTest {};
//   TEST_F(ListTest, ...) {
//       peerMessage(kHost2Im, "在吗");           // stored, counted, dispatched
//       auto list = openList();                  // Mine, its message button, the first load
//       auto chat = openChat(list, 0);           // the row's chat, its first page loaded
//   }

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixtureUsers.h"
#include "MineFixture.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "im/TextElem.h"
#include "profile/ChatViewController.h"
#include "profile/MessageRecordCell.h"
#include "profile/MessageRecordViewController.h"
#include "shell/ImClientExtension.h"
#include "support/ListDriver.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace messagestest {

// The fixture users with a shipped profile by IM identifier.
using profiletest::kHost1Im;
using profiletest::kHost1Name;
using profiletest::kHost2Im;
using profiletest::kHost2Name;

class MessagesTest : public minetest::MineTest {
protected:
    void SetUp() override {
        MineTest::SetUp();
        shell::ScreenRegistry::setFactory(shell::ScreenRegistry::kMessageRecord,
                                          [] { return profile::MessageRecordViewController::make(); });
    }

    // --- IM
    // A message from `peerIm` to the viewer, with these elements (one text by default):
    // stored and counted at once, dispatched on the turn after.
    void peerMessage(const std::string& peerIm, const std::string& text = "你好") {
        peerElems(peerIm, {im::TextElem::make(text)});
    }
    void peerElems(const std::string& peerIm, std::vector<std::shared_ptr<im::Elem>> elems) {
        imService().injectIncoming(roomtest::kViewerIm, peerIm, im::ConversationType::C2C, "", elems);
        runUntilIdle();
    }
    static std::shared_ptr<im::Conversation> conversationWith(const std::string& peerIm) {
        return im::ImClient::shared().getConversation(im::ConversationType::C2C, peerIm);
    }
    static im::ImTestControls imControls() { return im::ImTestControls(im::ImClient::shared()); }

    // --- the list
    // The Mine tab opened and its message button tapped: the list pushed and its first load
    // answered (one profile request per private conversation).
    std::shared_ptr<profile::MessageRecordViewController> openList() {
        auto mineScreen = openMine();
        EXPECT_TRUE(mineScreen);
        if (!mineScreen) return nullptr;
        const auto before = server.requestCount();
        const auto peers = shell::ImClientExtension::privateConversations(im::ImClient::shared()).size();
        EXPECT_TRUE(qvtest::TouchDriver::tap(mineScreen->messageButton()));
        settle();
        EXPECT_TRUE(awaitReplies(before + peers));
        settle();
        return std::dynamic_pointer_cast<profile::MessageRecordViewController>(mineTop());
    }
    // What the list's visible rows show, in order.
    static std::vector<std::string> rows(const std::shared_ptr<profile::MessageRecordViewController>& list) {
        return qvtest::ListDriver::visibleTexts(list->tableView());
    }
    static std::shared_ptr<profile::MessageRecordCell> cellAt(
        const std::shared_ptr<profile::MessageRecordViewController>& list, long row) {
        return std::dynamic_pointer_cast<profile::MessageRecordCell>(
            list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // The list's rows as "peer:name", checking that the two lists stay aligned.
    static std::vector<std::string> entries(const std::shared_ptr<profile::MessageRecordViewController>& list) {
        EXPECT_EQ(list->userInfos().size(), list->conversations().size()) << "the lists went out of step";
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list->userInfos().size() && i < list->conversations().size(); ++i) {
            out.push_back(list->conversations()[i]->getReceiver() + ":" + list->userInfos()[i].name.value_or("?"));
        }
        return out;
    }

    // --- the chat
    // The row's chat, pushed from the list, its first history page in.
    std::shared_ptr<profile::ChatViewController> openChat(const std::shared_ptr<profile::MessageRecordViewController>& list,
                                                          long row) {
        EXPECT_TRUE(qvtest::TouchDriver::tap(cellAt(list, row)));
        settle();
        runUntilIdle();
        return std::dynamic_pointer_cast<profile::ChatViewController>(mineTop());
    }
    // Taps the back arrow of the Mine tab's navigation bar, and lets the pop finish.
    bool tapBack() {
        const auto& left = mineNavigation()->navigationBar()->leftViews();
        auto arrow = left.empty() ? nullptr : std::dynamic_pointer_cast<ui::Button>(left.front());
        const bool tapped = arrow && qvtest::TouchDriver::tap(arrow);
        settle();
        return tapped;
    }
    // What the chat's rows say, one per row: "<own|peer> [time ]text".
    static std::vector<std::string> chatRows(const std::shared_ptr<profile::ChatViewController>& chat) {
        std::vector<std::string> out;
        for (const auto& row : chat->dataSource()) {
            const auto& m = row.message();
            out.push_back(std::string(m.isOwn() ? "own " : "peer ") + (m.hiddenTime ? "" : "[" + m.time + "] ") + m.text);
        }
        return out;
    }
};

}  // namespace messagestest

// The black list screen: read from the IM client at every appearance, its rows, and unblocking
// through the card: cancel, confirm, a failure, and the reply that finds the list changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SocialFixture.h"
#include "profile/FansCell.h"
#include "support/RefreshDriver.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "widgets/RLKAlertView.h"

namespace {

using profile::BlackListViewController;
using profile::FansCell;
using socialtest::kHost1Im;
using socialtest::kHost2Im;
using socialtest::kProfilePath;

constexpr const char* kDemoIm = "quenvox_10001";

class BlackListTest : public socialtest::SocialTest {
protected:
    // Looks up the cell through the table's own cellForRowAtIndexPath in section 0, so it only
    // finds rows the table has actually built.
    static std::shared_ptr<FansCell> cellAt(const std::shared_ptr<BlackListViewController>& screen, long row) {
        return std::dynamic_pointer_cast<FansCell>(screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // Returns null when no alert is presented or its content view is not an RLKAlertView, so the
    // tests use a falsy result to mean the card is closed.
    std::shared_ptr<widgets::RLKAlertView> card() const {
        auto presenter = qvtest::WidgetFinder::presentedAlert(*appWindow());
        return presenter ? std::dynamic_pointer_cast<widgets::RLKAlertView>(presenter->contentView()) : nullptr;
    }
    // Matches label text exactly and taps only the first match; it returns false when no card is
    // shown or no label carries the title, so wrapping it in ASSERT_TRUE stops the test.
    bool tapCard(const std::string& title) {
        auto shown = card();
        if (!shown) return false;
        for (const auto& label : shown->allLabels()) {
            if (label->text() == title) return tap(label);
        }
        return false;
    }
    // Taps the row's "解除拉黑", then the card's `answer`.
    void unblock(const std::shared_ptr<BlackListViewController>& screen, long row, const std::string& answer) {
        ASSERT_TRUE(tap(cellAt(screen, row)->attentionButton()));
        ASSERT_TRUE(card());
        ASSERT_TRUE(tapCard(answer));
        // Drains queued work, then settles the UI, so the caller's checks see whatever the card's
        // answer has led to.
        runUntilIdle();
        settle();
    }
    // Keeps the screen's order and writes "?" for a record with no txIdentifier, so such a record
    // still shows up in comparisons instead of being dropped.
    static std::vector<std::string> identifiers(const std::shared_ptr<BlackListViewController>& screen) {
        std::vector<std::string> out;
        for (const auto& record : screen->datas()) out.push_back(record.txIdentifier.value_or("?"));
        return out;
    }
};

// With nothing blocked there is no identifier to look up, so no profile request should go out, and
// neither the waiting text nor the refresh spinner may be left on.
TEST_F(BlackListTest, AnEmptyListAsksTheServerNothing) {
    auto screen = openBlackList();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigationItem()->title(), "黑名单");
    EXPECT_TRUE(screen->datas().empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(requestsTo(kProfilePath).empty());
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
}

TEST_F(BlackListTest, TheRowsShowTheBlockedUsersAndATapOpensTheUsersPage) {
    block({kHost1Im, kHost2Im});
    auto screen = openBlackList();
    EXPECT_EQ(rows(screen->tableView()), (std::vector<std::string>{"晚风小夜曲 Lv.12 每晚九点，唱给你听 解除拉黑",
                                                                    "户外探险阿杰 Lv.8 带你去看山看海 解除拉黑"}));
    auto first = cellAt(screen, 0);
    // A width of 70 for the button constraint and a row height of 65 are the layout values the
    // rows are expected to keep.
    EXPECT_EQ(first->outlet<ui::LayoutConstraint>("attentionButtonWidth")->constant(), 70);
    EXPECT_TRUE(first->attentionButton()->isEnabled());
    EXPECT_EQ(screen->tableView()->rectForRow(ui::IndexPath::forRow(0, 0)).height(), 65);

    // Records the count first, so awaitReplies waits for exactly the one lookup the row tap
    // triggers.
    const auto before = server.requestCount();
    ASSERT_TRUE(tap(cellAt(screen, 1)));
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    auto page = std::dynamic_pointer_cast<profile::OtherUserMainController>(mineTop());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->userId(), socialtest::kHost2Id);
    EXPECT_FALSE(card()) << "a row tap is no unblock";
}

TEST_F(BlackListTest, EveryAppearanceReadsTheListAndAFailedReadKeepsTheRows) {
    block({kHost1Im});
    auto screen = openBlackList();
    ASSERT_EQ(screen->datas().size(), 1u);
    // Blocked elsewhere meanwhile: the next appearance shows it.
    block({kHost2Im});
    auto before = server.requestCount();
    // Covering the screen and uncovering it makes it appear again, which should read the list
    // again; with two users blocked, that read leads to two profile replies, hence before + 2.
    mineNavigation()->pushViewController(shell::MissingScreen::make("Cover"), false);
    settle();
    mineNavigation()->popViewController(false);
    settle();
    ASSERT_TRUE(awaitReplies(before + 2));
    runUntilIdle();
    EXPECT_EQ(identifiers(screen), (std::vector<std::string>{kHost1Im, kHost2Im}));

    // Only the next getBlackList fails, with code 6013; the screen must toast, keep the rows it
    // already has, and stop the refresh header.
    imControls().failNext("getBlackList", 6013, "not read");
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
    runUntilIdle();
    settle();
    EXPECT_EQ(toasts(screen), std::vector<std::string>{"加载失败"});
    EXPECT_EQ(identifiers(screen), (std::vector<std::string>{kHost1Im, kHost2Im}));
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
}

TEST_F(BlackListTest, TheCardAsksCancelChangesNothingAndConfirmTakesTheUserOff) {
    block({kHost1Im, kHost2Im});
    auto screen = openBlackList();
    ASSERT_TRUE(tap(cellAt(screen, 1)->attentionButton()));
    auto shown = card();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->type(), widgets::RLKAlertView::kCard);
    EXPECT_EQ(shown->allLabels().front()->text(), "是否确定解除拉黑?");
    // The screen remembers the chosen record and index path when the button is tapped, before any
    // answer, and the confirm step relies on them.
    EXPECT_EQ(screen->selectBaseInfo()->txIdentifier, kHost2Im);
    EXPECT_EQ(screen->selectIndexPath(), ui::IndexPath::forRow(1, 0));
    // tapBackground returning false means a tap outside leaves the card open.
    EXPECT_FALSE(screen->alertController()->tapBackground()) << "not closed from outside";
    ASSERT_TRUE(tapCard("取消"));
    EXPECT_FALSE(card());
    EXPECT_EQ(blackList(), (std::vector<std::string>{kHost1Im, kHost2Im}));
    EXPECT_EQ(screen->datas().size(), 2u);

    // Clears the call log first, so the search below sees only the calls made by the confirm.
    clearImCalls();
    unblock(screen, 1, "解除拉黑");
    EXPECT_FALSE(card());
    const auto calls = imControls().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), im::ImCall{"deleteBlackList", {kHost2Im}}), calls.end());
    EXPECT_EQ(blackList(), std::vector<std::string>{kHost1Im});
    EXPECT_EQ(identifiers(screen), std::vector<std::string>{kHost1Im});
    EXPECT_EQ(rows(screen->tableView()).size(), 1u);
    // Checks that the table logged no "Invalid update", meaning the deleted row matched the data
    // source.
    EXPECT_FALSE(logged("Invalid update"));
}

TEST_F(BlackListTest, AFailedRemovalToastsAndKeepsTheRow) {
    block({kHost1Im});
    auto screen = openBlackList();
    // The delete fails with code 6014, so the row stays and the screen toasts the removal failure.
    imControls().failNext("deleteBlackList", 6014, "no");
    unblock(screen, 0, "解除拉黑");
    EXPECT_EQ(toasts(screen), std::vector<std::string>{"删除失败"});
    EXPECT_EQ(identifiers(screen), std::vector<std::string>{kHost1Im});
}

// The removal is answered after a read replaced the list: the row of the removed identifier is
// found where it is now, or nothing is deleted (the row tapped may show someone else by then).
TEST_F(BlackListTest, AnUnblockAnsweredAfterARereadRemovesTheRightRowOrNone) {
    struct Case {
        const char* name;
        std::vector<std::string> elsewhere;  // blocked again elsewhere before the read
        std::vector<std::string> read;        // what the read brings
        std::vector<std::string> after;       // once the removal is answered
    };
    // Both start from [host1, host2, demo] and remove row 0 (host1). In the first case the read
    // brings [host2, demo], host1 is found nowhere, and nothing is deleted. In the second case the
    // read brings [host2, demo, host1], so the answer removes index 2 instead of the tapped index
    // 0.
    const std::vector<Case> cases = {
        {"gone from the read", {}, {kHost2Im, kDemoIm}, {kHost2Im, kDemoIm}},
        {"blocked again, now last", {kHost1Im}, {kHost2Im, kDemoIm, kHost1Im}, {kHost2Im, kDemoIm}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the list left by the previous case, so each case starts from the same three
        // entries.
        unblockAll();
        block({kHost1Im, kHost2Im, kDemoIm});
        auto screen = openBlackList();
        ASSERT_EQ(identifiers(screen), (std::vector<std::string>{kHost1Im, kHost2Im, kDemoIm}));
        // The first row's removal goes out; its answer waits.
        auto controls = imControls();
        // Queues IM callbacks instead of delivering them, so the test chooses the order in which
        // answers land.
        controls.holdCallbacks(true);
        unblock(screen, 0, "解除拉黑");
        ASSERT_EQ(controls.pendingNames(), std::vector<std::string>{"deleteBlackList.ok"});
        if (!c.elsewhere.empty()) im::ImClient::shared().addBlackList(c.elsewhere, {}, {});
        // A pull reads the list again, and that read lands first.
        const auto before = server.requestCount();
        ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
        // Gives the position of the read's callback among the pending ones, or the pending count
        // while it is not yet queued; the runUntil below waits for it to be queued.
        auto readIndex = [&] {
            const auto names = controls.pendingNames();
            return static_cast<std::size_t>(std::find(names.begin(), names.end(), "getBlackList.ok") - names.begin());
        };
        ASSERT_TRUE(loop().runUntil([&] { return readIndex() < controls.pendingCount(); }, kWait));
        // Releases only the read, so it lands while the removal's answer is still held.
        controls.release(readIndex());
        // The read causes one profile reply per identifier it returns: 2 in the first case and 3
        // in the second.
        ASSERT_TRUE(awaitReplies(before + c.read.size()));
        runUntilIdle();
        ASSERT_EQ(identifiers(screen), c.read);
        // Ends the hold; the next drain delivers the removal's answer against the list the read
        // put in place.
        controls.holdCallbacks(false);
        runUntilIdle();
        settle();
        EXPECT_EQ(identifiers(screen), c.after);
        EXPECT_EQ(rows(screen->tableView()).size(), c.after.size());
        EXPECT_FALSE(logged("Invalid update"));
        // Returns to the root screen, so the next case opens a fresh black list screen.
        backToMine();
    }
}

}  // namespace

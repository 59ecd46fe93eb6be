// The wallet home: its rows, their values and where each goes, over the review flag read once
// per answer; no rows before the answer; a missing value; and the values following a credited
// order, once per order, only the latest answer applied.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WalletHomeFixture.h"
#include "api/NotificationNames.h"
#include "foundation/NotificationCenter.h"
#include "support/ListDriver.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"
#include "wallet/MyPurseTableViewCell.h"

namespace {

using qvtest::FixtureServer;
using qvtest::ListDriver;
using wallet::MyPurseTableViewCell;
using wallet::MyPurseViewController;
using namespace wallethometest;

class MyPurseTest : public WalletHomeTest {
protected:
    std::vector<std::string> rowTexts(const std::shared_ptr<MyPurseViewController>& screen) {
        settle();
        return ListDriver::visibleTexts(screen->tableView());
    }
    // Taps the row of section `section`; what was opened.
    std::string tapRow(const std::shared_ptr<MyPurseViewController>& screen, long section) {
        clearOpened();
        auto cell = screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section));
        if (!cell || !qvtest::TouchDriver::tap(cell)) return "(no row)";
        settle();
        const auto shown = top();
        std::string made = opened().empty() ? shown->className() : opened().front();
        navigation()->popToViewController(screen.get(), false);
        settle();
        return made;
    }
    static void postCredited() {
        foundation::NotificationCenter::defaultCenter().post(shell::kIapOrderCreditedNotification);
    }
};

// The review flag is read once, when the answer is applied: rows, values and taps follow that
// reading, also when the flag turns between the answer and the tap.
TEST_F(MyPurseTest, RowsAndTapsFollowTheReviewFlagAsReadWithTheAnswer) {
    struct Row {
        bool inReview;
        std::vector<std::string> texts;
        std::vector<std::string> taps;
    };
    const std::vector<Row> rows = {
        {false, {"Q码\n1280", "现金账户\n36.5", "我的礼物\n18"},
         {"QVQMoneyViewController 1280", "QVCashAccountViewController", "MyGiftViewController"}},
        {true, {"Q码\n1280", "我的礼物\n18"}, {"QVQMoneyViewController 1280", "MyGiftViewController"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.inReview ? "in review" : "not in review");
        shell::QVAPPSingleton::instance().setIsInReview(row.inReview);
        auto screen = openOnRoot(MyPurseViewController::make(), 1);
        EXPECT_EQ(screen->navigationItem()->title(), "我的钱包");
        EXPECT_EQ(rowTexts(screen), row.texts);
        // The flag turns after the answer: nothing the user sees or taps follows it.
        shell::QVAPPSingleton::instance().setIsInReview(!row.inReview);
        screen->tableView()->reloadData();
        EXPECT_EQ(rowTexts(screen), row.texts);
        std::vector<std::string> taps;
        for (long section = 0; section < static_cast<long>(row.texts.size()); ++section) {
            taps.push_back(tapRow(screen, section));
        }
        EXPECT_EQ(taps, row.taps);
        screen.reset();
        releaseScreens();
    }
}

TEST_F(MyPurseTest, NoRowsBeforeTheAnswerAndAMissingValueShowsTheTitleAlone) {
    server.replyOnce(api(kSummaryPath), stalled(ok(R"({"quenvoxAmt":"1280","cashAmt":""})")));
    show(shell::BaseViewController::make());
    auto screen = push(MyPurseViewController::make());
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_EQ(waitingText(screen), "加载中");
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_EQ(rowTexts(screen), (std::vector<std::string>{"Q码\n1280", "现金账户\n", "我的礼物\n"}));
    const auto cell = std::dynamic_pointer_cast<MyPurseTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->iconImageView()->image()->name(), "giftIcon");
    EXPECT_EQ(screen->tableView()->rectForHeaderInSection(1).size.height, MyPurseViewController::kSectionHeaderHeight);
}

TEST_F(MyPurseTest, TheTextStylesTheTitleAndAValueThatIsThere) {
    const auto text = MyPurseTableViewCell::getAttributedTextWithTitle("Q码", "1280");
    EXPECT_EQ(text.string(), "Q码\n1280");
    EXPECT_EQ(text.attributesAt(0).font, ui::Font::systemFont(13));
    EXPECT_EQ(text.attributesAt(0).color, ui::Color::black());
    EXPECT_EQ(text.attributesAt(3).font, ui::Font::systemFont(15));
    EXPECT_EQ(text.attributesAt(3).color, shell::BaseViewController::themeColor());
    EXPECT_EQ(text.attributesAt(2).lineSpacing, 10) << "the whole text";
    const auto alone = MyPurseTableViewCell::getAttributedTextWithTitle("我的礼物", "");
    EXPECT_EQ(alone.string(), "我的礼物\n");
    for (const auto& run : alone.runs()) EXPECT_NE(run.attributes.color, shell::BaseViewController::themeColor());
}

TEST_F(MyPurseTest, AFailedLoadToastsAndLeavesNoRows) {
    for (const auto& reply : {refused("钱包查询失败"), FixtureServer::Reply::json("down", 500)}) {
        server.replyOnce(api(kSummaryPath), reply);
        auto screen = openOnRoot(MyPurseViewController::make(), 1);
        EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
        EXPECT_EQ(toasts(screen).size(), 1u);
        EXPECT_EQ(waitingText(screen), "");
        screen.reset();
        releaseScreens();
    }
}

// A credited order asks once more, without overlay; the answer replaces the values, and an
// older answer arriving after it changes nothing (also not what the prepaid account is opened
// with).
TEST_F(MyPurseTest, ACreditedOrderRefetchesOnceAndOnlyTheLatestAnswerApplies) {
    auto screen = openOnRoot(MyPurseViewController::make(), 1);
    server.replyOnce(api(kSummaryPath), ok(R"({"quenvoxAmt":"1880","cashAmt":"36.5","giftCount":"18"})"));
    postCredited();
    EXPECT_EQ(waitingText(screen), "");
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(requestsTo(kSummaryPath).size(), 2u);
    EXPECT_EQ(rowTexts(screen).front(), "Q码\n1880");

    // Two more credits: the first answer is held and comes last.
    server.replyOnce(api(kSummaryPath), ok(R"({"quenvoxAmt":"1900"})"));
    server.replyOnce(api(kSummaryPath), ok(R"({"quenvoxAmt":"2500","cashAmt":"36.5","giftCount":"18"})"));
    holdReplies(kSummaryPath, 1);
    postCredited();
    ASSERT_TRUE(awaitHeld(kSummaryPath, 1));
    postCredited();
    ASSERT_TRUE(awaitReplies(4));
    EXPECT_EQ(rowTexts(screen).front(), "Q码\n2500");
    ASSERT_TRUE(releaseInOrder({held(kSummaryPath, 1)}));
    EXPECT_EQ(rowTexts(screen), (std::vector<std::string>{"Q码\n2500", "现金账户\n36.5", "我的礼物\n18"}));
    EXPECT_EQ(tapRow(screen, 0), "QVQMoneyViewController 2500");

    // Covered by another screen, it still follows; gone, nothing asks.
    push(shell::BaseViewController::make());
    postCredited();
    ASSERT_TRUE(awaitReplies(5));
    screen.reset();
    releaseScreens();
    postCredited();
    runUntilIdle();
    EXPECT_EQ(requestsTo(kSummaryPath).size(), 5u);
}

}  // namespace

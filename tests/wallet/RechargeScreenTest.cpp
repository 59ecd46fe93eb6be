// The recharge screen driven as a user drives it: its rows in price order, its header and the
// summary, buying from a row with every outcome, a second tap, the screen gone mid-purchase,
// the screen and the room's pop-up alive together; its picture and view tree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WalletFixture.h"
#include "foundation/Log.h"
#include "store/Price.h"
#include "support/ListDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/RechargeAlertView.h"
#include "wallet/RechargeQMoneyViewController.h"
#include "wallet/RechargeView.h"

namespace {

using store::StoreTestControls;
using wallet::QVQMoneyTableViewCell;
using wallet::RechargeQMoneyViewController;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

store::Product storeProduct(const std::string& id, const std::string& price) {
    store::Product p;
    p.productIdentifier = id;
    p.localizedTitle = id.substr(4) + "Q码Quenvox值";
    p.price = *store::Price::parse(price);
    p.priceLocale = "zh_CN@currency=CNY";
    return p;
}

class RechargeScreenTest : public wallettest::WalletTest {
protected:
    // The screen shown, the store's products and the summary answered.
    std::shared_ptr<RechargeQMoneyViewController> open(std::optional<std::string> money = std::nullopt) {
        auto screen = show(RechargeQMoneyViewController::initWithMoney(std::move(money)));
        EXPECT_TRUE(awaitReplies(server.requestCount()));
        settle();
        return screen;
    }
    static std::string headerAmount(const RechargeQMoneyViewController& screen) {
        return screen.header()->moneyLabel()->text();
    }
    std::vector<std::shared_ptr<QVQMoneyTableViewCell>> shownRows(const RechargeQMoneyViewController& screen) {
        return qvtest::ListDriver::visibleCellsAs<QVQMoneyTableViewCell>(screen.table());
    }
    // The buy button of the row of a product.
    std::shared_ptr<ui::Button> buyButton(const RechargeQMoneyViewController& screen, std::size_t row) {
        const auto shown = shownRows(screen);
        return row < shown.size() ? shown[row]->rightButton() : nullptr;
    }
    std::vector<std::string> toasts(RechargeQMoneyViewController& screen) {
        return WidgetFinder::toastTexts(screen.view());
    }
};

TEST_F(RechargeScreenTest, RowsComeInPriceOrderWithTiesInTheStoresOrder) {
    // The store answers out of order; "QVP_980" costs as much as "QVP_600" and comes first.
    store::ProductCatalogue::shared().setProducts({storeProduct("QVP_6480", "648"), storeProduct("QVP_980", "60"),
                                                   storeProduct("QVP_61", "6"), storeProduct("QVP_600", "60"),
                                                   storeProduct("QVP_1680", "168")});
    auto screen = open();
    EXPECT_EQ(screen->navigationItem()->title(), std::string("Q码"));
    std::vector<std::string> order;
    for (const auto& p : screen->products()) order.push_back(p.productIdentifier);
    EXPECT_EQ(order, (std::vector<std::string>{"QVP_61", "QVP_980", "QVP_600", "QVP_1680", "QVP_6480"}));
    EXPECT_EQ(qvtest::ListDriver::visibleTexts(screen->table()),
              (std::vector<std::string>{"6 ¥6", "60  赠送10Q码 ¥60", "60 ¥60", "168  赠送20Q码 ¥168", "648  赠送100Q码 ¥648"}));
    EXPECT_EQ(screen->table()->rowHeight(), RechargeQMoneyViewController::kRowHeight);
    EXPECT_EQ(screen->table()->tableHeaderView(), screen->header());
    EXPECT_EQ(screen->header()->frame().size, (ui::Size{ui::Screen::main().size().width, 120}));
    EXPECT_FALSE(screen->header()->bottomButton());
}

// The header: the money text it was opened with (none from the Mine tab) until the summary
// answers, then the summary's balance; a refused or failed summary leaves what it shows.
TEST_F(RechargeScreenTest, TheHeaderShowsItsMoneyUntilTheSummaryAnswersAndKeepsItThroughARefusal) {
    struct Row {
        const char* name;
        std::optional<std::string> money;
        qvtest::FixtureServer::Reply summary;
        std::string after;
    };
    const std::vector<Row> rows = {
        {"from the Mine tab", std::nullopt, ok(R"({"quenvoxAmt":"1280"})"), "1280"},
        {"from the account", "99", ok(R"({"quenvoxAmt":"1280"})"), "1280"},
        {"refused", "99", refused("查询失败"), "99"},
        {"failed", "99", qvtest::FixtureServer::Reply{.status = 500}, "99"},
        {"accepted without a summary", "99", ok(), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto held = row.summary;
        held.delaySeconds = kWait;
        server.replyOnce(api("/confined/getMyWalletInfo"), held);
        const auto asked = requestsTo("/confined/getMyWalletInfo").size();
        auto screen = show(RechargeQMoneyViewController::initWithMoney(row.money));
        ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getMyWalletInfo"), asked + 1, kWait));
        runUntilIdle();
        EXPECT_EQ(screen->header()->titleLabel()->text(), "当前可用Q码:");
        EXPECT_EQ(headerAmount(*screen), row.money.value_or(""));
        server.releaseHeldReplies();
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        EXPECT_EQ(headerAmount(*screen), row.after);
        screen.reset();
        releaseScreens();
    }
}

// The first load's summary and the refetch after a credited order cross: in either order of
// their answers the header ends on the refetch's balance, never on the older one.
TEST_F(RechargeScreenTest, TheHeaderEndsOnTheLatestSummaryWhicheverAnswerComesLast) {
    for (const bool loadLast : {true, false}) {
        SCOPED_TRACE(loadLast ? "the first load answers last" : "in order");
        std::shared_ptr<RechargeQMoneyViewController> screen;
        ASSERT_NO_FATAL_FAILURE(crossSummaries(loadLast, [&] { screen = show(RechargeQMoneyViewController::make()); }));
        EXPECT_EQ(headerAmount(*screen), "1880");
        screen.reset();
        releaseScreens();
    }
}

TEST_F(RechargeScreenTest, TheWaitEndsWithTheProductRequestAlsoWhenItBringsNothing) {
    struct Row {
        const char* name;
        bool fails;
        std::vector<std::string> toasts;
    };
    for (const Row& row : {Row{"no product", false, {}}, Row{"the request fails", true, {"请求内购商品失败"}}}) {
        SCOPED_TRACE(row.name);
        store::ProductCatalogue::shared().setProducts({});
        if (row.fails) {
            store::ProductCatalogue::shared().setRequestFailure(store::StoreError::make(store::StoreErrorCode::RequestFailed));
        }
        store::ProductCatalogue::shared().setResponseDelay(1);
        clearLog();
        auto screen = show(RechargeQMoneyViewController::make());
        EXPECT_EQ(waitingText(screen), "加载中");
        advance(1.5);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        EXPECT_EQ(waitingText(screen), "");
        EXPECT_EQ(screen->table()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(toasts(*screen), row.toasts);
        EXPECT_EQ(logged("请求商品失败"), row.fails);
        EXPECT_EQ(logged("反馈信息结束调用"), !row.fails);
        store::ProductCatalogue::shared().reset();
        screen.reset();
        releaseScreens();
    }
}

// Buying from a row, one outcome after another on the same screen: the overlay from the begin
// to the outcome, the outcome's toast, and the header fetched again for an accepted order.
TEST_F(RechargeScreenTest, ARowBuysItsProductAndTheOutcomeEndsTheWait) {
    struct Row {
        const char* name;
        std::function<void(const std::string& id)> decide;
        qvtest::FixtureServer::Reply upload;
        std::vector<std::string> toasts;
        std::string header;
    };
    const auto confirm = [](const std::string& id) { ASSERT_TRUE(StoreTestControls::confirm(id)); };
    const std::vector<Row> rows = {
        {"accepted", confirm, ok(), {"购买成功"}, "1300"},
        // The money is taken whatever the server says: the order goes up again later.
        {"refused", confirm, refused("订单重复"), {"支付成功，到账可能稍有延迟"}, "1280"},
        {"cancelled", [](const std::string& id) { ASSERT_TRUE(StoreTestControls::cancel(id)); }, ok(), {"购买失败"},
         "1280"},
        {"deferred", [](const std::string& id) { ASSERT_TRUE(StoreTestControls::askToBuy(id)); }, ok(), {}, "1280"},
        {"the session ended", confirm, qvtest::FixtureServer::Reply::json("{}", 401), {"支付成功，到账可能稍有延迟"},
         "1280"},
    };
    auto screen = open();
    ASSERT_EQ(shownRows(*screen).size(), 5u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.reply(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt":"1280"})"));
        server.reply(api("/confined/iapOrderInfo"), row.upload);
        auto button = buyButton(*screen, 1);
        ASSERT_TRUE(button);
        ASSERT_TRUE(TouchDriver::tap(button));
        runUntilIdle();
        EXPECT_EQ(waitingText(screen), "加载中");
        // A second tap (the overlay takes it) and a second buy of the row's product add nothing.
        TouchDriver::tap(button);
        screen->buyProduct(screen->products()[1]);
        runUntilIdle();
        const auto waiting = waitingPayments();
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(StoreTestControls::unfinished().back().payment.productIdentifier, "QVP_600");
        server.reply(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt":"1300"})"));
        row.decide(waiting.front());
        ASSERT_TRUE(awaitFlow());
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        EXPECT_EQ(waitingText(screen), "");
        EXPECT_EQ(toasts(*screen), row.toasts);
        EXPECT_EQ(headerAmount(*screen), row.header);
        advance(3);  // the toast goes
        // Back to a known balance and a signed-in user for the next row.
        signIn(wallettest::kUserId);
        server.reply(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt":"1280"})"));
        screen->getInitDate();
        ASSERT_TRUE(awaitReplies(server.requestCount()));
    }
}

// Left before the outcome, the screen is released; the outcome comes and changes nothing, and
// the purchase still goes through.
TEST_F(RechargeScreenTest, AScreenLeftMidPurchaseIsReleasedAndThePurchaseStillGoesThrough) {
    auto root = show(shell::BaseViewController::make());
    auto screen = push(RechargeQMoneyViewController::make());
    ASSERT_TRUE(awaitReplies(1));
    settle();
    std::weak_ptr<RechargeQMoneyViewController> weak = screen;
    ASSERT_TRUE(TouchDriver::tap(buyButton(*screen, 0)));
    runUntilIdle();
    screen.reset();
    navigation()->popViewController(true);
    settle();
    runUntilIdle();
    EXPECT_TRUE(weak.expired());
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(uploads(), 1u);
    EXPECT_EQ(unfinished(), 0u);
    EXPECT_TRUE(WidgetFinder::toastTexts(root->view()).empty());
}

// The recharge screen and the room's pop-up at once: the pop-up's purchase is checked and
// uploaded once, only the pop-up hears its outcome, and both balances are fetched once more.
TEST_F(RechargeScreenTest, WithTheScreenAndThePopUpAliveOnlyTheBuyerReportsAndBothBalancesFollow) {
    auto screen = open();
    const double bottom = screen->view()->bounds().height();
    auto popUp = wallet::RechargeAlertView::initWithFrame({0, bottom - 170, ui::Screen::main().size().width, 170});
    std::vector<std::string> blocks;
    popUp->beginBuy([&] { blocks.push_back("begin"); }, [&] { blocks.push_back("success"); },
                    [&] { blocks.push_back("failure"); });
    screen->view()->addSubview(popUp);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    ASSERT_EQ(popUp->tiles().size(), 5u);
    const auto asked = walletRequests();
    server.reply(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt":"1341"})"));
    ASSERT_TRUE(TouchDriver::tap(popUp->tiles()[0]));
    ASSERT_TRUE(TouchDriver::tap(popUp->rechargeButton()));
    runUntilIdle();
    EXPECT_EQ(waitingText(screen), "") << "the screen did not buy";
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(blocks, (std::vector<std::string>{"begin", "success"}));
    EXPECT_EQ(checks(), 1);
    EXPECT_EQ(uploads(), 1u);
    EXPECT_TRUE(toasts(*screen).empty());
    EXPECT_EQ(walletRequests(), asked + 2);
    EXPECT_EQ(headerAmount(*screen), "1341");
    EXPECT_EQ(popUp->currentGoldLabel()->text(), "1341");
    popUp->removeFromSuperview();
}

TEST_F(RechargeScreenTest, RechargeVisitsLeaveNothingBehind) {
    show(shell::BaseViewController::make());
    auto visit = [this] {
        const auto before = server.requestCount();
        auto screen = push(RechargeQMoneyViewController::make());
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
        ASSERT_TRUE(TouchDriver::tap(buyButton(*screen, 0)));
        runUntilIdle();
        confirmPurchase();
        ASSERT_TRUE(awaitFlow());
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        screen.reset();
        navigation()->popViewController(true);
        settle();
        advance(2.5);  // the toast goes
    };
    expectVisitsLeaveNothingBehind(visit);
}

TEST_F(RechargeScreenTest, TheRechargeScreenAsSeen) {
    auto screen = open();
    ASSERT_EQ(shownRows(*screen).size(), 5u);
    expectSeen("wallet/recharge_screen", navigation()->view(),
               {.picture = "wallet_recharge_screen", .drawnIn = {screen->header()->moneyLabel(), buyButton(*screen, 4)}});
}

}  // namespace

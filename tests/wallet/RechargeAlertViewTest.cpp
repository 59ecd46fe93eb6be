// The room's recharge pop-up on its own: its tiles, the selection, the recharge button, the
// owner's blocks for every end of a purchase and the balance label.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WalletFixture.h"
#include "api/NotificationNames.h"
#include "foundation/NotificationCenter.h"
#include "shell/BaseViewController.h"
#include "store/Price.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/ToastView.h"
#include "wallet/RechargeAlertView.h"
#include "wallet/RechargeView.h"

namespace {

using store::StoreTestControls;
using wallet::RechargeAlertView;
using wallet::RechargeView;
using qvtest::TouchDriver;

// Opens the pop-up the way a room would, and records which owner blocks fire and in what order.
class RechargeAlertViewTest : public wallettest::WalletTest {
protected:
    // The pop-up at the bottom of a plain screen, its products and balance answered; its blocks
    // recorded into blocks.
    std::shared_ptr<RechargeAlertView> open() {
        // A plain base screen is shown first so the pop-up has a real parent view to attach to.
        auto root = show(shell::BaseViewController::make());
        const double w = ui::Screen::main().size().width;
        // The initial frame gives the 170-point height; the origin is set afterwards with
        // setFrame.
        auto popUp = RechargeAlertView::initWithFrame({0, 0, w, 170});
        // The three blocks only append names to blocks, so a test compares the exact sequence,
        // such as begin then success.
        popUp->beginBuy([this] { blocks.push_back("begin"); }, [this] { blocks.push_back("success"); },
                        [this] { blocks.push_back("failure"); });
        // Placed at the bottom: for a parent 800 points tall the pop-up's y would be 630.
        popUp->setFrame({0, root->view()->bounds().height() - 170, w, 170});
        root->view()->addSubview(popUp);
        // Waits for the product and balance requests started on attachment, then lets the UI
        // settle before any assertion.
        EXPECT_TRUE(awaitReplies(server.requestCount()));
        settle();
        return popUp;
    }
    // Reduces a tile to "-" when it has no border, "red" when the border is red, and "other" for
    // any other colour.
    static std::string border(const ui::View& tile) {
        const auto* layer = tile.layer().get();
        if (layer->borderWidth() == 0) return "-";
        return layer->borderColor() == ui::Color::red() ? "red" : "other";
    }
    static std::vector<std::string> borders(const RechargeAlertView& popUp) {
        std::vector<std::string> out;
        for (const auto& tile : popUp.tiles()) out.push_back(border(*tile));
        return out;
    }
    // The tile's product bought through the pop-up's button, the payment waiting.
    std::string buyTile(const RechargeAlertView& popUp, std::size_t index) {
        EXPECT_TRUE(TouchDriver::tap(popUp.tiles()[index]));
        EXPECT_TRUE(TouchDriver::tap(popUp.rechargeButton()));
        runUntilIdle();
        const auto waiting = waitingPayments();
        // The newest waiting payment's id, or an empty string when no payment was queued.
        return waiting.empty() ? std::string() : waiting.back();
    }

    // Names of the owner blocks in firing order; shared across the rows of a test unless cleared.
    std::vector<std::string> blocks;
};

// The catalogue order is deliberately scrambled, so tiles laid out by ascending price prove the
// pop-up sorts them itself.
TEST_F(RechargeAlertViewTest, TilesShowTheProductsInPriceOrderFiveAcrossTheStrip) {
    // The store answers in its own order.
    auto products = store::ProductCatalogue::shared().products();
    // Reversing and then swapping the second and fourth entries leaves neither ascending nor
    // descending price order.
    std::reverse(products.begin(), products.end());
    std::swap(products[1], products[3]);
    store::ProductCatalogue::shared().setProducts(products);
    auto popUp = open();
    const auto tiles = popUp->tiles();
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_FALSE(popUp->waitLabel());
    const double w = ui::Screen::main().size().width;
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        // Five equal columns: tile i starts at i·w/5. On a 375-point screen that gives 75-point
        // tiles at x 0, 75, 150, 225 and 300, each at y 45 and 80 tall.
        EXPECT_EQ(tiles[i]->frame(), (ui::Rect{static_cast<double>(i) * w / 5, 45, w / 5, 80}));
        // Each tile draws a 0.5-wide divider on its right, except the last tile, whose divider
        // width is 0.
        EXPECT_EQ(tiles[i]->lineViewWidth()->constant(), i + 1 == tiles.size() ? 0 : 0.5);
        shown.push_back(tiles[i]->QValueLabel()->text() + " " + tiles[i]->priceLabel()->text() + " " +
                        (tiles[i]->donativeLabel()->isHidden() ? "-" : tiles[i]->donativeLabel()->text()));
    }
    // Tiles read in price order; only the 980, 1680 and 6480 products show a bonus line.
    EXPECT_EQ(shown, (std::vector<std::string>{"60Q码 ¥6 -", "600Q码 ¥60 -", "980Q码 ¥98 赠送10Q码",
                                               "1680Q码 ¥168 赠送20Q码", "6480Q码 ¥648 赠送100Q码"}));
    EXPECT_EQ(popUp->currentGoldLabel()->text(), wallettest::kBalance);
    EXPECT_EQ(popUp->backgroundColor(), ui::Color::white(0, 0.4));
}

// The amount is the part of the title before the first "Quenvox值", or the whole title if that text
// is absent. The price gets a ¥ prefix, and the bonus depends only on the product id.
TEST_F(RechargeAlertViewTest, ATileShowsTheAmountPartOfItsTitleItsPriceAndItsBonus) {
    struct Row {
        const char* id;
        const char* title;
        const char* price;
        std::string shows;
    };
    const std::vector<Row> rows = {
        {"QVP_61", "61Q码Quenvox值", "6", "61Q码 ¥6 -"},
        {"QVP_980", "980Q码Quenvox值", "98", "980Q码 ¥98 赠送10Q码"},
        {"QVP_1680", "1680Q码Quenvox值", "168", "1680Q码 ¥168 赠送20Q码"},
        {"QVP_6480", "6480Q码Quenvox值", "648", "6480Q码 ¥648 赠送100Q码"},
        {"QVP_600", "六百Q码", "60.5", "六百Q码 ¥60.5 -"},
        {"QVP_61", "Quenvox值61", "0.99", " ¥0.99 -"},
        {"QVP_61", "61Quenvox值Quenvox值", "6", "61 ¥6 -"},
    };
    // One tile instance is reused for every row, so each setProduct call must also hide or
    // overwrite the previous row's bonus.
    auto tile = RechargeView::load();
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->donativeLabel()->isHidden());
    EXPECT_EQ(tile->priceLabel()->layer()->cornerRadius(), RechargeView::kPriceCornerRadius);
    EXPECT_EQ(tile->priceLabel()->layer()->borderWidth(), 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        store::Product product;
        product.productIdentifier = row.id;
        product.localizedTitle = row.title;
        // The price is parsed from text so values like 60.5 and 0.99 reach the tile unchanged.
        product.price = *store::Price::parse(row.price);
        tile->setProduct(product);
        EXPECT_EQ(tile->QValueLabel()->text() + " " + tile->priceLabel()->text() + " " +
                      (tile->donativeLabel()->isHidden() ? "-" : tile->donativeLabel()->text()),
                  row.shows);
    }
}

// The selection is shown only as a red border, and at most one tile has it.
TEST_F(RechargeAlertViewTest, TheRedBorderMovesToTheTappedTileAndStaysAfterAPurchase) {
    auto popUp = open();
    EXPECT_EQ(borders(*popUp), (std::vector<std::string>{"-", "-", "-", "-", "-"}));
    ASSERT_TRUE(TouchDriver::tap(popUp->tiles()[1]));
    EXPECT_EQ(borders(*popUp), (std::vector<std::string>{"-", "red", "-", "-", "-"}));
    ASSERT_TRUE(TouchDriver::tap(popUp->tiles()[3]));
    EXPECT_EQ(borders(*popUp), (std::vector<std::string>{"-", "-", "-", "red", "-"}));
    // The tapped tile becomes the pop-up's current selection, and that is the product the button
    // buys.
    EXPECT_EQ(popUp->currentRechargeView(), popUp->tiles()[3]);
    const auto id = buyTile(*popUp, 3);
    ASSERT_TRUE(StoreTestControls::confirm(id));
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(borders(*popUp), (std::vector<std::string>{"-", "-", "-", "red", "-"}));
    // Exactly one order upload follows the confirmed payment.
    EXPECT_EQ(requestsTo("/confined/iapOrderInfo").size(), 1u);
}

// No answer with a product: the wait text stays and the button only asks for a tile.
TEST_F(RechargeAlertViewTest, WithoutProductsTheWaitTextStaysAndTheButtonAsksForATile) {
    // Runs twice: once with the store answering with no products, and once with the product
    // request failing.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the request fails" : "no product");
        store::ProductCatalogue::shared().setProducts({});
        if (fails) {
            // Simulates the store's product request failing, as opposed to returning an empty
            // product list.
            store::ProductCatalogue::shared().setRequestFailure(store::StoreError::make(store::StoreErrorCode::RequestFailed));
        }
        auto popUp = open();
        ASSERT_TRUE(popUp->waitLabel());
        EXPECT_EQ(popUp->waitLabel()->text(), RechargeAlertView::kWaitText);
        // The wait text is centred vertically: 85 is half of the 170-point height.
        EXPECT_EQ(popUp->waitLabel()->center().y, 85);
        EXPECT_TRUE(popUp->tiles().empty());
        ASSERT_TRUE(TouchDriver::tap(popUp->rechargeButton()));
        const auto toasts = qvtest::WidgetFinder::toasts(popUp);
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0]->text(), RechargeAlertView::kNoTileText);
        EXPECT_EQ(toasts[0]->duration(), ui::ToastView::kDefaultDuration);
        EXPECT_EQ(toasts[0]->position(), ui::ToastView::Position::Bottom);
        // Tapping the button without a tile queues no payment and fires no owner block.
        EXPECT_TRUE(waitingPayments().empty());
        EXPECT_TRUE(blocks.empty());
        // Moves the clock past the toast before cleanup, so nothing carries over into the next
        // round.
        advance(3.5);
        // Restores the shared catalogue and its failure setting, which would otherwise leak into
        // the next round and into later tests.
        store::ProductCatalogue::shared().reset();
        popUp->removeFromSuperview();
        releaseScreens();
    }
}

// The owner's blocks for each way a purchase ends: one begin, then success for a payment that
// went through (its order accepted, or still going up) and failure for everything else; a
// restore is nobody's.
TEST_F(RechargeAlertViewTest, TheOwnersBlocksFollowEachPurchaseOnceBeginThenOneOutcome) {
    // Each row decides the waiting payment one way and lists the owner blocks expected for that
    // outcome.
    struct Row {
        const char* name;
        std::function<void(const std::string&)> decide;
        std::vector<std::string> blocks;
    };
    const std::vector<Row> rows = {
        {"accepted", [](const std::string& id) { ASSERT_TRUE(StoreTestControls::confirm(id)); },
         {"begin", "success"}},
        {"cancelled", [](const std::string& id) { ASSERT_TRUE(StoreTestControls::cancel(id)); },
         {"begin", "failure"}},
        {"deferred", [](const std::string& id) { ASSERT_TRUE(StoreTestControls::askToBuy(id)); },
         {"begin", "failure"}},
        {"a restore meanwhile",
         [](const std::string& id) {
             // A restore of another product arrives before the confirmation; it must not fire any
             // block of its own.
             StoreTestControls::restore("QVP_61");
             ASSERT_TRUE(StoreTestControls::confirm(id));
         },
         {"begin", "success"}},
        {"paid, the order not taken yet",
         [this](const std::string& id) {
             // The order upload is refused, yet the payment went through, so the owner still gets
             // success.
             server.replyOnce(api("/confined/iapOrderInfo"), refused("稍后再试"));
             ASSERT_TRUE(StoreTestControls::confirm(id));
         },
         {"begin", "success"}},
    };
    auto popUp = open();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The same pop-up serves every row, so blocks is reset to judge each purchase on its own.
        blocks.clear();
        const auto id = buyTile(*popUp, 0);
        ASSERT_FALSE(id.empty());
        // The purchasing update delivered again (as a store that repeats it would) begins nothing.
        flow()->paymentQueueUpdatedTransactions(store::PaymentQueue::defaultQueue(),
                                                {StoreTestControls::unfinished().back()});
        // More taps before the outcome add no payment.
        ASSERT_TRUE(TouchDriver::tap(popUp->rechargeButton()));
        // Choosing another tile while a payment waits must not start a second purchase.
        ASSERT_TRUE(TouchDriver::tap(popUp->tiles()[2]));
        ASSERT_TRUE(TouchDriver::tap(popUp->rechargeButton()));
        runUntilIdle();
        // Despite the repeated update and the extra taps, exactly one payment is waiting.
        EXPECT_EQ(waitingPayments().size(), 1u);
        row.decide(id);
        ASSERT_TRUE(awaitFlow());
        // One begin, then exactly one outcome block per purchase.
        EXPECT_EQ(blocks, row.blocks);
    }
}

// Every accepted order, whoever bought it, fetches the balance again; a refusal leaves the text.
TEST_F(RechargeAlertViewTest, TheBalanceFollowsAcceptedOrdersAndKeepsItsTextThroughARefusal) {
    auto popUp = open();
    EXPECT_EQ(popUp->currentGoldLabel()->text(), wallettest::kBalance);
    // Baseline count of wallet-info requests, so the refetches can be counted relative to it.
    const auto asked = walletRequests();
    server.replyOnce(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt":"1341"})"));
    // Posted with an id the pop-up never started, showing it refetches for anyone's credited
    // order.
    foundation::NotificationCenter::defaultCenter().post(shell::kIapOrderCreditedNotification,
                                                         std::make_shared<std::string>("elsewhere"));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(walletRequests(), asked + 1);
    EXPECT_EQ(popUp->currentGoldLabel()->text(), "1341");
    // This time the balance refetch is refused.
    server.replyOnce(api("/confined/getMyWalletInfo"), refused("查询失败"));
    foundation::NotificationCenter::defaultCenter().post(shell::kIapOrderCreditedNotification,
                                                         std::make_shared<std::string>("elsewhere"));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(walletRequests(), asked + 2);
    // The refetch was still sent, but its refusal leaves the previous balance text in place.
    EXPECT_EQ(popUp->currentGoldLabel()->text(), "1341");
}

// The pop-up's first balance and the refetch after a credited order cross: in either order of
// their answers the label ends on the refetch's balance, never on the older one.
TEST_F(RechargeAlertViewTest, TheBalanceEndsOnTheLatestSummaryWhicheverAnswerComesLast) {
    // Runs once with the initial balance load answering after the refetch, and once with the
    // answers in order.
    for (const bool loadLast : {true, false}) {
        SCOPED_TRACE(loadLast ? "the first load answers last" : "in order");
        std::shared_ptr<RechargeAlertView> popUp;
        ASSERT_NO_FATAL_FAILURE(crossSummaries(loadLast, [&] {
            popUp = open();
            // Until either summary answers, the balance label is empty.
            EXPECT_EQ(popUp->currentGoldLabel()->text(), "");
        }));
        // In both orders the label ends on the refetch's 1880, never on the older first-load
        // value.
        EXPECT_EQ(popUp->currentGoldLabel()->text(), "1880");
        popUp->removeFromSuperview();
        popUp.reset();
        // Releases the screen so the next round opens a fresh pop-up.
        releaseScreens();
    }
}

}  // namespace

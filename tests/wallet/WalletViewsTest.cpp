// The pieces the wallet's screens share: the wallet row cell through every configuration, the
// attributed texts, the balance header and the wallet summary's view model.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WalletFixture.h"
#include "api/ServerAddress.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "shell/BaseViewController.h"
#include "support/ServerError.h"
#include "support/TouchDriver.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutRegistry.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/MyPurseViewModel.h"
#include "webimage/FakeImageFetcher.h"
#include "net/JsonResponseSerializer.h"

namespace {

using wallet::QVQMoneyTableViewCell;

// Tests the view pieces the wallet's screens share. These are QVQMoneyTableViewCell reused across
// every configuration, the cell's late gift pictures and its product button, the runs of getQMoney
// and getDrawMoney, MoneyHeaderView with and without its button, and MyPurseViewModel's summary
// requests. shows() flattens a cell into one pipe-separated line and describe() does the same for
// attributed-string runs, so a whole state compares as one string. Cells come from LayoutRegistry
// and are sized by layOut() as a table would size a row. The summary tests script the fake server
// with replyOnce, held replies and request counts.
class WalletViewsTest : public wallettest::WalletTest {
protected:
    static std::shared_ptr<QVQMoneyTableViewCell> loadCell() {
        return ui::LayoutRegistry::shared().load<QVQMoneyTableViewCell>(QVQMoneyTableViewCell::kLayoutName);
    }

    // The cell as a table lays it out: its row's size, its constraints solved.
    static void layOut(QVQMoneyTableViewCell& cell) {
        // The cell's own pass comes first; marking the content view as needing layout forces its
        // pass too, so constraints changed by the last configuration are solved.
        cell.setFrame({0, 0, 375, QVQMoneyTableViewCell::kHeight});
        cell.layoutIfNeeded();
        cell.contentView()->setNeedsLayout();
        cell.contentView()->layoutIfNeeded();
    }

    // What a row shows, as one line: left distance, icon, the three texts, the button.
    static std::string shows(QVQMoneyTableViewCell& cell) {
        auto text = [](const std::shared_ptr<ui::Label>& label) {
            // A null or hidden label reads as hidden, and attributed text is marked with a
            // trailing * to tell it from plain text.
            if (!label || label->isHidden()) return std::string("hidden");
            return label->attributedText() ? "\"" + label->attributedText()->string() + "\"*"
                                           : "\"" + label->text() + "\"";
        };
        const auto& icon = *cell.iconImageView();
        // The icon reads as hidden, as its image name, or as none when it has no image; ringed and
        // round mean a border width or corner radius above zero.
        std::string iconText = icon.isHidden() ? "hidden" : icon.image() ? icon.image()->name() : "none";
        if (icon.layer()->borderWidth() > 0) iconText += " ringed";
        if (icon.layer()->cornerRadius() > 0) iconText += " round";
        const auto& button = *cell.rightButton();
        // A button with no title reads as an empty string, and ringed is only added to a visible
        // button.
        std::string buttonText = button.isHidden() ? "hidden" : button.currentTitle().value_or("");
        if (!button.isHidden() && button.layer()->borderWidth() > 0) buttonText += " ringed";
        // The left distance constant is truncated to an int; the trailing block, record and
        // consume flags show which data the cell still holds.
        return std::to_string(static_cast<int>(cell.leftDistance()->constant())) + " | " + iconText + " | " +
               text(cell.leftLabel()) + " | " + text(cell.centerLabel()) + " | " + text(cell.rightLabel()) + " | " +
               buttonText + (cell.rechargeAction() ? " | block" : "") + (cell.record() ? " | record" : "") +
               (cell.consume() ? " | consume" : "");
    }

    static wallet::RechargeRecord rechargeRecord() {
        wallet::RechargeRecord r;
        r.date = "2026-01-02";
        // The amount 600 shows as 600.00 with the unit in the expected rows.
        r.amount = 600;
        return r;
    }
    static wallet::ConsumeRecord consumeRecord(std::int64_t typeId) {
        wallet::ConsumeRecord c;
        c.dateStr = "2026-01-03";
        c.amt = 12.5;
        // typeId picks the kind of spending: 0 shows the gift's picture and count, 1 and 2 show
        // fixed names, and 9 matches none of them and leaves the left text empty.
        c.typeId = typeId;
        c.giftUrl = "/images/gift-rose.png";
        c.giftCount = "3";
        return c;
    }
    static wallet::WithDrawRecord withdrawRecord() {
        wallet::WithDrawRecord w;
        w.date = "2026-01-04";
        w.amount = "88";
        return w;
    }
};

// One cell walks through every configuration, in orders a shared reuse identifier produces: each
// row shows only its own parts, whatever the row before it was.
TEST_F(WalletViewsTest, OneCellThroughEveryConfigurationKeepsNothingOfAnEarlierRow) {
    using Step = std::function<void(QVQMoneyTableViewCell&)>;
    struct Config {
        const char* name;
        Step apply;
        std::string shows;
    };
    // For example, the product with a bonus reads left distance 65, the attributed price-and-bonus
    // text, a ringed price button and a held block.
    const std::vector<Config> configs = {
        {"product with a bonus",
         [this](QVQMoneyTableViewCell& c) { c.setCellWithProduct(product("QVP_980"), [] {}); },
         "65 | Q码--充值 | \"98  赠送10Q码\"* | \"\" | hidden | ¥98 ringed | block"},
        {"product without one", [this](QVQMoneyTableViewCell& c) { c.setCellWithProduct(product("QVP_600"), [] {}); },
         "65 | Q码--充值 | \"60\" | \"\" | hidden | ¥60 ringed | block"},
        {"recharge record", [](QVQMoneyTableViewCell& c) { c.setRecord(rechargeRecord()); },
         "55 | Q码-钱包 | \"600.00Q码\"* | \"\" | \"2026-01-02\" | hidden | record"},
        {"gift spent", [](QVQMoneyTableViewCell& c) { c.setConsume(consumeRecord(0)); },
         "55 | defaultManIcon ringed round | \"X 3\" | \"12.50Q码\"* | \"2026-01-03\" | hidden | consume"},
        {"ticket spent", [](QVQMoneyTableViewCell& c) { c.setConsume(consumeRecord(1)); },
         "15 | none | \"门票\" | \"12.50Q码\"* | \"2026-01-03\" | hidden | consume"},
        {"reward spent", [](QVQMoneyTableViewCell& c) { c.setConsume(consumeRecord(2)); },
         "15 | none | \"点播奖励\" | \"12.50Q码\"* | \"2026-01-03\" | hidden | consume"},
        {"unknown spending", [](QVQMoneyTableViewCell& c) { c.setConsume(consumeRecord(9)); },
         "15 | none | \"\" | \"12.50Q码\"* | \"2026-01-03\" | hidden | consume"},
        {"withdrawal", [](QVQMoneyTableViewCell& c) { c.setCellWithDrawRecord(withdrawRecord()); },
         "15 | none | \"提现 ￥88\"* | \"\" | \"2026-01-04\" | hidden"},
        {"record without texts", [](QVQMoneyTableViewCell& c) { c.setRecord(wallet::RechargeRecord{}); },
         "55 | Q码-钱包 | \"0.00Q码\"* | \"\" | \"\" | hidden | record"},
    };
    // Every configuration after every other, on one cell.
    auto cell = loadCell();
    ASSERT_TRUE(cell);
    // The 9 by 9 pairs cover every order; each pair checks both states, so every configuration is
    // checked right after every other one.
    for (const auto& before : configs) {
        for (const auto& after : configs) {
            SCOPED_TRACE(std::string(before.name) + " then " + after.name);
            before.apply(*cell);
            layOut(*cell);
            EXPECT_EQ(shows(*cell), before.shows);
            after.apply(*cell);
            layOut(*cell);
            EXPECT_EQ(shows(*cell), after.shows);
        }
    }
}

// A gift picture still on its way when the cell shows another row never lands in that row.
TEST_F(WalletViewsTest, AGiftPictureArrivingAfterTheCellMovedOnStaysOut) {
    const auto path = foundation::Bundle::main().pathForResource("gift-rose", "png", "fixtures");
    ASSERT_TRUE(path);
    // The fetcher is scripted for the full URL on the server host that the cell's relative gift
    // path resolves to.
    const std::string url = "http://" + api::kServerHost() + "/images/gift-rose.png";
    images().script(url, {webimage::FakeImageFetcher::Behavior::Succeed, *foundation::FileUtil::readFile(*path), 1.0});
    auto cell = loadCell();
    ASSERT_TRUE(cell);
    layOut(*cell);
    cell->setConsume(consumeRecord(0));
    // The loader looks in its disk cache first (off the main loop), then asks the fetcher.
    ASSERT_TRUE(loop().runUntil([&] { return images().requests().size() == 1; }, kWait));
    // The row changes to a recharge record while the picture is still being fetched.
    cell->setRecord(rechargeRecord());
    // Moving the clock and idling lets the scripted picture arrive; the icon must still be the
    // record icon.
    advance(2);
    runUntilIdle();
    EXPECT_EQ(cell->iconImageView()->image()->name(), QVQMoneyTableViewCell::kRecordIcon);
    layOut(*cell);
    // A new frame must not bring the rounding back once the row is no longer a gift row.
    cell->iconImageView()->setFrame({0, 0, 40, 40});
    EXPECT_EQ(cell->iconImageView()->layer()->cornerRadius(), 0) << "no longer kept round";
    // Shown as a gift row again, the picture does arrive.
    cell->setConsume(consumeRecord(0));
    ASSERT_TRUE(loop().runUntil([&] { return images().requests().size() == 2; }, kWait));
    advance(2);
    ASSERT_TRUE(loop().runUntil(
        [&] { return cell->iconImageView()->image() && cell->iconImageView()->image()->name().empty(); }, kWait));
}

TEST_F(WalletViewsTest, AProductRowsButtonBuysThroughItsBlock) {
    auto root = show(shell::BaseViewController::make());
    auto cell = loadCell();
    ASSERT_TRUE(cell);
    cell->setFrame({0, 0, 375, QVQMoneyTableViewCell::kHeight});
    // The cell sits in a shown root so the touch driver can reach its button.
    root->view()->addSubview(cell);
    int bought = 0;
    cell->setCellWithProduct(product("QVP_61"), [&bought] { ++bought; });
    settle();
    ASSERT_TRUE(qvtest::TouchDriver::tap(cell->rightButton()));
    EXPECT_EQ(bought, 1);
    cell->setRecord(rechargeRecord());
    // Calling the handler directly on a record row leaves the count at 1, because setRecord
    // dropped the block.
    cell->rechargeButtonClikced();
    EXPECT_EQ(bought, 1) << "a record row has no block";
}

// Runs as "text | range colour size, ...": each part styled where it first occurs, UTF-16.
TEST_F(WalletViewsTest, TheAttributedTextsStyleTheFirstPlaceOfEachPart) {
    auto describe = [](const ui::AttributedString& text) {
        std::string out = text.string() + " |";
        const ui::Color theme = shell::BaseViewController::themeColor();
        for (const auto& run : text.runs()) {
            out += " " + std::to_string(run.range.location) + "+" + std::to_string(run.range.length);
            // A run's colour reads as theme, black or other, and its font as a truncated point
            // size; a run with neither attribute prints only its range, such as 2+2.
            if (run.attributes.color) out += *run.attributes.color == theme ? " theme" : *run.attributes.color == ui::Color::black() ? " black" : " other";
            if (run.attributes.font) out += " " + std::to_string(static_cast<int>(run.attributes.font->pointSize()));
        }
        return out;
    };
    struct Row {
        const char* name;
        ui::AttributedString text;
        std::string runs;
    };
    // For example, 12.50 becomes 12.50Q码: 0+5 is the amount in the theme colour at 15, 5+2 is the
    // unit in black. The emoji takes two UTF-16 units, so 😀1 is a 3-unit amount run. In 98 plus
    // bonus, 2+2 is the two unstyled blanks and the 6-unit bonus starts at 4.
    const std::vector<Row> rows = {
        {"an amount", QVQMoneyTableViewCell::getQMoney("12.50"), "12.50Q码 | 0+5 theme 15 5+2 black 15"},
        {"no amount: no colour for it", QVQMoneyTableViewCell::getQMoney(""), "Q码 | 0+2 black 15"},
        {"a unit inside the amount takes the unit's style first", QVQMoneyTableViewCell::getQMoney("Q码"),
         "Q码Q码 | 0+2 theme 15 2+2 15"},
        {"a character outside the BMP counts two", QVQMoneyTableViewCell::getQMoney("😀1"),
         "😀1Q码 | 0+3 theme 15 3+2 black 15"},
        {"price and bonus", QVQMoneyTableViewCell::getQMoney("98", "赠送10Q码"),
         "98  赠送10Q码 | 0+2 black 15 2+2 4+6 theme 13"},
        {"no bonus: two blanks, unstyled", QVQMoneyTableViewCell::getQMoney("60", ""), "60   | 0+2 black 15 2+2"},
        {"a bonus that repeats the price styles the price's place", QVQMoneyTableViewCell::getQMoney("10", "10"),
         "10  10 | 0+2 theme 13 2+4"},
        {"a withdrawal", QVQMoneyTableViewCell::getDrawMoney("88"), "提现 ￥88 | 0+3 3+3 theme"},
        {"a withdrawal without amount", QVQMoneyTableViewCell::getDrawMoney(""), "提现 ￥ | 0+3 3+1 theme"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(row.text), row.runs);
    }
}

TEST_F(WalletViewsTest, TheHeaderShowsItsTextsAndOnlyAHeaderWithAButtonCallsItsBlock) {
    auto root = shell::BaseViewController::make();
    show(root);
    int clicked = 0;
    // Both variants share one root and one click counter.
    for (const bool withButton : {false, true}) {
        SCOPED_TRACE(withButton ? "with a button" : "without");
        auto header = wallet::MoneyHeaderView::initWithButton(withButton);
        header->setFrame({0, 0, 375, 160});
        root->view()->addSubview(header);
        // The block is passed in both cases, even though only the variant with a button can call
        // it.
        header->setTitle("当前可用Q码:", "1280", "充值", [&clicked] { ++clicked; });
        settle();
        EXPECT_EQ(header->titleLabel()->text(), "当前可用Q码:");
        EXPECT_EQ(header->moneyLabel()->text(), "1280");
        EXPECT_TRUE(header->moneyButtonClicked()) << "kept either way";
        EXPECT_EQ(header->bottomButton() != nullptr, withButton);
        EXPECT_EQ(header->titleLabel()->frame().origin, (ui::Point{15, 20}));
        // 187.5 is the horizontal centre of the 375-wide header.
        EXPECT_EQ(header->moneyLabel()->center().x, 187.5);
        if (withButton) {
            // The button is inset 15 on each side (375 - 30 = 345) and ends 15 above the bottom:
            // 160 - 15 - 43 = 102.
            EXPECT_EQ(header->bottomButton()->frame(), (ui::Rect{15, 160 - 15 - 43, 345, 43}));
            EXPECT_EQ(header->bottomButton()->currentTitle(), "充值");
            ASSERT_TRUE(qvtest::TouchDriver::tap(header->bottomButton()));
        }
        // Each header is removed before the next variant is added.
        header->removeFromSuperview();
    }
    // Only the variant with a button was tapped, so the block ran exactly once.
    EXPECT_EQ(clicked, 1);
}

// The summary: an accepted reply replaces the model (with none when it carried none), a refusal
// keeps it and is a failure, as is a failed request.
TEST_F(WalletViewsTest, TheSummaryKeepsItsModelThroughARefusal) {
    auto model = wallet::MyPurseViewModel::make();
    std::vector<std::string> heard;
    auto fetch = [&] {
        // Each fetch waits for exactly one more reply than the count seen before it.
        const std::size_t asked = server.requestCount();
        model->getMyWalletInfoOnSuccess([&] { heard.push_back("success " + model->quenvoxAmt()); },
                                        [&](const std::optional<std::string>& msg) {
                                            heard.push_back("failure " + msg.value_or("-") + " " + model->quenvoxAmt());
                                        });
        ASSERT_TRUE(awaitReplies(asked + 1));
    };
    // This first fetch gets the fixture's standing reply, which carries 1280.
    fetch();
    server.replyOnce(api("/confined/getMyWalletInfo"), refused("查询失败"));
    fetch();
    // An accepted empty reply succeeds but clears the model, so the amount reads empty.
    server.replyOnce(api("/confined/getMyWalletInfo"), ok());
    fetch();
    EXPECT_FALSE(model->walletInfoModel());
    server.replyOnce(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt":"7"})"));
    fetch();
    // Status 500 fails with the shared server-error text and keeps the 7 from before.
    server.replyOnce(api("/confined/getMyWalletInfo"), qvtest::FixtureServer::Reply{.status = 500});
    fetch();
    EXPECT_EQ(heard, (std::vector<std::string>{"success 1280", "failure 查询失败 1280", "success ", "success 7",
                                               "failure " + qvtest::ServerError::kText + " 7"}));
    // Destroyed, it cancels what it still asks.
    auto held = ok();
    held.delaySeconds = kWait;
    server.replyOnce(api("/confined/getMyWalletInfo"), held);
    heard.clear();
    model->getMyWalletInfoOnSuccess([&] { heard.push_back("success"); },
                                    [&](const std::optional<std::string>&) { heard.push_back("failure"); });
    // Six requests so far: the five fetches above plus this delayed one.
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getMyWalletInfo"), 6, kWait));
    // The model is destroyed while its reply is still held, so no callback may run after release.
    model.reset();
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(6));
    EXPECT_TRUE(heard.empty());
}

// Two requests of one model cross: only the later one answers, in either order of the replies
// and whatever the earlier one brings, so an older balance never lands over a newer one.
TEST_F(WalletViewsTest, OnlyTheLatestSummaryRequestAnswers) {
    using qvtest::FixtureServer;
    constexpr const char* kPath = "/confined/getMyWalletInfo";
    struct Row {
        const char* name;
        FixtureServer::Reply earlier, later;
        std::string heard, amount;
    };
    const std::vector<Row> rows = {
        {"two balances", ok(R"({"quenvoxAmt":"1280"})"), ok(R"({"quenvoxAmt":"1880"})"), "success 1880", "1880"},
        {"an earlier refusal", refused("查询失败"), ok(R"({"quenvoxAmt":"1880"})"), "success 1880", "1880"},
        {"an earlier failure", FixtureServer::Reply{.status = 500}, ok(R"({"quenvoxAmt":"1880"})"), "success 1880",
         "1880"},
        {"a later failure", ok(R"({"quenvoxAmt":"1280"})"), FixtureServer::Reply{.status = 500}, "failure", ""},
    };
    for (const auto& row : rows) {
        for (const bool earlierLast : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (earlierLast ? ", the earlier last" : ", in order"));
            auto model = wallet::MyPurseViewModel::make();
            std::vector<std::string> heard;
            const auto ask = [&] {
                model->getMyWalletInfoOnSuccess([&] { heard.push_back("success " + model->quenvoxAmt()); },
                                                [&](const std::optional<std::string>&) { heard.push_back("failure"); });
            };
            server.replyOnce(api(kPath), row.earlier);
            server.replyOnce(api(kPath), row.later);
            // Replies are held before either request, so both wait and can be released in a chosen
            // order.
            holdReplies(kPath);
            ask();
            ASSERT_TRUE(awaitHeld(kPath, 1));
            ask();
            ASSERT_TRUE(awaitHeld(kPath, 2));
            // held(kPath, 2) is the later request; releasing it first makes the earlier reply
            // arrive last.
            ASSERT_TRUE(releaseInOrder(earlierLast ? std::vector<FixtureServer::Held>{held(kPath, 2), held(kPath, 1)}
                                                   : std::vector<FixtureServer::Held>{held(kPath, 1), held(kPath, 2)}));
            EXPECT_EQ(heard, std::vector<std::string>{row.heard});
            // In the later-failure row the fresh model never receives an amount, so it stays
            // empty.
            EXPECT_EQ(model->quenvoxAmt(), row.amount);
        }
    }
}

}  // namespace

#pragma once

// The tests of the wallet home, the cash account, the withdrawal and the security centre: the
// wallet fixture (a signed-in user, the wallet summary answering) plus
// - these screens' layouts, and the stored user record (cash balance "56.80", promotion code
//   "QV8001");
// - the shipped replies of their operations as standing replies (a card, a trade password,
//   the cash figures, a records page, an accepted withdrawal, a logout);
// - recording doubles behind what they open of later work: the three wallet seams, the
//   registry's "MyGiftViewController" and "DealPSWManagerController" and the login password
//   reset. opened() lists what was made ("MyBankCardViewController 1 card block"), and the
//   blocks handed over can be run as the real screens would;
// - the bodies each path received, the toasts of a screen and of the window.
//
//   class CashAccountTest : public wallethometest::WalletHomeTest {};
//   TEST_F(CashAccountTest, ...) {
//       auto screen = openOnRoot(wallet::QVCashAccountViewController::make());
//       ...
//   }

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WalletFixture.h"
#include "api/QVAPPSingleton.h"
#include "models/wallet/WithDrawRecord.h"
#include "shell/AccountFormSeam.h"
#include "shell/BaseViewController.h"
#include "shell/MissingScreen.h"
#include "shell/ScreenRegistry.h"
#include "support/FixtureSet.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/BlockAlertView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ToastView.h"
#include "wallet/MyBankCardSeam.h"
#include "wallet/MyPurseTableViewCell.h"
#include "wallet/MyPurseViewController.h"
#include "wallet/QVCashAccountViewController.h"
#include "wallet/QVDrawMoneyViewController.h"
#include "wallet/QVDrawResultViewController.h"
#include "wallet/QVQMoneySeam.h"
#include "wallet/RLKPSWView.h"
#include "wallet/SecuritCenterTableViewCell.h"
#include "wallet/SetDealPSWSeam.h"
#include "wallet/WalletScreenLayouts.h"
#include "widgets/RLKTextFiled.h"

namespace wallethometest {

inline constexpr const char* kCardPath = "/confined/myBankCard";
inline constexpr const char* kPasswordPath = "/confined/isFirstModifyDealPwd";
inline constexpr const char* kWithdrawPath = "/confined/withdrawCash";
inline constexpr const char* kAmountsPath = "/confined/getCashAccAmts";
inline constexpr const char* kRecordsPath = "/confined/withdrawRecords";
inline constexpr const char* kLogoutPath = "/confined/logout";
inline constexpr const char* kSummaryPath = "/confined/getMyWalletInfo";
inline constexpr const char* kStoredCash = "56.80";
inline constexpr const char* kPromotionCode = "QV8001";

// `count` withdrawal records numbered from `first`: amount "<n>.00", date "2026-12-<10 + n % 20>".
inline std::vector<wallet::WithDrawRecord> withdrawals(int first, int count) {
    std::vector<wallet::WithDrawRecord> list;
    for (int n = first; n < first + count; ++n) {
        wallet::WithDrawRecord r;
        r.date = "2026-12-" + std::to_string(10 + n % 20);
        r.amount = std::to_string(n) + ".00";
        r.card = "**** 3344";
        r.status = "已到账";
        list.push_back(r);
    }
    return list;
}

class WalletHomeTest : public wallettest::WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        wallet::WalletScreenLayouts::registerAll();

        shell::UserInfo record;
        record.userId = wallettest::kUserId;
        record.name = "陈小明";
        record.cashAccountCount = kStoredCash;
        record.expandCode = kPromotionCode;
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(record);

        std::string error;
        auto loaded = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir(), &error);
        ASSERT_TRUE(loaded) << error;
        fixtures_ = std::make_shared<const qvtest::FixtureSet>(std::move(*loaded));
        for (const char* path : {kCardPath, kPasswordPath, kWithdrawPath, kAmountsPath, kRecordsPath, kLogoutPath}) {
            server.reply(api(path), shipped(path));
        }
        fillDoubles();
    }

    void TearDown() override {
        ui::BlockAlertView::dismissAll();
        WalletTest::TearDown();
        shell::ScreenRegistry::reset();
        shell::AccountFormSeam::reset();
        wallet::WalletScreenLayouts::unregisterAll();
    }

    // A variant of a shipped fixture (its default without a name) as a reply.
    qvtest::FixtureServer::Reply shipped(const std::string& path, const std::string& variant = {}) const {
        const auto* fixture = fixtures_->find(path);
        const auto* named = !fixture ? nullptr : variant.empty() ? &fixture->defaultVariant() : fixture->variant(variant);
        if (!named) {
            ADD_FAILURE() << "no fixture variant " << path << " " << variant;
            return refused("no such fixture");
        }
        return qvtest::replyOf(*named, {server.baseUrl(), "", ""});
    }
    // A reply that waits until releaseHeldReplies(): keeps a request out where the order of
    // replies does not matter (crossing replies are ordered with the gates, holdReplies).
    static qvtest::FixtureServer::Reply stalled(qvtest::FixtureServer::Reply reply) {
        reply.delaySeconds = kWait;
        return reply;
    }
    // No answer at all: the connection closes.
    static qvtest::FixtureServer::Reply dropped() { return qvtest::FixtureServer::Reply{.dropConnection = true}; }

    // `screen` pushed over a plain root screen, its first requests answered.
    template <class T>
    std::shared_ptr<T> openOnRoot(std::shared_ptr<T> screen, std::size_t requests = 0) {
        show(shell::BaseViewController::make());
        const auto before = server.requestCount();
        push(screen);
        if (requests > 0) { EXPECT_TRUE(awaitReplies(before + requests)); }
        settle();
        return screen;
    }
    std::shared_ptr<ui::ViewController> top() const { return navigation()->topViewController(); }
    std::size_t stackDepth() const { return navigation()->viewControllers().size(); }

    // --- what the doubles made
    const std::vector<std::string>& opened() const { return *opened_; }
    void clearOpened() { opened_->clear(); }
    // The blocks handed to the card screen and the set screen, in order.
    const std::vector<std::function<void()>>& handedBlocks() const { return *blocks_; }

    // --- the withdrawal
    static bool typeAmount(const std::shared_ptr<wallet::QVDrawMoneyViewController>& screen, const std::string& text) {
        auto field = screen->drawMoneyTextField();
        if (!field) return false;
        field->setText("");
        return text.empty() || qvtest::TextInputDriver::type(field, text);
    }
    static bool tapWithdraw(const std::shared_ptr<wallet::QVDrawMoneyViewController>& screen) {
        return qvtest::TouchDriver::tap(screen->drawMoneyButton());
    }
    // Digits into the open pop-up, once it stands.
    bool typePassword(const std::shared_ptr<wallet::QVDrawMoneyViewController>& screen, const std::string& digits) {
        advance(wallet::RLKPSWView::kFadeDuration);
        auto pop = screen->pswView();
        return pop && qvtest::TextInputDriver::type(pop->textField(), digits);
    }
    std::vector<std::string> withdrawBodies() const { return bodies(kWithdrawPath); }
    static std::vector<std::string> toasts(const std::shared_ptr<ui::ViewController>& screen) {
        return qvtest::WidgetFinder::toastTexts(screen->view());
    }

private:
    void fillDoubles() {
        auto opened = opened_;
        auto blocks = blocks_;
        auto made = [opened](const std::string& line, const std::string& name) {
            opened->push_back(line);
            return shell::MissingScreen::make(name);
        };
        wallet::QVQMoneySeam::setFactory([made](const std::optional<std::string>& money) {
            return made(std::string(wallet::QVQMoneySeam::kScreen) + " " + money.value_or("-"),
                        wallet::QVQMoneySeam::kScreen);
        });
        wallet::SetDealPSWSeam::setFactory([made, blocks](std::function<void()> done) {
            blocks->push_back(done);
            return made(std::string(wallet::SetDealPSWSeam::kScreen) + (done ? " block" : " -"),
                        wallet::SetDealPSWSeam::kScreen);
        });
        wallet::MyBankCardSeam::setFactory([made, blocks](bool hasPassword, std::function<void()> changed,
                                                          const std::optional<wallet::MyBankCardInfoModel>& card) {
            blocks->push_back(changed);
            return made(std::string(wallet::MyBankCardSeam::kScreen) + " " + (hasPassword ? "1" : "0") + " " +
                            (card ? card->card.value_or("?") : "-") + (changed ? " block" : " -"),
                        wallet::MyBankCardSeam::kScreen);
        });
        for (const char* key : {shell::ScreenRegistry::kMyGift, shell::ScreenRegistry::kDealPSWManager}) {
            shell::ScreenRegistry::setFactory(key, [made, key] { return made(key, key); });
        }
        shell::AccountFormSeam::setResetLoginFactory(
            [made] { return made(shell::AccountFormSeam::kResetLogin, shell::AccountFormSeam::kResetLogin); });
    }

    std::shared_ptr<const qvtest::FixtureSet> fixtures_;
    std::shared_ptr<std::vector<std::string>> opened_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<std::function<void()>>> blocks_ = std::make_shared<std::vector<std::function<void()>>>();
};

}  // namespace wallethometest

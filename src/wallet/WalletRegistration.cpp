#include "wallet/WalletRegistration.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "shell/RechargeSeam.h"
#include "shell/ScreenRegistry.h"
#include "wallet/DealPSWManagerController.h"
#include "wallet/MyBankCardSeam.h"
#include "wallet/MyBankCardViewController.h"
#include "wallet/MyGiftViewController.h"
#include "wallet/MyPurseViewController.h"
#include "wallet/MyPurseViewModel.h"
#include "wallet/PurchaseFlow.h"
#include "wallet/QVQMoneySeam.h"
#include "wallet/QVQMoneyTableViewCell.h"
#include "wallet/QVQMoneyViewController.h"
#include "wallet/QVSecuritCenterViewController.h"
#include "wallet/QVSetDealPSWViewController.h"
#include "wallet/RechargeAlertView.h"
#include "wallet/RechargeQMoneyViewController.h"
#include "wallet/RechargeView.h"
#include "wallet/SetDealPSWSeam.h"
#include "wallet/WalletScreenLayouts.h"

namespace wallet {

void WalletRegistration::registerAll() {
    using shell::ScreenRegistry;
    // The one observer of the store's payments, started before any screen so that purchases an
    // earlier run left unfinished are handled with no wallet screen open; the recharge screen
    // the Mine tab opens; the room's recharge pop-up and balance.
    PurchaseFlow::start();
    QVQMoneyTableViewCell::registerLayout();
    RechargeView::registerLayout();
    ScreenRegistry::setFactory(ScreenRegistry::kRechargeQMoney, [] { return RechargeQMoneyViewController::make(); });
    live::RechargeSeam::setPopUpFactory([](const ui::Rect& frame) { return RechargeAlertView::initWithFrame(frame); });
    live::RechargeSeam::setPurseFactory([] { return MyPurseViewModel::make(); });
    // The wallet home and the security centre the Mine tab opens, and the layouts of the cash
    // account, the withdrawal and the rows they show.
    WalletScreenLayouts::registerAll();
    ScreenRegistry::setFactory(ScreenRegistry::kMyPurse, [] { return MyPurseViewController::make(); });
    ScreenRegistry::setFactory(ScreenRegistry::kSecuritCenter, [] { return QVSecuritCenterViewController::make(); });
    // What the wallet home opens: the prepaid account with its records, the received gifts.
    QVQMoneySeam::setFactory(
        [](const std::optional<std::string>& money) { return QVQMoneyViewController::initWithMoney(money); });
    ScreenRegistry::setFactory(ScreenRegistry::kMyGift, [] { return MyGiftViewController::make(); });
    // The trade password the security centre opens: the first one's screen with its opener's
    // success block, and the menu of reset and recovery.
    SetDealPSWSeam::setFactory(
        [](std::function<void()> done) { return QVSetDealPSWViewController::make(std::move(done)); });
    ScreenRegistry::setFactory(ScreenRegistry::kDealPSWManager, [] { return DealPSWManagerController::make(); });
    // The bank card screen the security centre and the withdrawal open.
    MyBankCardSeam::setFactory(
        [](bool hasSetTransPSW, std::function<void()> changed, const std::optional<MyBankCardInfoModel>& card) {
            return MyBankCardViewController::make(hasSetTransPSW, std::move(changed), card);
        });
}

void WalletRegistration::resetAll() {
    PurchaseFlow::stop();
    QVQMoneyTableViewCell::unregisterLayout();
    RechargeView::unregisterLayout();
    live::RechargeSeam::reset();
    WalletScreenLayouts::unregisterAll();
    QVQMoneySeam::reset();
    SetDealPSWSeam::reset();
    MyBankCardSeam::reset();
}

}  // namespace wallet

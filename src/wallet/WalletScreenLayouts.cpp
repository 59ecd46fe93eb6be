/*
 * Registers, then takes out, the interface layouts of the wallet's screens and rows by calling
 * each class's static registerLayout or unregisterLayout. The two functions name the same eight
 * classes in the same order, so a class added to one belongs in the other as well.
 */
#include "wallet/WalletScreenLayouts.h"

#include "wallet/GiftCollectionViewCell.h"
#include "wallet/MyPurseTableViewCell.h"
#include "wallet/MyPurseViewController.h"
#include "wallet/QVCashAccountViewController.h"
#include "wallet/QVDrawMoneyViewController.h"
#include "wallet/QVDrawResultViewController.h"
#include "wallet/RLKPSWView.h"
#include "wallet/SecuritCenterTableViewCell.h"

namespace wallet {

void WalletScreenLayouts::registerAll() {
    MyPurseViewController::registerLayout();
    MyPurseTableViewCell::registerLayout();
    QVCashAccountViewController::registerLayout();
    QVDrawMoneyViewController::registerLayout();
    RLKPSWView::registerLayout();
    QVDrawResultViewController::registerLayout();
    SecuritCenterTableViewCell::registerLayout();
    GiftCollectionViewCell::registerLayout();
}

// Undoes registerAll class for class, in the same order as it rather than the reverse.
void WalletScreenLayouts::unregisterAll() {
    MyPurseViewController::unregisterLayout();
    MyPurseTableViewCell::unregisterLayout();
    QVCashAccountViewController::unregisterLayout();
    QVDrawMoneyViewController::unregisterLayout();
    RLKPSWView::unregisterLayout();
    QVDrawResultViewController::unregisterLayout();
    SecuritCenterTableViewCell::unregisterLayout();
    GiftCollectionViewCell::unregisterLayout();
}

}  // namespace wallet

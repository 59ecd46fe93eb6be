/*
 * Pairs the wallet summary's three keys, both balances and the gift count, with same-named
 * members.
 */
#include "models/wallet/MyWalletInfo.h"

namespace wallet {

void MyWalletInfo::describe(foundation::ModelMapper::Fields<MyWalletInfo>& f) {
    f.field("quenvoxAmt", &MyWalletInfo::quenvoxAmt);
    f.field("cashAmt", &MyWalletInfo::cashAmt);
    f.field("giftCount", &MyWalletInfo::giftCount);
}

}  // namespace wallet

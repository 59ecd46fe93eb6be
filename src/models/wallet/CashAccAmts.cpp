/*
 * Pairs the three cash-account keys, today's, total and totalFoz, with same-named members.
 */
#include "models/wallet/CashAccAmts.h"

namespace wallet {

void CashAccAmts::describe(foundation::ModelMapper::Fields<CashAccAmts>& f) {
    f.field("todayAmt", &CashAccAmts::todayAmt);
    f.field("totalAmt", &CashAccAmts::totalAmt);
    f.field("totalFoz", &CashAccAmts::totalFoz);
}

}  // namespace wallet

/*
 * Pairs a recharge record's date, amount and type name keys with same-named members.
 */
#include "models/wallet/RechargeRecord.h"

namespace wallet {

void RechargeRecord::describe(foundation::ModelMapper::Fields<RechargeRecord>& f) {
    f.field("date", &RechargeRecord::date);
    f.field("amount", &RechargeRecord::amount);
    f.field("typeName", &RechargeRecord::typeName);
}

}  // namespace wallet

/*
 * Registers bankId and bankName with the model mapper under keys of the same names.
 */
#include "wallet/BankInfo.h"

namespace wallet {

void BankInfo::describe(foundation::ModelMapper::Fields<BankInfo>& f) {
    f.field("bankId", &BankInfo::bankId);
    f.field("bankName", &BankInfo::bankName);
}

}  // namespace wallet

#include "models/wallet/BankInfo.h"

namespace wallet {

void BankInfo::describe(foundation::ModelMapper::Fields<BankInfo>& f) {
    // The bank list names the id "id"; "bankId" is read as well.
    f.field("id", &BankInfo::bankId).alias("bankId");
    f.field("bankName", &BankInfo::bankName);
}

}  // namespace wallet

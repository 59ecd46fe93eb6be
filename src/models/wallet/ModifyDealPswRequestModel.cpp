/*
 * Pairs the two keys of the trade password request, passPwd and psw, with same-named members.
 */
#include "models/wallet/ModifyDealPswRequestModel.h"

namespace wallet {

void ModifyDealPswRequestModel::describe(
    foundation::ModelMapper::Fields<ModifyDealPswRequestModel>& f) {
    f.field("passPwd", &ModifyDealPswRequestModel::passPwd);
    f.field("psw", &ModifyDealPswRequestModel::psw);
}

}  // namespace wallet

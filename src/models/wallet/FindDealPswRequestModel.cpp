/*
 * Pairs the recovery request's phone, SMS code and password keys with same-named members.
 */
#include "models/wallet/FindDealPswRequestModel.h"

namespace wallet {

void FindDealPswRequestModel::describe(
    foundation::ModelMapper::Fields<FindDealPswRequestModel>& f) {
    f.field("phone", &FindDealPswRequestModel::phone);
    f.field("code", &FindDealPswRequestModel::code);
    f.field("psw", &FindDealPswRequestModel::psw);
}

}  // namespace wallet

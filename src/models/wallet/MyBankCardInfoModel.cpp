/*
 * Pairs the seven keys of the bound card with same-named members; the id number comes under
 * lowercase "idno", not the "idNo" of BindingBankCardRequestModel.
 */
#include "models/wallet/MyBankCardInfoModel.h"

namespace wallet {

void MyBankCardInfoModel::describe(foundation::ModelMapper::Fields<MyBankCardInfoModel>& f) {
    f.field("name", &MyBankCardInfoModel::name);
    f.field("card", &MyBankCardInfoModel::card);
    f.field("idno", &MyBankCardInfoModel::idno);
    f.field("bankName", &MyBankCardInfoModel::bankName);
    f.field("branch", &MyBankCardInfoModel::branch);
    f.field("bankId", &MyBankCardInfoModel::bankId);
    f.field("bankIconUrl", &MyBankCardInfoModel::bankIconUrl);
}

}  // namespace wallet

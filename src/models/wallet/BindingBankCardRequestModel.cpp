/*
 * Pairs each of the twelve request keys with the member of the same name. The id number is keyed
 * "idNo" here, while MyBankCardInfoModel uses lowercase "idno" for the bound card; isAgreeProtocol
 * is the only key bound to a bool, the other eleven to optional strings.
 */
#include "models/wallet/BindingBankCardRequestModel.h"

namespace wallet {

void BindingBankCardRequestModel::describe(
    foundation::ModelMapper::Fields<BindingBankCardRequestModel>& f) {
    f.field("name", &BindingBankCardRequestModel::name);
    f.field("card", &BindingBankCardRequestModel::card);
    f.field("idNo", &BindingBankCardRequestModel::idNo);
    f.field("bankId", &BindingBankCardRequestModel::bankId);
    f.field("bankName", &BindingBankCardRequestModel::bankName);
    f.field("branch", &BindingBankCardRequestModel::branch);
    f.field("bankIconUrl", &BindingBankCardRequestModel::bankIconUrl);
    f.field("isAgreeProtocol", &BindingBankCardRequestModel::isAgreeProtocol);
    f.field("provId", &BindingBankCardRequestModel::provId);
    f.field("provName", &BindingBankCardRequestModel::provName);
    f.field("cityId", &BindingBankCardRequestModel::cityId);
    f.field("cityName", &BindingBankCardRequestModel::cityName);
}

}  // namespace wallet

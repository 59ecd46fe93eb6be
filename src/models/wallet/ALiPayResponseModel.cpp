/*
 * Pairs the four keys of an Alipay order, the order string, its signature, the signature type and
 * the order id, with same-named members.
 */
#include "models/wallet/ALiPayResponseModel.h"

namespace wallet {

void ALiPayResponseModel::describe(foundation::ModelMapper::Fields<ALiPayResponseModel>& f) {
    f.field("orderStr", &ALiPayResponseModel::orderStr);
    f.field("signStr", &ALiPayResponseModel::signStr);
    f.field("signType", &ALiPayResponseModel::signType);
    f.field("orderId", &ALiPayResponseModel::orderId);
}

}  // namespace wallet

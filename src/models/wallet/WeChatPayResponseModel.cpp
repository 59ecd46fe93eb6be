/*
 * Pairs the eight keys of a WeChat Pay order with same-named members; the keys are lowercase as
 * given, appid, noncestr, prepayid and partnerid, and the package value comes under "wpackage".
 */
#include "models/wallet/WeChatPayResponseModel.h"

namespace wallet {

void WeChatPayResponseModel::describe(foundation::ModelMapper::Fields<WeChatPayResponseModel>& f) {
    f.field("orderId", &WeChatPayResponseModel::orderId);
    f.field("appid", &WeChatPayResponseModel::appid);
    f.field("noncestr", &WeChatPayResponseModel::noncestr);
    f.field("prepayid", &WeChatPayResponseModel::prepayid);
    f.field("partnerid", &WeChatPayResponseModel::partnerid);
    f.field("timestamp", &WeChatPayResponseModel::timestamp);
    f.field("wpackage", &WeChatPayResponseModel::wpackage);
    f.field("sign", &WeChatPayResponseModel::sign);
}

}  // namespace wallet

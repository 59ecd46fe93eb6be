#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// A payment order of "/confined/wechatpay", handed to the payment app.
struct WeChatPayResponseModel {
    std::optional<std::string> orderId;
    std::optional<std::string> appid;
    std::optional<std::string> noncestr;
    std::optional<std::string> prepayid;
    std::optional<std::string> partnerid;
    std::optional<std::string> timestamp;
    std::optional<std::string> wpackage;
    std::optional<std::string> sign;

    static void describe(foundation::ModelMapper::Fields<WeChatPayResponseModel>& f);
};

}  // namespace wallet

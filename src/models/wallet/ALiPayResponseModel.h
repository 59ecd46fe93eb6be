#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// A payment order of "/confined/alipay", handed to the payment app.
struct ALiPayResponseModel {
    std::optional<std::string> orderStr;
    std::optional<std::string> signStr;
    std::optional<std::string> signType;
    std::optional<std::string> orderId;

    static void describe(foundation::ModelMapper::Fields<ALiPayResponseModel>& f);
};

}  // namespace wallet

#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// The wallet summary ("/confined/getMyWalletInfo").
struct MyWalletInfo {
    std::optional<std::string> quenvoxAmt;  // the prepaid balance
    std::optional<std::string> cashAmt;     // the cash balance
    std::optional<std::string> giftCount;   // gifts received

    static void describe(foundation::ModelMapper::Fields<MyWalletInfo>& f);
};

}  // namespace wallet

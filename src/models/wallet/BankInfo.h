#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// A bank that a card can be bound with ("/confined/bankList").
struct BankInfo {
    std::optional<std::string> bankId;
    std::optional<std::string> bankName;

    static void describe(foundation::ModelMapper::Fields<BankInfo>& f);
};

}  // namespace wallet

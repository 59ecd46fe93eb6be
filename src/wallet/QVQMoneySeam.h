#pragma once

#include <optional>
#include <string>

#include "shell/ScreenSeam.h"

namespace wallet {

// The prepaid balance account, made with the balance text the wallet home shows (none before
// the summary); the wallet's records fill it.
struct QVQMoneySeam : shell::ScreenSeam<QVQMoneySeam, const std::optional<std::string>&> {
    static constexpr const char* kScreen = "QVQMoneyViewController";
};

}  // namespace wallet

#pragma once

#include <functional>
#include <optional>

#include "models/wallet/MyBankCardInfoModel.h"
#include "shell/ScreenSeam.h"

namespace wallet {

// The bank card screen, made with whether the user has a trade password, the block it runs
// after a card was bound or removed there (may be empty) and the card to show until its own
// fetch answers (none: no card known); the bank card screens fill it.
struct MyBankCardSeam
    : shell::ScreenSeam<MyBankCardSeam, bool, std::function<void()>, const std::optional<MyBankCardInfoModel>&> {
    static constexpr const char* kScreen = "MyBankCardViewController";
};

}  // namespace wallet

/*
 * Holds the bound bank card as seven optional strings: holder, card number, id number, bank name,
 * branch, bank id and the bank's icon address.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// The bound bank card ("/confined/myBankCard").
struct MyBankCardInfoModel {
    std::optional<std::string> name;
    std::optional<std::string> card;
    std::optional<std::string> idno;
    std::optional<std::string> bankName;
    std::optional<std::string> branch;
    std::optional<std::string> bankId;
    std::optional<std::string> bankIconUrl;

    static void describe(foundation::ModelMapper::Fields<MyBankCardInfoModel>& f);
};

}  // namespace wallet

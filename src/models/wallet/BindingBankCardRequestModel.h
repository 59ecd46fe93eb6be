/*
 * Holds a bank-card binding request, built on api::BaseRequest: holder, card number, id number,
 * bank, branch, icon, province and city, each as optional text.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace wallet {

// Request of the bank-card binding ("/confined/bindingBankCard").
struct BindingBankCardRequestModel : api::BaseRequest {
    std::optional<std::string> name;
    std::optional<std::string> card;
    std::optional<std::string> idNo;
    std::optional<std::string> bankId;
    std::optional<std::string> bankName;
    std::optional<std::string> branch;
    std::optional<std::string> bankIconUrl;
    // Starts false, so it holds false unless the caller sets it.
    bool isAgreeProtocol = false;
    std::optional<std::string> provId;
    std::optional<std::string> provName;
    std::optional<std::string> cityId;
    std::optional<std::string> cityName;

    static void describe(foundation::ModelMapper::Fields<BindingBankCardRequestModel>& f);
};

}  // namespace wallet

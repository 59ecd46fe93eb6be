/*
 * Builds the verification-code check request and maps it to JSON.
 */
#include "models/shell/ValiVerfyCodeRequestModel.h"

#include <utility>

namespace shell {

ValiVerfyCodeRequestModel ValiVerfyCodeRequestModel::modelWithPhone(
    std::optional<std::string> phone, std::optional<std::string> verfyCode, std::int64_t codeType) {
    ValiVerfyCodeRequestModel model;
    model.phone = std::move(phone);
    // The factory's verfyCode goes under "verifyCode", and codeType is copied into type unchanged,
    // with no range check.
    model.verifyCode = std::move(verfyCode);
    model.type = codeType;
    return model;
}

void ValiVerfyCodeRequestModel::describe(
    foundation::ModelMapper::Fields<ValiVerfyCodeRequestModel>& f) {
    f.field("phone", &ValiVerfyCodeRequestModel::phone);
    f.field("verifyCode", &ValiVerfyCodeRequestModel::verifyCode);
    f.field("type", &ValiVerfyCodeRequestModel::type);
}

}  // namespace shell

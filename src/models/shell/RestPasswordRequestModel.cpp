/*
 * Builds the password-reset request and maps its three fields to JSON, each key spelled as its
 * member.
 */
#include "models/shell/RestPasswordRequestModel.h"

#include <utility>

namespace shell {

RestPasswordRequestModel RestPasswordRequestModel::modelWithPhone(
    std::optional<std::string> phone, std::optional<std::string> password,
    std::optional<std::string> verfyCode) {
    RestPasswordRequestModel model;
    model.phone = std::move(phone);
    model.psw = std::move(password);
    // The factory's verfyCode ends up in code; an absent argument stays absent in the request.
    model.code = std::move(verfyCode);
    return model;
}

void RestPasswordRequestModel::describe(
    foundation::ModelMapper::Fields<RestPasswordRequestModel>& f) {
    f.field("phone", &RestPasswordRequestModel::phone);
    f.field("psw", &RestPasswordRequestModel::psw);
    f.field("code", &RestPasswordRequestModel::code);
}

}  // namespace shell

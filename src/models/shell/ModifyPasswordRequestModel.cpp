/*
 * Builds the password-change request from three optional texts and lists its JSON keys for the
 * model mapper, each key spelled the same as the member it fills.
 */
#include "models/shell/ModifyPasswordRequestModel.h"

#include <utility>

namespace shell {

ModifyPasswordRequestModel ModifyPasswordRequestModel::modelWithPassword(
    std::optional<std::string> password, std::optional<std::string> rePassword,
    std::optional<std::string> rePassword2) {
    ModifyPasswordRequestModel model;
    // Arguments are moved in one-to-one and in order, so an absent optional stays absent in the
    // request; none of the three values is checked or compared here.
    model.password = std::move(password);
    model.rePassword = std::move(rePassword);
    model.rePassword2 = std::move(rePassword2);
    return model;
}

void ModifyPasswordRequestModel::describe(
    foundation::ModelMapper::Fields<ModifyPasswordRequestModel>& f) {
    f.field("password", &ModifyPasswordRequestModel::password);
    f.field("rePassword", &ModifyPasswordRequestModel::rePassword);
    f.field("rePassword2", &ModifyPasswordRequestModel::rePassword2);
}

}  // namespace shell

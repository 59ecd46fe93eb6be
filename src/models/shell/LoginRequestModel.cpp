/*
 * Builds and describes the sign-in request. modelWithPhone takes the phone and password, and
 * describe binds them to "phone" and "psw".
 */
#include "models/shell/LoginRequestModel.h"

#include <utility>

namespace shell {

LoginRequestModel LoginRequestModel::modelWithPhone(std::optional<std::string> phone,
                                                    std::optional<std::string> password) {
    LoginRequestModel model;
    model.phone = std::move(phone);
    // The password parameter is stored in psw, so it travels under the key "psw".
    model.psw = std::move(password);
    return model;
}

void LoginRequestModel::describe(foundation::ModelMapper::Fields<LoginRequestModel>& f) {
    f.field("phone", &LoginRequestModel::phone);
    f.field("psw", &LoginRequestModel::psw);
}

}  // namespace shell

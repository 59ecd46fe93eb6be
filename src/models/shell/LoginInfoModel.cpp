/*
 * Binds the session's user id and ticket to their keys in the sign-in reply.
 */
#include "models/shell/LoginInfoModel.h"

namespace shell {

void LoginInfoModel::describe(foundation::ModelMapper::Fields<LoginInfoModel>& f) {
    f.field("userId", &LoginInfoModel::userId);
    f.field("ticket", &LoginInfoModel::ticket);
}

}  // namespace shell

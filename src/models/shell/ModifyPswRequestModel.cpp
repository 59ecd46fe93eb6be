/*
 * Maps the four fields of this password change to their JSON keys; callers set the members
 * directly, as there is no factory.
 */
#include "models/shell/ModifyPswRequestModel.h"

namespace shell {

void ModifyPswRequestModel::describe(foundation::ModelMapper::Fields<ModifyPswRequestModel>& f) {
    f.field("phone", &ModifyPswRequestModel::phone);
    f.field("code", &ModifyPswRequestModel::code);
    f.field("oldPsw", &ModifyPswRequestModel::oldPsw);
    f.field("psw", &ModifyPswRequestModel::psw);
}

}  // namespace shell

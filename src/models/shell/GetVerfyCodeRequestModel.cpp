/*
 * Builds and describes the verification-code request. modelWithPhone fills in the phone and type,
 * and describe binds both to their keys.
 */
#include "models/shell/GetVerfyCodeRequestModel.h"

#include <utility>

namespace shell {

// type is stored as given, without checking it against the kType constants, so any integer passed
// here is what the request carries.
GetVerfyCodeRequestModel GetVerfyCodeRequestModel::modelWithPhone(std::optional<std::string> phone,
                                                                  std::int64_t type) {
    GetVerfyCodeRequestModel model;
    model.phone = std::move(phone);
    model.type = type;
    return model;
}

void GetVerfyCodeRequestModel::describe(
    foundation::ModelMapper::Fields<GetVerfyCodeRequestModel>& f) {
    f.field("phone", &GetVerfyCodeRequestModel::phone);
    f.field("type", &GetVerfyCodeRequestModel::type);
}

}  // namespace shell

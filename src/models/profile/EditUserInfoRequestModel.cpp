/*
 * Binds each editable profile text to its key for the profile edit request. The calls cover all
 * fourteen members, so a member added to the header is sent only once a field call for it is added
 * here.
 */
#include "models/profile/EditUserInfoRequestModel.h"

namespace profile {

void EditUserInfoRequestModel::describe(
    foundation::ModelMapper::Fields<EditUserInfoRequestModel>& f) {
    f.field("name", &EditUserInfoRequestModel::name);
    f.field("avatar", &EditUserInfoRequestModel::avatar);
    f.field("birth", &EditUserInfoRequestModel::birth);
    f.field("coverUrl", &EditUserInfoRequestModel::coverUrl);
    // Age is held and sent as text like every other field here, e.g. "25", not as a number.
    f.field("age", &EditUserInfoRequestModel::age);
    f.field("hoby", &EditUserInfoRequestModel::hoby);
    f.field("signLine", &EditUserInfoRequestModel::signLine);
    f.field("constellation", &EditUserInfoRequestModel::constellation);
    f.field("areaId", &EditUserInfoRequestModel::areaId);
    f.field("provId", &EditUserInfoRequestModel::provId);
    f.field("cityName", &EditUserInfoRequestModel::cityName);
    f.field("cityId", &EditUserInfoRequestModel::cityId);
    f.field("provName", &EditUserInfoRequestModel::provName);
    f.field("areaName", &EditUserInfoRequestModel::areaName);
}

}  // namespace profile

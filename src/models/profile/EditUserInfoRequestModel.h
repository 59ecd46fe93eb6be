#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace profile {

// Request of the own profile edit ("/confined/editMyInfo"). Every field is a text and only the
// ones set are sent, so an edit of the area alone sends the area keys alone. The hobby key is
// spelled "hoby" on the wire.
struct EditUserInfoRequestModel : api::BaseRequest {
    std::optional<std::string> name;
    std::optional<std::string> avatar;
    std::optional<std::string> birth;
    std::optional<std::string> coverUrl;
    std::optional<std::string> age;
    std::optional<std::string> hoby;
    std::optional<std::string> signLine;
    std::optional<std::string> constellation;
    std::optional<std::string> areaId;
    std::optional<std::string> provId;
    std::optional<std::string> cityName;
    std::optional<std::string> cityId;
    std::optional<std::string> provName;
    std::optional<std::string> areaName;

    static void describe(foundation::ModelMapper::Fields<EditUserInfoRequestModel>& f);
};

}  // namespace profile

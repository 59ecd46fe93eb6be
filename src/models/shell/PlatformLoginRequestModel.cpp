/*
 * Builds the platform sign-in request and maps its two fields to JSON.
 */
#include "models/shell/PlatformLoginRequestModel.h"

#include <utility>

namespace shell {

PlatformLoginRequestModel PlatformLoginRequestModel::modelWithType(
    std::optional<std::string> type, std::optional<std::string> platformId) {
    // The type is passed through as given; nothing here checks that it is one of the kType
    // constants, so any text reaches the "type" key.
    PlatformLoginRequestModel model;
    model.type = std::move(type);
    model.platformId = std::move(platformId);
    return model;
}

void PlatformLoginRequestModel::describe(
    foundation::ModelMapper::Fields<PlatformLoginRequestModel>& f) {
    f.field("type", &PlatformLoginRequestModel::type);
    f.field("platformId", &PlatformLoginRequestModel::platformId);
}

}  // namespace shell

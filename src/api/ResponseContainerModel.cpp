/*
 * Maps the envelope's four JSON keys onto the struct's fields. mapped is not declared here.
 */
#include "api/ResponseContainerModel.h"

namespace api {

void ResponseContainerModel::describe(foundation::ModelMapper::Fields<ResponseContainerModel>& f) {
    f.field("code", &ResponseContainerModel::code);
    f.field("msg", &ResponseContainerModel::msg);
    f.field("data", &ResponseContainerModel::data);
    f.field("success", &ResponseContainerModel::success);
}

}  // namespace api

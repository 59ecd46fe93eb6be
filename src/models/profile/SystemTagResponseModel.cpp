/*
 * Binds a tag category's title and its tag list. tagList is a plain vector, so it can be empty but
 * never unset.
 */
#include "models/profile/SystemTagResponseModel.h"

namespace profile {

void SystemTagResponseModel::describe(foundation::ModelMapper::Fields<SystemTagResponseModel>& f) {
    f.field("tagCategoryName", &SystemTagResponseModel::tagCategoryName);
    f.field("tagList", &SystemTagResponseModel::tagList);
}

}  // namespace profile

/*
 * Binds the tag list to "tagArray", the one key this request declares.
 */
#include "models/profile/CurrentTagsRequestModel.h"

namespace profile {

void CurrentTagsRequestModel::describe(
    foundation::ModelMapper::Fields<CurrentTagsRequestModel>& f) {
    f.field("tagArray", &CurrentTagsRequestModel::tagArray);
}

}  // namespace profile

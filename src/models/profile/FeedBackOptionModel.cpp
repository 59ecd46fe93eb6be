/*
 * Binds a feedback category's id and description to their keys, both kept as optional text.
 */
#include "models/profile/FeedBackOptionModel.h"

namespace profile {

void FeedBackOptionModel::describe(foundation::ModelMapper::Fields<FeedBackOptionModel>& f) {
    f.field("optionId", &FeedBackOptionModel::optionId);
    f.field("optionDescription", &FeedBackOptionModel::optionDescription);
}

}  // namespace profile

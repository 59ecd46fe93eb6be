/*
 * Binds the chosen feedback category id and the user's text to the keys the request sends.
 */
#include "models/profile/SubmitFeedbackRequestModel.h"

namespace profile {

void SubmitFeedbackRequestModel::describe(
    foundation::ModelMapper::Fields<SubmitFeedbackRequestModel>& f) {
    f.field("optionId", &SubmitFeedbackRequestModel::optionId);
    f.field("content", &SubmitFeedbackRequestModel::content);
}

}  // namespace profile

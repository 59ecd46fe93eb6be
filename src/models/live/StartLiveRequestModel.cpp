/*
 * Declares the go-live request's fourteen keys for the mapper, one field call per member. The
 * prices are doubles and the flags are bools, so they have no unset state, while the text fields
 * and the tag list are optionals.
 */
#include "models/live/StartLiveRequestModel.h"

namespace live {

void StartLiveRequestModel::describe(foundation::ModelMapper::Fields<StartLiveRequestModel>& f) {
    f.field("channelId", &StartLiveRequestModel::channelId);
    f.field("channelName", &StartLiveRequestModel::channelName);
    f.field("title", &StartLiveRequestModel::title);
    f.field("ann", &StartLiveRequestModel::ann);
    f.field("ticketPrice", &StartLiveRequestModel::ticketPrice);
    f.field("taskId", &StartLiveRequestModel::taskId);
    f.field("secret", &StartLiveRequestModel::secret);
    f.field("isTrySee", &StartLiveRequestModel::isTrySee);
    f.field("isAgreeProtocol", &StartLiveRequestModel::isAgreeProtocol);
    f.field("minRewardAmt", &StartLiveRequestModel::minRewardAmt);
    f.field("secretNumber", &StartLiveRequestModel::secretNumber);
    // The elements are shell::TagModel values, so their keys come from that type's mapping rather
    // than from here.
    f.field("tags", &StartLiveRequestModel::tags);
    f.field("source", &StartLiveRequestModel::source);
    f.field("outputRate", &StartLiveRequestModel::outputRate);
}

}  // namespace live

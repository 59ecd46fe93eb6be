/*
 * Loads a user's set tags through the shared web client and stores them on the view model as
 * shared records.
 */
#include "widgets/UserInfoViewModel.h"

#include <utility>

#include "api/WebClient.h"
#include "widgets/TagRecords.h"

namespace profile {

api::Task UserInfoViewModel::getSettedTags(const shell::UserBase& request,
                                           std::function<void(bool)> success,
                                           api::FailureBlock failure) {
    // A weak pointer is used so the pending request does not keep the model alive.
    std::weak_ptr<UserInfoViewModel> weak = weakSelf<UserInfoViewModel>();
    auto task = api::WebClient::sharedClient().getSettedTags(
        request,
        [weak, success = std::move(success)](const std::vector<shell::TagModel>& tags) {
            auto self = weak.lock();
            // If the model is gone, the result is dropped and `success` never runs.
            if (!self) return;
            self->tagsList_ = widgets::TagRecords::wrap(tags);
            if (success) success(true);
        },
        std::move(failure));
    // Registering the task ties its lifetime to the model's.
    registerRequest(task);
    return task;
}

}  // namespace profile

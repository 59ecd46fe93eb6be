#pragma once

// UserInfoViewModel: the profile view model. It loads a user's set tags and keeps them as
// shared records (see widgets::TagRecords), so every widget showing them refers to the same
// tags. Its requests are registered with it: destroying it cancels what is still running, and
// a cancelled load reaches the caller's failure block with no text.
//
//     auto model = foundation::Object::create<profile::UserInfoViewModel>();
//     model->getSettedTags(request, [](bool) { ... model->tagsList() ... }, failure);
//
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "api/ApiTypes.h"
#include "api/BaseViewModel.h"
#include "models/shell/TagModel.h"
#include "models/shell/UserBase.h"

namespace profile {

class UserInfoViewModel : public api::BaseViewModel {
public:
    using TagList = std::vector<std::shared_ptr<shell::TagModel>>;

    // The tags of the last successful load, one record each; empty until then.
    const TagList& tagsList() const { return tagsList_; }

    // Loads the tags set by request.ownerId ("/confined/getSettedTags"). On success the list
    // becomes tagsList, then `success` runs with true; a failure's text goes to `failure`
    // unchanged. Returns the registered task.
    api::Task getSettedTags(const shell::UserBase& request, std::function<void(bool)> success,
                            api::FailureBlock failure);

protected:
    friend class foundation::Object;
    UserInfoViewModel() = default;

private:
    TagList tagsList_;
};

}  // namespace profile

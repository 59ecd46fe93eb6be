#pragma once

// FollowListPage: one page of a follow list ("/confined/getFollowList") for a paged list's
// ticket. The follow and fans screens page through it: an accepted reply brings the page's
// entries and whether a next page exists; a refused reply (its message) and a failed request
// are both failures, so a refusal never empties a list.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/profile/FocusUser.h"
#include "models/profile/FollowListRequestModel.h"
#include "widgets/PagedList.h"

namespace profile {

class FollowListPage {
public:
    FollowListPage() = delete;

    using Arrived = std::function<void(const widgets::PagedList::Ticket& ticket, const std::vector<FocusUser>& entries,
                                       bool hasNextPage)>;
    using Failed = std::function<void(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg)>;

    // The follow lists page on only while the server says a next page exists.
    static widgets::PagedList::Policy policy() {
        return widgets::PagedList::Policy{.advance = widgets::PagedList::Advance::WithNextPage};
    }

    // Asks the ticket's page of the list `model` names (its parameters are read now).
    static api::Task request(const FollowListRequestModel& model, const widgets::PagedList::Ticket& ticket,
                             Arrived arrived, Failed failed);
};

}  // namespace profile

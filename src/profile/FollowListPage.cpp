/*
 * Asks for one follow-list page for a ticket and sorts the reply. An accepted reply goes to
 * arrived with the entries and the next-page flag; a refusal or a failed request goes to failed
 * with its message. Both carry the captured ticket, and an empty callback drops that outcome.
 */
#include "profile/FollowListPage.h"

#include <utility>

#include "api/WebClient.h"

namespace profile {

api::Task FollowListPage::request(const FollowListRequestModel& model, const widgets::PagedList::Ticket& ticket,
                                  Arrived arrived, Failed failed) {
    return api::WebClient::sharedClient().getMyFullFocus(
        ticket.page, model,
        [ticket, arrived, failed](const api::Task&, const std::vector<FocusUser>& entries, bool hasNextPage,
                                  bool accepted, const std::optional<std::string>& msg) {
            if (accepted) {
                if (arrived) arrived(ticket, entries, hasNextPage);
            } else if (failed) {
                failed(ticket, msg);
            }
        },
        [ticket, failed](const std::optional<std::string>& msg) {
            if (failed) failed(ticket, msg);
        });
}

}  // namespace profile

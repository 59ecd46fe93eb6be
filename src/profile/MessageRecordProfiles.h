#pragma once

// MessageRecordProfiles: the peers' profiles of one conversation list, kept for the screen's
// life so that a reload (the return from a chat) and a message from a listed peer ask the
// server nothing. A new screen starts empty, so opening the list again asks every peer once
// more and a changed nickname shows.
//
// A profile comes from "/confined/getSimpleUserData" (targetId = the peer's IM identifier) and
// is kept under its txIdentifier. At most one request per peer is out at a time: whoever asks
// for a peer whose request is out waits for that one. A request has ended once the API client
// says so (a reply, a failure, a cancellation, or a 401, which runs neither reply block); a
// peer whose request brought no profile is asked again the next time.
//
// Main thread only. Replies that come after the owner has let this go reach nothing.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/ObservationToken.h"
#include "models/shell/UserBaseInfo.h"

namespace profile {

class MessageRecordProfiles : public std::enable_shared_from_this<MessageRecordProfiles> {
public:
    // The reply's profile, none when the request failed or the reply held none.
    using Reply = std::function<void(const std::optional<shell::UserBaseInfo>& profile)>;

    static std::shared_ptr<MessageRecordProfiles> make();

    // The profile kept for an IM identifier; null when none is.
    const shell::UserBaseInfo* find(const std::string& peer) const;
    // Asks for the peer's profile unless a request for it is out; `done` runs once that request
    // has ended, on a later turn (at once when no request could start).
    void request(const std::string& peer, Reply done);
    // request() for each peer; `done` runs once the last of them has ended (at once for none).
    void requestAll(const std::vector<std::string>& peers, std::function<void()> done);
    // Requests out now.
    std::size_t requestsOut() const { return out_.size(); }

private:
    struct Out {
        api::Task task;
        std::optional<shell::UserBaseInfo> profile;
        std::vector<Reply> waiting;
    };
    void ended(const net::HttpTask* task);

    std::unordered_map<std::string, shell::UserBaseInfo> known_;
    // By peer, and the peer of each request by the address the request-finished signal gives.
    std::unordered_map<std::string, Out> out_;
    std::unordered_map<const net::HttpTask*, std::string> peerOf_;
    foundation::ObservationToken finished_;
};

}  // namespace profile

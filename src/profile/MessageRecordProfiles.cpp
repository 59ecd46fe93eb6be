/*
 * Caches the server profiles of peers and merges concurrent requests for the same peer. request()
 * starts one getOtherUserBaseInfo call per peer and records it twice: in out_ by peer, which holds
 * the reply's profile and the waiting callbacks, and in peerOf_ by the task's address. The reply
 * block only stores the profile. The waiters run in ended(), which the client's request-finished
 * signal drives for every request; ended() keeps the profile in known_ and then drains the
 * waiters. requestAll() runs request() for each peer and counts down a shared tally.
 */
#include "profile/MessageRecordProfiles.h"

#include <utility>

#include "api/WebClient.h"

namespace profile {

std::shared_ptr<MessageRecordProfiles> MessageRecordProfiles::make() {
    auto profiles = std::make_shared<MessageRecordProfiles>();
    std::weak_ptr<MessageRecordProfiles> weak = profiles;
    // The observation holds only a weak pointer, so the client's signal does not keep this object
    // alive; finished_ keeps the observation for this object's life.
    profiles->finished_ = api::WebClient::sharedClient().observeRequestFinished(
        [weak](const api::Task& task, api::WebClient::RequestEnd) {
            if (auto self = weak.lock()) self->ended(task.get());
        });
    return profiles;
}

const shell::UserBaseInfo* MessageRecordProfiles::find(const std::string& peer) const {
    const auto it = known_.find(peer);
    return it == known_.end() ? nullptr : &it->second;
}

void MessageRecordProfiles::request(const std::string& peer, Reply done) {
    if (auto it = out_.find(peer); it != out_.end()) {
        it->second.waiting.push_back(std::move(done));
        return;
    }
    // This object must be owned by a shared_ptr, as make() gives it, or the reply's profile is
    // never stored.
    std::weak_ptr<MessageRecordProfiles> weak = weak_from_this();
    auto task = api::WebClient::sharedClient().getOtherUserBaseInfo(
        peer,
        [weak, peer](const api::Task&, const std::optional<shell::UserBaseInfo>& profile) {
            auto self = weak.lock();
            if (!self) return;
            if (auto it = self->out_.find(peer); it != self->out_.end()) it->second.profile = profile;
        },
        {});
    // When no task starts, nothing is recorded and done runs at once with no profile.
    if (!task) {
        if (done) done(std::nullopt);
        return;
    }
    peerOf_.emplace(task.get(), peer);
    out_.emplace(peer, Out{std::move(task), std::nullopt, {std::move(done)}});
}

void MessageRecordProfiles::requestAll(const std::vector<std::string>& peers, std::function<void()> done) {
    if (peers.empty()) {
        if (done) done();
        return;
    }
    // Duplicates each add a waiter: for {a, b, a}, left starts at 3; the end of a's request runs
    // two waiters and the end of b's runs one.
    auto left = std::make_shared<std::size_t>(peers.size());
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    for (const auto& peer : peers) {
        request(peer, [left, finish](const std::optional<shell::UserBaseInfo>&) {
            if (--*left == 0 && *finish) (*finish)();
        });
    }
}

void MessageRecordProfiles::ended(const net::HttpTask* task) {
    const auto owner = peerOf_.find(task);
    if (owner == peerOf_.end()) return;  // not one of these requests
    const std::string peer = std::move(owner->second);
    peerOf_.erase(owner);
    auto it = out_.find(peer);
    if (it == out_.end()) return;
    // Out of the table first: a waiter may ask for the peer again.
    Out out = std::move(it->second);
    out_.erase(it);
    // The profile is kept under its txIdentifier. A profile without one still reaches the waiters
    // but is not kept, so find() misses it and the peer is asked again.
    if (out.profile && out.profile->txIdentifier) known_.insert_or_assign(*out.profile->txIdentifier, *out.profile);
    for (const auto& waiter : out.waiting) {
        if (waiter) waiter(out.profile);
    }
}

}  // namespace profile

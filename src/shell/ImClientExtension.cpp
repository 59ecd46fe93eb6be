#include "shell/ImClientExtension.h"

#include <unordered_map>
#include <utility>

#include "api/WebClient.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "shell/AppDelegate.h"

namespace shell {

namespace {

// One batch of profile requests, one per IM identifier, all started at once. It answers once,
// when the last request has ended, with the profiles that arrived, each under its
// txIdentifier (the first that arrived for an identifier wins). Ends are counted through the
// client's request-finished signal, which also reports the end of a 401 that runs neither
// block. The batch keeps itself alive through its observer until it has answered.
class ProfileBatch {
public:
    using Profiles = std::unordered_map<std::string, UserBaseInfo>;
    using Done = std::function<void(const Profiles& byIdentifier)>;

    static void start(const std::vector<std::string>& identifiers, Done done) {
        auto batch = std::make_shared<ProfileBatch>();
        batch->done_ = std::move(done);
        auto& client = api::WebClient::sharedClient();
        batch->observer_ = client.observeRequestFinished(
            [batch](const api::Task& task, api::WebClient::RequestEnd) { batch->ended(task.get()); });
        std::weak_ptr<ProfileBatch> weak = batch;
        for (const auto& identifier : identifiers) {
            auto task = client.getOtherUserBaseInfo(
                identifier,
                [weak](const api::Task&, const std::optional<UserBaseInfo>& profile) {
                    if (auto self = weak.lock()) self->record(profile);
                },
                {});
            if (task) batch->pending_.emplace(task.get(), std::move(task));
        }
        // No request could start: nothing will end.
        if (batch->pending_.empty()) batch->finish();
    }

private:
    void record(const std::optional<UserBaseInfo>& profile) {
        if (!profile || !profile->txIdentifier) return;
        profiles_.try_emplace(*profile->txIdentifier, *profile);
    }

    void ended(const net::HttpTask* task) {
        if (pending_.erase(task) == 0) return;  // another caller's request
        if (pending_.empty()) finish();
    }

    void finish() {
        if (answered_) return;
        answered_ = true;
        // The observer holds this batch: keep it for the rest of this call.
        auto done = std::move(done_);
        auto profiles = std::move(profiles_);
        observer_.remove();
        if (done) done(profiles);
    }

    Done done_;
    foundation::ObservationToken observer_;
    // The requests not ended yet, by the address the signal reports; holding them keeps each
    // address unique until it has ended.
    std::unordered_map<const net::HttpTask*, api::Task> pending_;
    Profiles profiles_;
    bool answered_ = false;
};

}  // namespace

template <class Visit>
void ImClientExtension::forEachPrivateConversation(const im::ImClient& client, Visit&& visit) {
    const std::int64_t count = client.getConversationCount();
    for (std::int64_t i = 0; i < count; ++i) {
        auto conversation = client.getConversationByIndex(i);
        if (!conversation || conversation->getType() != im::ConversationType::C2C) continue;
        if (conversation->getReceiver() == AppDelegate::kSystemSender) continue;
        if (!visit(conversation)) return;
    }
}

ImClientExtension::Conversations ImClientExtension::privateConversations(const im::ImClient& client) {
    Conversations conversations;
    forEachPrivateConversation(client, [&conversations](const std::shared_ptr<im::Conversation>& conversation) {
        conversations.push_back(conversation);
        return true;
    });
    return conversations;
}

std::int64_t ImClientExtension::getAllUnReadMessageNum() {
    return getAllUnReadMessageNum(im::ImClient::shared());
}

std::int64_t ImClientExtension::getAllUnReadMessageNum(const im::ImClient& client) {
    // The store keeps the total of the one-to-one conversations: the notice account's is the
    // only one to take out.
    static const std::vector<std::string> leftOut{AppDelegate::kSystemSender};
    return client.getUnreadTotal(im::ConversationType::C2C, leftOut);
}

bool ImClientExtension::hasNoRead() { return hasNoRead(im::ImClient::shared()); }

bool ImClientExtension::hasNoRead(const im::ImClient& client) {
    // No count is below zero: the total is above zero exactly when one of them is.
    return getAllUnReadMessageNum(client) > 0;
}

void ImClientExtension::getRecentSession(RecentSessionBlock succ, RecentSessionFailBlock fail) {
    getRecentSession(im::ImClient::shared(), std::move(succ), std::move(fail));
}

void ImClientExtension::getRecentSession(im::ImClient& client, RecentSessionBlock succ,
                                         RecentSessionFailBlock /*fail*/) {
    Conversations conversations = privateConversations(client);
    if (conversations.empty()) {
        if (succ) succ({}, {});
        return;
    }
    std::vector<std::string> peers;
    peers.reserve(conversations.size());
    for (const auto& conversation : conversations) peers.push_back(conversation->getReceiver());
    ProfileBatch::start(peers, [conversations = std::move(conversations),
                                succ = std::move(succ)](const ProfileBatch::Profiles& byIdentifier) {
        std::vector<UserBaseInfo> profiles;
        Conversations kept;
        for (const auto& conversation : conversations) {
            const auto it = byIdentifier.find(conversation->getReceiver());
            if (it == byIdentifier.end()) continue;
            profiles.push_back(it->second);
            kept.push_back(conversation);
        }
        if (succ) succ(std::move(profiles), std::move(kept));
    });
}

void ImClientExtension::getBlackList(BlackListBlock succ, ImFailBlock fail) {
    getBlackList(im::ImClient::shared(), std::move(succ), std::move(fail));
}

void ImClientExtension::getBlackList(im::ImClient& client, BlackListBlock succ, ImFailBlock fail) {
    client.getBlackList(
        [succ](std::vector<std::string> identifiers) {
            if (identifiers.empty()) {
                if (succ) succ({});
                return;
            }
            ProfileBatch::start(identifiers, [identifiers, succ](const ProfileBatch::Profiles& byIdentifier) {
                std::vector<UserBaseInfo> profiles;
                for (const auto& identifier : identifiers) {
                    const auto it = byIdentifier.find(identifier);
                    if (it != byIdentifier.end()) profiles.push_back(it->second);
                }
                if (succ) succ(std::move(profiles));
            });
        },
        std::move(fail));
}

void ImClientExtension::delBlackUser(const std::string& identifier, std::function<void()> succ, ImFailBlock fail) {
    delBlackUser(im::ImClient::shared(), identifier, std::move(succ), std::move(fail));
}

void ImClientExtension::delBlackUser(im::ImClient& client, const std::string& identifier, std::function<void()> succ,
                                     ImFailBlock fail) {
    // The client runs neither block when it is empty.
    client.deleteBlackList({identifier}, std::move(succ), std::move(fail));
}

}  // namespace shell

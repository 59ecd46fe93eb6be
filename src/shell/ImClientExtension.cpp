#include "shell/ImClientExtension.h"

#include "im/Conversation.h"
#include "im/ImClient.h"
#include "shell/AppDelegate.h"

namespace shell {

template <class Visit>
void ImClientExtension::forEachPrivateUnread(const im::ImClient& client, Visit&& visit) {
    const std::int64_t count = client.getConversationCount();
    for (std::int64_t i = 0; i < count; ++i) {
        const auto conversation = client.getConversationByIndex(i);
        if (!conversation || conversation->getType() != im::ConversationType::C2C) continue;
        if (conversation->getReceiver() == AppDelegate::kSystemSender) continue;
        if (!visit(conversation->getUnReadMessageNum())) return;
    }
}

std::int64_t ImClientExtension::getAllUnReadMessageNum() {
    return getAllUnReadMessageNum(im::ImClient::shared());
}

std::int64_t ImClientExtension::getAllUnReadMessageNum(const im::ImClient& client) {
    std::int64_t total = 0;
    forEachPrivateUnread(client, [&total](std::int64_t unread) {
        total += unread;
        return true;
    });
    return total;
}

bool ImClientExtension::hasNoRead() { return hasNoRead(im::ImClient::shared()); }

bool ImClientExtension::hasNoRead(const im::ImClient& client) {
    bool unread = false;
    forEachPrivateUnread(client, [&unread](std::int64_t count) {
        unread = count > 0;
        return !unread;
    });
    return unread;
}

}  // namespace shell

#include "shell/ImClientExtension.h"

#include "im/Conversation.h"
#include "im/ImClient.h"
#include "shell/AppDelegate.h"

namespace shell {

std::int64_t ImClientExtension::getAllUnReadMessageNum() {
    return getAllUnReadMessageNum(im::ImClient::shared());
}

std::int64_t ImClientExtension::getAllUnReadMessageNum(const im::ImClient& client) {
    std::int64_t total = 0;
    const std::int64_t count = client.getConversationCount();
    for (std::int64_t i = 0; i < count; ++i) {
        const auto conversation = client.getConversationByIndex(i);
        if (!conversation || conversation->getType() != im::ConversationType::C2C) continue;
        if (conversation->getReceiver() == AppDelegate::kSystemSender) continue;
        total += conversation->getUnReadMessageNum();
    }
    return total;
}

}  // namespace shell

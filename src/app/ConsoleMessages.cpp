/*
 * Hands a console `receive` payload to the in-process IM service. deliver puts the server address
 * in place of the placeholder, parses the message list, and can narrow it to one message by turn.
 * It then checks that someone is signed in and belongs to every named group, and only then injects
 * each message. The returned Delivery's error, nobodyToReach and delivered fields report the
 * outcome.
 */
#include "app/ConsoleMessages.h"

#include <algorithm>
#include <vector>

#include "automation/AnswerText.h"
#include "foundation/Settings.h"
#include "im/ImClient.h"
#include "im/ImTypes.h"
#include "im/IncomingMessageList.h"
#include "im/LocalImService.h"

namespace app {

namespace {

constexpr std::string_view kServerPlaceholder = "{server}";

std::string withServer(std::string text) {
    const auto& settings = foundation::Settings::shared();
    const std::string server = settings.get("server.scheme") + "://" + settings.get("server.host");
    for (auto at = text.find(kServerPlaceholder); at != std::string::npos; at = text.find(kServerPlaceholder, at + server.size())) {
        text.replace(at, kServerPlaceholder.size(), server);
    }
    return text;
}

}  // namespace

automation::CommandRunner::Delivery ConsoleMessages::deliver(const std::string& json,
                                                            std::optional<std::size_t> turn) {
    automation::CommandRunner::Delivery delivery;
    std::vector<im::IncomingMessageList::Message> messages;
    if (!im::IncomingMessageList::parse(withServer(json), messages, delivery.error)) return delivery;
    // A turn picks one message and wraps round the list: with 3 messages, turn 4 delivers the
    // second (4 % 3 = 1).
    if (turn) messages = {messages[*turn % messages.size()]};

    const std::string user = im::ImClient::shared().getLoginUser();
    if (user.empty()) {
        delivery.nobodyToReach = true;
        delivery.error = "nobody is signed in to IM to receive the messages";
        return delivery;
    }
    auto service = im::LocalImService::shared();
    // Every group is checked before anything is injected, so one failing group delivers none of
    // the list.
    for (const auto& message : messages) {
        if (message.group.empty()) continue;
        const auto members = service->members(message.group);
        if (std::find(members.begin(), members.end(), user) == members.end()) {
            delivery.nobodyToReach = true;
            delivery.error = "the signed-in user is not in the group " + automation::AnswerText::quoted(message.group);
            return delivery;
        }
    }
    // An empty group means a one-to-one message to the signed-in user; elemsJson is moved out
    // because the list is not read again.
    for (auto& message : messages) {
        if (message.group.empty()) {
            service->injectIncomingJson(user, message.from, im::ConversationType::C2C, "", std::move(message.elemsJson));
        } else {
            service->injectGroupMessageJson(message.group, message.from, std::move(message.elemsJson));
        }
    }
    delivery.delivered = true;
    return delivery;
}

}  // namespace app

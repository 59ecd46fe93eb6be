#pragma once

#include <memory>

namespace im {
class Conversation;
class Message;
}  // namespace im

namespace shell {

// The object of C2CMessagesNotification: the received one-to-one message and its conversation
// (a live handle, so its unread count is current when an observer reads it).
struct C2CMessageObject {
    std::shared_ptr<im::Message> msg;
    std::shared_ptr<im::Conversation> conversation;
};

}  // namespace shell

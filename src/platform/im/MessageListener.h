#pragma once

#include <memory>
#include <vector>

namespace im {

class Message;

// Receives each delivered batch of messages on the main loop, after the batch has been stored
// and counted (unread counts and conversation order already include it).
class MessageListener {
public:
    virtual ~MessageListener();
    virtual void onNewMessage(const std::vector<std::shared_ptr<Message>>& msgs) = 0;
};

}  // namespace im

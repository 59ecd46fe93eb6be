#pragma once

#include <memory>

#include "models/shell/UserInfo.h"
#include "shell/ScreenSeam.h"

namespace im {
class Conversation;
}

namespace shell {

// The private chat with one peer: the IM one-to-one conversation and the peer's record (userId,
// name, avatar, txIdentifier); the chat screens fill it.
struct ChatScreenSeam : ScreenSeam<ChatScreenSeam, const std::shared_ptr<im::Conversation>&, const UserInfo&> {
    static constexpr const char* kScreen = "ChatViewController";
};

}  // namespace shell

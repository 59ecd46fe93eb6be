#pragma once

#include <string>

#include "im/ImTypes.h"

namespace im {

// One message as it travels between a client and the service. `receiver` names the
// conversation from the point of view of whoever holds the envelope: on a send it is the target
// (peer or group id); on a delivery it is the conversation of the recipient (the group id, or
// the sender for a one-to-one message). Elements travel as their stored JSON text.
struct ImEnvelope {
    std::string msgId;
    std::string sender;
    ConversationType type = ConversationType::Invalid;
    std::string receiver;
    double timestamp = 0;
    std::string elemsJson;
};

}  // namespace im

#pragma once

// The server's live room and gift operations, as methods of WebClient (which derives from this class).

#include "api/ApiTypes.h"

namespace api {

class WebClient;

class LiveRoomOperations {
public:

protected:
    LiveRoomOperations() = default;
    ~LiveRoomOperations() = default;

private:
    WebClient& client();
};

}  // namespace api

#pragma once

// The server's profile, social, tag and feedback operations, as methods of WebClient (which derives from this class).

#include "api/ApiTypes.h"

namespace api {

class WebClient;

class ProfileOperations {
public:

protected:
    ProfileOperations() = default;
    ~ProfileOperations() = default;

private:
    WebClient& client();
};

}  // namespace api

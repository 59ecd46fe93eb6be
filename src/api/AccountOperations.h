#pragma once

// The server's account and session operations, as methods of WebClient (which derives from this class).

#include "api/ApiTypes.h"

namespace api {

class WebClient;

class AccountOperations {
public:

protected:
    AccountOperations() = default;
    ~AccountOperations() = default;

private:
    WebClient& client();
};

}  // namespace api

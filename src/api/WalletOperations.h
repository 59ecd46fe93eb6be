#pragma once

// The server's wallet and payment operations, as methods of WebClient (which derives from this class).

#include "api/ApiTypes.h"

namespace api {

class WebClient;

class WalletOperations {
public:

protected:
    WalletOperations() = default;
    ~WalletOperations() = default;

private:
    WebClient& client();
};

}  // namespace api

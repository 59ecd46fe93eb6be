#pragma once

// The server's browsing, search and rank operations, as methods of WebClient (which derives from this class).

#include "api/ApiTypes.h"

namespace api {

class WebClient;

class BrowseOperations {
public:

protected:
    BrowseOperations() = default;
    ~BrowseOperations() = default;

private:
    WebClient& client();
};

}  // namespace api

#pragma once

// The server's want-order (task) operations, as methods of WebClient (which derives from this class).

#include "api/ApiTypes.h"

namespace api {

class WebClient;

class TaskOperations {
public:

protected:
    TaskOperations() = default;
    ~TaskOperations() = default;

private:
    WebClient& client();
};

}  // namespace api

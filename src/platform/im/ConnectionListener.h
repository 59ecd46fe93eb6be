#pragma once

#include <string>

namespace im {

// Connection state changes, on the main loop. Every method does nothing by default.
class ConnectionListener {
public:
    virtual ~ConnectionListener();
    virtual void onConnSucc() {}
    virtual void onConnFailed(int /*code*/, const std::string& /*err*/) {}
    virtual void onConnecting() {}
    virtual void onDisconnect(int /*code*/, const std::string& /*err*/) {}
};

}  // namespace im

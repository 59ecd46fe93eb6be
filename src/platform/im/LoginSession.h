#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "im/ImTransportSink.h"

namespace im {

class ClientCore;

// The receiver the client hands the service for one login. Every login gets its own, numbered
// by the client; what the service pushes through it reaches the client only while that login
// is still the client's current one and signed in as the same user. A receiver the service
// keeps after a logout it refused, after a user switch or after a login that was called off
// therefore goes quiet. Holds the client weakly.
class LoginSession : public ImTransportSink {
public:
    LoginSession(std::weak_ptr<ClientCore> core, uint64_t number, std::string user);

    uint64_t number() const { return number_; }
    const std::string& user() const { return user_; }

    void deliver(const std::vector<ImEnvelope>& batch) override;
    void forceOffline() override;
    void userSigExpired() override;
    void disconnected(int code, const std::string& msg) override;

private:
    // The client, when this is still its current, signed-in login.
    std::shared_ptr<ClientCore> current() const;

    std::weak_ptr<ClientCore> core_;
    uint64_t number_;
    std::string user_;
};

}  // namespace im

/*
 * Forwards every transport callback to the client only while current() still finds it; otherwise
 * the call is dropped silently.
 */
#include "im/LoginSession.h"

#include "im/ClientCore.h"

namespace im {

LoginSession::LoginSession(std::weak_ptr<ClientCore> core, uint64_t number, std::string user)
    : core_(std::move(core)), number_(number), user_(std::move(user)) {}

std::shared_ptr<ClientCore> LoginSession::current() const {
    auto core = core_.lock();
    // Null when the client is gone or its isCurrent rejects this login's number and user, so each
    // forwarder below does nothing.
    return core && core->isCurrent(number_, user_) ? core : nullptr;
}

void LoginSession::deliver(const std::vector<ImEnvelope>& batch) {
    if (auto core = current()) core->deliver(batch);
}

void LoginSession::forceOffline() {
    if (auto core = current()) core->forceOffline();
}

void LoginSession::userSigExpired() {
    if (auto core = current()) core->userSigExpired();
}

void LoginSession::disconnected(int code, const std::string& msg) {
    if (auto core = current()) core->disconnected(code, msg);
}

}  // namespace im

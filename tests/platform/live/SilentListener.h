#pragma once

namespace livetest {

// A loopback socket that listens but never accepts: connections to it wait in its backlog and
// stall, and nothing they send is ever answered.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return port_; }
    // A connection waits in the backlog.
    bool hasCaller() const;

    // A port nobody listens on: bound, then released.
    static int closedPort();

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace livetest

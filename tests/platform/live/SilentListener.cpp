/*
 * Opens a TCP socket on the loopback address with a port the system picks and reads that port
 * back. The socket is closed when the object is destroyed, and closedPort makes one only to report
 * its port after it is released.
 */
#include "SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace livetest {

SilentListener::SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address has port 0, so bind chooses a free port; getsockname below fills in the
    // one it chose.
    socklen_t length = sizeof address;
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
    close(fd_);
}

bool SilentListener::hasCaller() const {
    pollfd p{fd_, POLLIN, 0};
    // A zero timeout makes this an immediate check: a connection waiting in the backlog makes the
    // socket readable.
    return poll(&p, 1, 0) == 1;
}

int SilentListener::closedPort() {
    SilentListener listener;
    return listener.port();
}

}  // namespace livetest

/*
 * Drives a raw TCP socket to the loopback address for byte-level server tests: the constructor
 * connects, send writes, and the two read loops collect replies into a buffer. readUntil and
 * readUntilClosed each turn their budget into a deadline and call readSome repeatedly, so every
 * wait shares that one deadline. Everything read stays in `received_` and is never cleared, so a
 * later read also sees bytes from earlier reads. A failed socket or connect leaves `fd_` at -1,
 * which every call checks.
 */
#include "support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace qvtest {

namespace {

using Clock = std::chrono::steady_clock;

double secondsLeft(Clock::time_point deadline) {
    return std::chrono::duration<double>(deadline - Clock::now()).count();
}

}  // namespace

RawConnection::RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
    // A short send only removes the bytes already written, and the loop sends the rest; an
    // interrupted send retries without losing any.
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
}

bool RawConnection::readSome(double realSeconds, bool& closed) {
    closed = false;
    pollfd poll{fd_, POLLIN, 0};
    // One millisecond is added so a leftover under a millisecond (0.0004 s gives 0 + 1 = 1) still
    // waits briefly instead of polling without blocking.
    const int ready = ::poll(&poll, 1, static_cast<int>(realSeconds * 1000) + 1);
    if (ready <= 0) return false;
    char chunk[4096];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    // An interrupted recv reports progress with `closed` false, so the caller checks its deadline
    // and reads again.
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
        closed = true;  // an orderly close, or a reset
        return true;
    }
    received_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> RawConnection::readUntilClosed(double realSeconds) {
    // Without a connection there is nothing to wait for, so whatever was buffered (empty) is
    // returned as if already closed.
    if (fd_ < 0) return received_;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(realSeconds));
    for (;;) {
        const double left = secondsLeft(deadline);
        if (left <= 0) return std::nullopt;
        bool closed = false;
        if (!readSome(left, closed)) continue;
        if (closed) return received_;
    }
}

bool RawConnection::readUntil(std::string_view bytes, double realSeconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(realSeconds));
    while (fd_ >= 0 && received_.find(bytes) == std::string::npos) {
        const double left = secondsLeft(deadline);
        if (left <= 0) return false;
        bool closed = false;
        // Once the peer has closed, no more bytes can come, so the answer is whether the buffer
        // already holds them.
        if (readSome(left, closed) && closed) return received_.find(bytes) != std::string::npos;
    }
    return fd_ >= 0;
}

}  // namespace qvtest

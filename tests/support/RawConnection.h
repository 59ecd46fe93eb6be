#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvtest {

// A plain TCP connection to 127.0.0.1, for what no HTTP client sends: a request cut short, a
// request line holding control bytes, a connection kept open after its reply. Closed with it.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(std::string_view bytes);
    // What the server sends until it closes the connection; nullopt when it is still open
    // after `realSeconds`.
    std::optional<std::string> readUntilClosed(double realSeconds);
    // Reads until `bytes` has come (true) or the connection ends or `realSeconds` pass.
    bool readUntil(std::string_view bytes, double realSeconds);

private:
    // Waits at most `realSeconds` for data; false when none came. `closed` when the peer ended.
    bool readSome(double realSeconds, bool& closed);

    int fd_ = -1;
    std::string received_;
};

}  // namespace qvtest

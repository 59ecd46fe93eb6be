#include "support/FixtureServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/EndingThreads.h"

namespace qvtest {

// A small HTTP/1.1 server of our own rather than a library one: the
// recording must show every header field exactly as sent (empty values
// included, nothing decoded), and dropping or closing a connection must be
// immediate and deterministic.

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool namesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

// `body` in chunked transfer encoding: one chunk (none when empty), then the last one.
std::string chunkedBody(const std::string& body) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    return body.empty() ? "0\r\n\r\n" : size + body + "\r\n0\r\n\r\n";
}

std::string reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

std::optional<std::size_t> parseSize(std::string_view text, int base) {
    text = trim(text);
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::size_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * static_cast<std::size_t>(base) + static_cast<std::size_t>(digit);
    }
    return value;
}

// The value of parameter `name` in a header value such as
// `form-data; name="file"; filename="a.jpg"`.
std::optional<std::string> parameter(std::string_view value, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = value.find(';', pos)) != std::string_view::npos) {
        ++pos;
        std::string_view rest = trim(value.substr(pos));
        const auto eq = rest.find('=');
        if (eq == std::string_view::npos) continue;
        if (!namesEqual(trim(rest.substr(0, eq)), name)) continue;
        std::string_view v = trim(rest.substr(eq + 1));
        if (!v.empty() && v.front() == '"') {
            const auto close = v.find('"', 1);
            return std::string(
                v.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        }
        return std::string(v.substr(0, v.find(';')));
    }
    return std::nullopt;
}

std::vector<FixtureServer::MultipartField> parseMultipart(const std::string& body,
                                                          const std::string& boundary) {
    std::vector<FixtureServer::MultipartField> fields;
    const std::string delimiter = "--" + boundary;
    std::size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        if (body.compare(pos, 2, "--") == 0) break;  // closing delimiter
        if (body.compare(pos, 2, "\r\n") != 0) break;
        pos += 2;
        const std::size_t headerEnd = body.find("\r\n\r\n", pos);
        if (headerEnd == std::string::npos) break;
        const std::size_t next = body.find("\r\n" + delimiter, headerEnd + 4);
        if (next == std::string::npos) break;
        FixtureServer::MultipartField field;
        std::string_view headers(body.data() + pos, headerEnd - pos);
        while (!headers.empty()) {
            const auto eol = headers.find("\r\n");
            std::string_view line = headers.substr(0, eol);
            headers = eol == std::string_view::npos ? std::string_view() : headers.substr(eol + 2);
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string_view name = trim(line.substr(0, colon));
            const std::string_view value = trim(line.substr(colon + 1));
            if (namesEqual(name, "Content-Disposition")) {
                field.name = parameter(value, "name").value_or("");
                field.fileName = parameter(value, "filename").value_or("");
            } else if (namesEqual(name, "Content-Type")) {
                field.contentType = std::string(value);
            }
        }
        field.content = body.substr(headerEnd + 4, next - headerEnd - 4);
        fields.push_back(std::move(field));
        pos = next + 2;
    }
    return fields;
}

// Buffered reading from one connection.
class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}

    // One line without its CRLF; nullopt when the peer closed.
    std::optional<std::string> line() {
        for (;;) {
            const auto eol = buffer_.find("\r\n");
            if (eol != std::string::npos) {
                std::string out = buffer_.substr(0, eol);
                buffer_.erase(0, eol + 2);
                return out;
            }
            if (buffer_.size() > (1u << 20) || !fill()) return std::nullopt;
        }
    }

    bool read(std::size_t n, std::string& out) {
        while (buffer_.size() < n) {
            if (!fill()) return false;
        }
        out.append(buffer_, 0, n);
        buffer_.erase(0, n);
        return true;
    }

    bool write(const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    bool fill() {
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof(chunk), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
    }

    int fd_;
    std::string buffer_;
};

}  // namespace

const std::string& FixtureServer::garbageBody() {
    static constexpr char kBytes[] = "\x89<html>not json at all\x00\xff{\"";
    static const std::string body(kBytes, sizeof(kBytes) - 1);
    return body;
}

FixtureServer::Reply FixtureServer::Reply::json(std::string body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

bool FixtureServer::RecordedRequest::hasHeader(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (namesEqual(key, name)) return true;
    }
    return false;
}

std::string FixtureServer::RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (namesEqual(key, name)) return value;
    }
    return {};
}

const FixtureServer::MultipartField* FixtureServer::RecordedRequest::field(
    std::string_view name) const {
    for (const auto& part : multipart) {
        if (part.name == name) return &part;
    }
    return nullptr;
}

struct FixtureServer::Impl {
    int listenFd = -1;
    int port = -1;
    std::thread acceptThread;

    mutable std::mutex mutex;
    mutable std::condition_variable recorded;  // a request was recorded
    std::condition_variable released;          // held replies should end
    uint64_t releaseGeneration = 0;
    bool stopping = false;
    // Open connection sockets: whether each waits for (the rest of) a request, and since when.
    struct Open {
        bool waiting = true;
        std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    };
    std::map<int, Open> connections;
    // The connection threads not joined yet: one whose serving is over still ends on its own,
    // and is joined by the accept loop when the next connection comes, or by stop().
    foundation::EndingThreads threads;
    std::size_t maxConnections = 64;
    double idleTimeoutSeconds = 60;
    std::function<std::thread(std::function<void()>)> startThread;
    std::function<void(std::thread&)> joinThread;

    // Gates: the replies held for the test to let go one at a time.
    struct Gate {
        uint64_t id = 0;
        std::optional<std::size_t> nth;  // only this request, or every one
        std::size_t seen = 0;            // requests to the path since the gate was set
    };
    struct HeldReply {
        std::string path;
        uint64_t gate = 0;
        std::size_t n = 0;
        bool released = false;
        bool done = false;  // written, or the connection is gone
    };
    std::map<std::string, Gate, std::less<>> gates;
    std::vector<std::shared_ptr<HeldReply>> held;
    uint64_t nextGateId = 1;
    std::condition_variable heldDone;  // a released reply was written (or could not be)

    std::deque<RecordedRequest> log;
    std::optional<std::size_t> recordLimit;
    std::map<std::string, Reply, std::less<>> standing;
    std::map<std::string, std::deque<Reply>, std::less<>> once;
    std::map<std::string, Handler, std::less<>> hooks;
    Handler fallback = fixedReply(Reply{404, "not found", "text/plain"});

    static Handler fixedReply(Reply reply) {
        return [reply = std::move(reply)](const RecordedRequest&) { return reply; };
    }
    // Listens on 127.0.0.1:port (0 = a free one); false, with `error`, when it cannot.
    bool listen(int port, std::string& error);
    void record(const RecordedRequest& request);
    void acceptLoop();
    // Under the mutex: starts the thread that serves `fd`; false when no thread could be made.
    bool startServing(int fd);
    void serve(int fd);
    // Waits for each thread to end; without the mutex, which an ending thread takes last.
    void join(std::vector<std::thread>& over) const;
    // Under the mutex: room for one more connection, made by closing the one that has waited
    // longest for a request; false when every open one is busy with a request.
    bool makeRoom();
    void setWaiting(int fd, bool waiting);
    enum class Read { Request, Over, Refused };
    // Reads one request: Over when the connection is over, Refused for a request line that
    // holds a control byte.
    Read readRequest(Connection& connection, RecordedRequest& request, bool& keepAlive);
    // The scripted reply for a request (a one-shot reply taken off its queue, or the standing
    // one), chosen under `mutex` together with the request's recording and gate, so one-shot
    // replies go to requests in the order the server recorded them; nullopt leaves the choice
    // to `hook` (the path's handler or the fallback), which runs outside the lock.
    std::optional<Reply> scriptedReplyLocked(const RecordedRequest& request, Handler& hook);
    static Reply replyOfHook(const Handler& hook, const RecordedRequest& request);
    void hold(double seconds, uint64_t generation);
    // Under the mutex: the gate's entry for a request just recorded, when its gate holds it.
    std::shared_ptr<HeldReply> gateFor(const RecordedRequest& request);
    // Under the mutex: the entry `which` names in the path's current gate, or null.
    std::shared_ptr<HeldReply> findHeld(const Held& which) const;
    std::size_t heldFor(std::string_view path) const;
};

std::shared_ptr<FixtureServer::Impl::HeldReply> FixtureServer::Impl::gateFor(const RecordedRequest& request) {
    auto found = gates.find(request.path);
    if (found == gates.end()) return nullptr;
    Gate& gate = found->second;
    ++gate.seen;
    if (gate.nth && *gate.nth != gate.seen) return nullptr;
    auto entry = std::make_shared<HeldReply>();
    entry->path = request.path;
    entry->gate = gate.id;
    entry->n = gate.seen;
    held.push_back(entry);
    return entry;
}

std::shared_ptr<FixtureServer::Impl::HeldReply> FixtureServer::Impl::findHeld(const Held& which) const {
    auto gate = gates.find(which.path);
    if (gate == gates.end()) return nullptr;
    for (const auto& entry : held) {
        if (entry->gate == gate->second.id && entry->n == which.n) return entry;
    }
    return nullptr;
}

std::size_t FixtureServer::Impl::heldFor(std::string_view path) const {
    auto gate = gates.find(path);
    if (gate == gates.end()) return 0;
    std::size_t count = 0;
    for (const auto& entry : held) count += entry->gate == gate->second.id ? 1 : 0;
    return count;
}

void FixtureServer::Impl::acceptLoop() {
    for (;;) {
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the listening socket was shut down
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        // A peer that sends nothing more, or takes no more, ends its connection in time.
        timeval idle{};
        idle.tv_sec = static_cast<time_t>(idleTimeoutSeconds);
        idle.tv_usec = static_cast<suseconds_t>((idleTimeoutSeconds - static_cast<double>(idle.tv_sec)) * 1e6);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof(idle));
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof(idle));
        std::vector<std::thread> over;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) {
                ::close(fd);
                return;  // stop() joins what is left
            }
            over = threads.takeEnded();
            // A connection that cannot be served (every one is busy with a request, or no
            // thread can be made) is closed; the server goes on.
            if (!makeRoom() || !startServing(fd)) ::close(fd);
        }
        join(over);
    }
}

bool FixtureServer::Impl::startServing(int fd) {
    auto work = [this, fd] { serve(fd); };
    try {
        // Made under the mutex, which the thread takes first: it is kept before its serving
        // can be over.
        threads.add(startThread ? startThread(std::move(work)) : std::thread(std::move(work)));
    } catch (const std::system_error&) {
        return false;  // no thread to serve it (a process limit)
    }
    connections[fd] = Open{};
    return true;
}

void FixtureServer::Impl::join(std::vector<std::thread>& over) const {
    for (auto& thread : over) {
        if (joinThread) {
            joinThread(thread);
        } else {
            thread.join();
        }
    }
}

bool FixtureServer::Impl::makeRoom() {
    if (connections.size() < maxConnections) return true;
    auto oldest = connections.end();
    for (auto it = connections.begin(); it != connections.end(); ++it) {
        if (it->second.waiting && (oldest == connections.end() || it->second.since < oldest->second.since)) oldest = it;
    }
    if (oldest == connections.end()) return false;
    // Its thread wakes, finds the connection over and closes it.
    ::shutdown(oldest->first, SHUT_RDWR);
    connections.erase(oldest);
    return true;
}

void FixtureServer::Impl::setWaiting(int fd, bool waiting) {
    std::lock_guard<std::mutex> lock(mutex);
    auto open = connections.find(fd);
    if (open == connections.end()) return;
    open->second.waiting = waiting;
    open->second.since = std::chrono::steady_clock::now();
}

FixtureServer::Impl::Read FixtureServer::Impl::readRequest(Connection& connection, RecordedRequest& request,
                                                           bool& keepAlive) {
    std::optional<std::string> requestLine = connection.line();
    while (requestLine && requestLine->empty()) requestLine = connection.line();  // stray CRLF
    if (!requestLine) return Read::Over;
    // Method and target go into records and logs as they are: a bare line break (or any other
    // control byte) there could write a line of its own into a log.
    for (const char c : *requestLine) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return Read::Refused;
    }
    const auto sp1 = requestLine->find(' ');
    const auto sp2 = requestLine->rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) return Read::Over;
    request.method = requestLine->substr(0, sp1);
    request.target = requestLine->substr(sp1 + 1, sp2 - sp1 - 1);
    request.path = request.target.substr(0, request.target.find('?'));
    const std::string version = requestLine->substr(sp2 + 1);

    for (;;) {
        std::optional<std::string> headerLine = connection.line();
        if (!headerLine) return Read::Over;
        if (headerLine->empty()) break;
        const auto colon = headerLine->find(':');
        if (colon == std::string::npos) continue;
        request.headers.emplace_back(
            std::string(trim(std::string_view(*headerLine).substr(0, colon))),
            std::string(trim(std::string_view(*headerLine).substr(colon + 1))));
    }

    const std::string connectionHeader = lowered(request.header("Connection"));
    keepAlive =
        version == "HTTP/1.1" ? connectionHeader != "close" : connectionHeader == "keep-alive";

    if (lowered(request.header("Expect")) == "100-continue") {
        if (!connection.write("HTTP/1.1 100 Continue\r\n\r\n")) return Read::Over;
    }
    if (lowered(request.header("Transfer-Encoding")).find("chunked") != std::string::npos) {
        for (;;) {
            std::optional<std::string> sizeLine = connection.line();
            if (!sizeLine) return Read::Over;
            const auto size =
                parseSize(std::string_view(*sizeLine).substr(0, sizeLine->find(';')), 16);
            if (!size) return Read::Over;
            if (*size == 0) {
                while (true) {  // trailer fields, then the empty line
                    std::optional<std::string> trailer = connection.line();
                    if (!trailer) return Read::Over;
                    if (trailer->empty()) break;
                }
                break;
            }
            std::string crlf;
            if (!connection.read(*size, request.body) || !connection.read(2, crlf)) return Read::Over;
        }
    } else if (request.hasHeader("Content-Length")) {
        const auto length = parseSize(request.header("Content-Length"), 10);
        if (!length || !connection.read(*length, request.body)) return Read::Over;
    }

    const std::string contentType = request.header("Content-Type");
    if (lowered(contentType).rfind("multipart/form-data", 0) == 0) {
        if (auto boundary = parameter(contentType, "boundary"))
            request.multipart = parseMultipart(request.body, *boundary);
    }
    return Read::Request;
}

void FixtureServer::Impl::serve(int fd) {
    Connection connection(fd);
    for (;;) {
        RecordedRequest request;
        bool keepAlive = true;
        setWaiting(fd, true);
        const Read read = readRequest(connection, request, keepAlive);
        if (read == Read::Refused) {
            static const std::string kRefusal = "control bytes in the request line";
            connection.write("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: " +
                             std::to_string(kRefusal.size()) + "\r\nConnection: close\r\n\r\n" + kRefusal);
            break;
        }
        if (read != Read::Request) break;
        setWaiting(fd, false);
        {
            sockaddr_in peer{};
            socklen_t length = sizeof(peer);
            if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
                request.remotePort = ntohs(peer.sin_port);
            }
        }
        uint64_t generation = 0;
        std::shared_ptr<HeldReply> gated;
        std::optional<Reply> scripted;
        Handler hook;
        {
            std::lock_guard<std::mutex> lock(mutex);
            record(request);
            gated = gateFor(request);
            // A release that comes once the request is visible ends its hold.
            generation = releaseGeneration;
            scripted = scriptedReplyLocked(request, hook);
        }
        recorded.notify_all();
        // Whatever way this exchange ends, a release waiting for it hears of it.
        const auto sent = [&] {
            if (!gated) return;
            {
                std::lock_guard<std::mutex> lock(mutex);
                gated->done = true;
            }
            heldDone.notify_all();
            gated.reset();
        };

        const Reply reply = scripted ? std::move(*scripted) : replyOfHook(hook, request);
        if (gated) {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [&] { return stopping || gated->released; });
        }
        hold(reply.delaySeconds, generation);
        if (reply.dropConnection) {
            sent();
            break;
        }

        const std::string& body = reply.garbage ? garbageBody() : reply.body;
        std::string head =
            "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
        if (!reply.contentType.empty()) head += "Content-Type: " + reply.contentType + "\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        if (reply.chunked) head += "Transfer-Encoding: chunked\r\n";
        else head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        const bool written = connection.write(head) &&
                             (request.method == "HEAD" || connection.write(reply.chunked ? chunkedBody(body) : body));
        sent();
        if (!written || !keepAlive) break;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        connections.erase(fd);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        // The last touch of *this: whoever joins the thread waits for the rest of its end.
        threads.ended(std::this_thread::get_id());
    }
}

// Under the mutex.
void FixtureServer::Impl::record(const RecordedRequest& request) {
    if (recordLimit && *recordLimit == 0) return;
    log.push_back(request);
    if (recordLimit && log.size() > *recordLimit) log.pop_front();
}

std::optional<FixtureServer::Reply> FixtureServer::Impl::scriptedReplyLocked(const RecordedRequest& request,
                                                                            Handler& hook) {
    auto queued = once.find(request.path);
    if (queued != once.end() && !queued->second.empty()) {
        Reply reply = std::move(queued->second.front());
        queued->second.pop_front();
        return reply;
    }
    auto h = hooks.find(request.path);
    if (h != hooks.end()) {
        hook = h->second;
    } else if (auto s = standing.find(request.path); s != standing.end()) {
        return s->second;
    } else {
        hook = fallback;
    }
    return std::nullopt;
}

FixtureServer::Reply FixtureServer::Impl::replyOfHook(const Handler& hook, const RecordedRequest& request) {
    try {
        return hook(request);
    } catch (const std::exception& e) {
        return Reply{500, std::string("fixture handler threw: ") + e.what(), "text/plain"};
    }
}

void FixtureServer::Impl::hold(double seconds, uint64_t generation) {
    if (seconds <= 0) return;
    std::unique_lock<std::mutex> lock(mutex);
    released.wait_for(lock, std::chrono::duration<double>(seconds),
                      [&] { return stopping || releaseGeneration != generation; });
}

bool FixtureServer::Impl::listen(int wanted, std::string& error) {
    if (wanted < 0 || wanted > 65535) {
        error = "FixtureServer: no such port " + std::to_string(wanted);
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("FixtureServer: no socket: ") + std::strerror(errno);
        return false;
    }
    // The port of a server that stopped or was killed stays held by its closed connections
    // (TIME_WAIT, FIN_WAIT2) for up to a minute, and binding it again needs SO_REUSEADDR on
    // both sides: the new listener's and, inherited from its listener, each lingering
    // connection's. A given port asks for it before bind, to take a port a previous run left.
    // Port 0 asks only once bound: with it set before, the kernel may pick a port whose bind
    // succeeds but whose listen then fails.
    const int one = 1;
    if (wanted != 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(wanted));
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        (wanted == 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) != 0) ||
        ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = "FixtureServer: cannot listen on 127.0.0.1:" + std::to_string(wanted) + ": " +
                std::strerror(errno);
        ::close(fd);
        return false;
    }
    listenFd = fd;
    port = ntohs(address.sin_port);
    // Listening already: clients may connect as soon as this returns.
    acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

FixtureServer::FixtureServer() : FixtureServer(Options{}) {}

FixtureServer::FixtureServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->recordLimit = options.recordLimit;
    impl_->maxConnections = std::max<std::size_t>(options.maxConnections, 1);
    impl_->idleTimeoutSeconds = std::max(options.idleTimeoutSeconds, 0.001);
    impl_->startThread = std::move(options.startThread);
    impl_->joinThread = std::move(options.joinThread);
    std::string error;
    if (!impl_->listen(options.port, error)) throw std::runtime_error(error);
}

std::unique_ptr<FixtureServer> FixtureServer::create(Options options, std::string& error) {
    try {
        return std::make_unique<FixtureServer>(std::move(options));
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
}

FixtureServer::~FixtureServer() {
    stop();
}

void FixtureServer::stop() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->stopping = true;
        // Wakes blocked reads of every connection (idle keep-alive ones too).
        for (const auto& [fd, open] : impl_->connections) ::shutdown(fd, SHUT_RDWR);
    }
    impl_->released.notify_all();
    ::shutdown(impl_->listenFd, SHUT_RDWR);  // ends the blocked accept()
    if (impl_->acceptThread.joinable()) impl_->acceptThread.join();
    ::close(impl_->listenFd);
    std::vector<std::thread> left;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // A connection accepted just before stopping may have been added late.
        for (const auto& [fd, open] : impl_->connections) ::shutdown(fd, SHUT_RDWR);
        // No thread starts any more: the accept loop has ended.
        left = impl_->threads.takeAll();
    }
    // Returns once each has ended, its thread-local clean-up included: the process may exit
    // right after.
    impl_->join(left);
}

int FixtureServer::port() const {
    return impl_->port;
}

std::string FixtureServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::string FixtureServer::url(std::string_view path) const {
    return baseUrl() + std::string(path);
}

void FixtureServer::reply(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->standing[path] = std::move(reply);
}

void FixtureServer::replyOnce(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->once[path].push_back(std::move(reply));
}

void FixtureServer::onRequest(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->hooks[path] = std::move(handler);
}

void FixtureServer::setDefaultReply(Reply reply) {
    Handler handler = Impl::fixedReply(std::move(reply));
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->fallback = std::move(handler);
}

void FixtureServer::onUnscripted(Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->fallback = std::move(handler);
}

void FixtureServer::clearReplies() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->standing.clear();
    impl_->once.clear();
    impl_->hooks.clear();
}

void FixtureServer::releaseHeldReplies() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        ++impl_->releaseGeneration;
        for (const auto& entry : impl_->held) entry->released = true;
        impl_->gates.clear();
        impl_->held.clear();
    }
    impl_->released.notify_all();
}

void FixtureServer::holdReplies(const std::string& path, std::optional<std::size_t> nth) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->gates[path] = Impl::Gate{impl_->nextGateId++, nth, 0};
}

std::size_t FixtureServer::heldCount(std::string_view path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->heldFor(path);
}

std::size_t FixtureServer::heldNotReleased() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::size_t count = 0;
    for (const auto& entry : impl_->held) count += entry->released ? 0 : 1;
    return count;
}

bool FixtureServer::waitForHeld(std::string_view path, std::size_t n, double realTimeoutSeconds) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->recorded.wait_for(lock, std::chrono::duration<double>(realTimeoutSeconds),
                                    [&] { return impl_->heldFor(path) >= n; });
}

bool FixtureServer::waitForStop(double realTimeoutSeconds) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->released.wait_for(lock, std::chrono::duration<double>(realTimeoutSeconds),
                                    [&] { return impl_->stopping; });
}

bool FixtureServer::release(const Held& which, double realTimeoutSeconds) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    auto entry = impl_->findHeld(which);
    if (!entry || entry->released) return false;
    entry->released = true;
    impl_->released.notify_all();
    return impl_->heldDone.wait_for(lock, std::chrono::duration<double>(realTimeoutSeconds),
                                    [&] { return entry->done || impl_->stopping; }) &&
           entry->done;
}

std::vector<FixtureServer::RecordedRequest> FixtureServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return {impl_->log.begin(), impl_->log.end()};
}

std::vector<FixtureServer::RecordedRequest> FixtureServer::requestsFor(
    std::string_view path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<RecordedRequest> matching;
    for (const auto& request : impl_->log) {
        if (request.path == path) matching.push_back(request);
    }
    return matching;
}

std::size_t FixtureServer::requestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->log.size();
}

void FixtureServer::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->log.clear();
}

bool FixtureServer::waitForRequests(std::size_t n, double realTimeoutSeconds) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->recorded.wait_for(lock, std::chrono::duration<double>(realTimeoutSeconds),
                                    [&] { return impl_->log.size() >= n; });
}

bool FixtureServer::waitForRequestsFor(std::string_view path, std::size_t n,
                                       double realTimeoutSeconds) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->recorded.wait_for(lock, std::chrono::duration<double>(realTimeoutSeconds), [&] {
        std::size_t count = 0;
        for (const auto& request : impl_->log) {
            if (request.path == path) ++count;
        }
        return count >= n;
    });
}

}  // namespace qvtest

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/QvTest.h"

namespace qvtest {

// A scripted HTTP server on 127.0.0.1 (an ephemeral port, or a given one)
// for tests and the fixture process.
//
// It runs on threads of its own from construction to destruction (one per
// open connection, at most Options::maxConnections; a connection that cannot
// be served is closed, never the process ended). Every thread is joined: one
// whose connection is over by the next connection's arrival, the rest by stop(),
// so that none is still ending (its thread-local clean-up, such as OpenSSL's
// per-thread state, running) once stop() has returned or the process exits.
// A request line holding a control byte (a bare line break that would forge a
// line in a log, say) is answered 400 and goes no further: not recorded, no
// handler sees it. Each path answers with the reply scripted for it (one-shot
// replies first, then the standing one, then a handler hook); an unscripted
// path gets the fallback handler's reply, or the default one (404). Every
// request is recorded before its reply is made, so a test can wait for a
// request to arrive while its reply is still held back; a long-running server
// records fewer or none.
//
//   qvtest::FixtureServer server;
//   server.reply("/open/ping", {.body = R"({"success":true})"});
//   server.reply("/slow", {.delaySeconds = 30});      // held: for cancelling
//   server.reply("/gone", {.dropConnection = true});  // closed, no reply
//   server.holdReplies("/wallet");                     // gated: released in the test's order
//   ... two requests to /wallet ...
//   ASSERT_TRUE(server.waitForHeld("/wallet", 2, 5.0));
//   server.release({"/wallet", 2}, 5.0);               // the second request's reply first
//   server.release({"/wallet", 1}, 5.0);
//   ... client posts to server.url("/open/ping") ...
//   ASSERT_TRUE(server.waitForRequests(1, 5.0));
//   EXPECT_EQ(server.requestsFor("/open/ping")[0].header("ticket"), "t");
class FixtureServer {
public:
    struct Reply {
        int status = 200;
        std::string body = "{}";
        // Sent as the Content-Type field; empty sends none.
        std::string contentType = "application/json";
        // Real seconds to hold the reply back (on the server's thread). Ends
        // early on releaseHeldReplies() or when the server stops; only meant
        // to keep a request in flight, never to measure time.
        double delaySeconds = 0;
        // Close the connection without any reply (after the delay).
        bool dropConnection = false;
        // Send the body chunked (in one chunk), with no Content-Length: how a server sends a
        // live stream, whose length nobody knows beforehand.
        bool chunked = false;
        // Replace the body with bytes that are not JSON (content type kept).
        bool garbage = false;
        // Extra header fields of the reply.
        std::vector<std::pair<std::string, std::string>> headers = {};

        // A JSON reply with this body and status.
        static Reply json(std::string body, int status = 200);
    };

    struct MultipartField {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string content;
    };

    struct RecordedRequest {
        std::string method;
        // The path as sent (not decoded), without query string, e.g.
        // "/quenvox-web/open/login".
        std::string path;
        // The request target as sent (path and query).
        std::string target;
        // Every field as sent, in order: names as written, values without
        // surrounding blanks, empty values kept.
        std::vector<std::pair<std::string, std::string>> headers;
        // The raw body (chunked bodies reassembled). For multipart/form-data
        // the parts are also in `multipart`, in the order sent.
        std::string body;
        std::vector<MultipartField> multipart;
        // The client's port: requests sharing a connection share it.
        int remotePort = -1;

        // Header lookups ignore the case of the name.
        bool hasHeader(std::string_view name) const;
        // The first value, or "" when absent.
        std::string header(std::string_view name) const;
        // The first part with this name, or null.
        const MultipartField* field(std::string_view name) const;
    };

    // Runs on a server thread for each request to its path.
    using Handler = std::function<Reply(const RecordedRequest& request)>;

    struct Options {
        // The port of 127.0.0.1 to listen on; 0 takes a free one. Taken again at once after
        // the server before it stopped or was killed, whatever connections of it linger.
        int port = 0;
        // How many requests the record keeps, the oldest dropped first: 0
        // keeps none (a server that runs for days), nullopt every one.
        std::optional<std::size_t> recordLimit = std::nullopt;
        // Connections open at once. One more takes the place of the connection that has
        // waited longest for (the rest of) a request; when every one is busy with a request,
        // the new one is closed unserved.
        std::size_t maxConnections = 64;
        // Real seconds a connection may wait for the next bytes of a request, or for its
        // reply to be taken, before it is closed (a reply held back is not waiting).
        double idleTimeoutSeconds = 60;
        // Starts the thread that serves one connection and hands it over; throws
        // std::system_error when no thread can be made, as std::thread does. Empty: std::thread.
        // (Tests make it fail.)
        std::function<std::thread(std::function<void()>)> startThread = {};
        // Waits until a connection thread has ended, its own clean-up included. Empty:
        // std::thread::join. (Tests hold a thread's end, to see who waits for it.)
        std::function<void(std::thread&)> joinThread = {};
    };

    // The body sent for a Reply with `garbage` set.
    static const std::string& garbageBody();

    // Listening once constructed; throws std::runtime_error, saying why,
    // when the port cannot be taken.
    FixtureServer();
    explicit FixtureServer(Options options);
    // The same without the exception: null, with `error` saying why, when
    // the port cannot be taken.
    static std::unique_ptr<FixtureServer> create(Options options, std::string& error);
    ~FixtureServer();

    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT"
    std::string baseUrl() const;
    // baseUrl() + path
    std::string url(std::string_view path) const;

    // The standing reply of a path (replaces the previous one).
    void reply(const std::string& path, Reply reply);
    // A reply used once, before the standing one; several queue up in order.
    void replyOnce(const std::string& path, Reply reply);
    // A hook that makes the reply of a path (used when no one-shot reply is
    // queued; takes precedence over the standing reply).
    void onRequest(const std::string& path, Handler handler);
    // The reply of unscripted paths (404 "not found" as text by default);
    // replaces the fallback handler.
    void setDefaultReply(Reply reply);
    // A hook that makes the reply of every unscripted path, from the request
    // (its path included); replaces the default reply. A hook that throws
    // answers 500, as onRequest's do.
    void onUnscripted(Handler handler);
    // Forgets every scripted reply and hook (the default reply or fallback
    // handler stays).
    void clearReplies();

    // --- gates: replies held until the test lets them go, one at a time, in its order.
    // A request a gate holds: the n-th request to `path` (1 = the first) since the gate was
    // set on it.
    struct Held {
        std::string path;
        std::size_t n = 1;
    };
    // Holds the replies to `path` from now on: every one, or only the `nth` request to it
    // (1 = the next). Each reply is chosen when its request arrives, as usual, and sent when
    // release() lets it go (after its own delay, if it has one). Setting a gate again on the
    // same path counts afresh; replies the earlier one still holds stay held until
    // releaseHeldReplies() or stop().
    void holdReplies(const std::string& path, std::optional<std::size_t> nth = std::nullopt);
    // How many requests the gate on `path` has held so far (released ones included).
    std::size_t heldCount(std::string_view path) const;
    // Requests held and not yet let go, over every gate.
    std::size_t heldNotReleased() const;
    // Waits (real time) until the gate on `path` has held at least n requests.
    bool waitForHeld(std::string_view path, std::size_t n, double realTimeoutSeconds) const;
    // Lets one held reply go and waits (real time, bounded) until it has been written to its
    // connection (or the connection turned out to be gone). False when the gate never held
    // that request, it was let go before, or the write did not end in time.
    bool release(const Held& held, double realTimeoutSeconds);

    // Ends every reply delay now and lets every held reply go at once, in no set order; the
    // gates are lifted.
    void releaseHeldReplies();

    // What the record keeps (every request unless Options::recordLimit),
    // oldest first.
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsFor(std::string_view path) const;
    std::size_t requestCount() const;
    void clearRequests();
    // Waits (real time) until the record holds at least n requests, in all
    // or for one path. True when it does.
    bool waitForRequests(std::size_t n, double realTimeoutSeconds) const;
    bool waitForRequestsFor(std::string_view path, std::size_t n, double realTimeoutSeconds) const;

    // Stops serving: held replies end, open connections are closed, and it
    // returns once every thread of the server has ended. Called by the
    // destructor; idempotent.
    void stop();
    // Waits (real time) until stop() has begun; true when it has. For a hook that must still
    // be running when the server stops (a test of what a tear-down waits for).
    bool waitForStop(double realTimeoutSeconds) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest

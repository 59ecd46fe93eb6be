#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace livevideo {

// A local RTMP media server for tests and the runnable app: nginx with its RTMP module, in the
// foreground as a child process, listening on 127.0.0.1 only, with a generated configuration
// and every file it writes (configuration, pid, error log) in a temporary folder removed at
// stop. Streams are pushed to and played from rtmp://127.0.0.1:PORT/live/<name>; a player of
// a stream that nobody publishes is turned away (and one playing is dropped when its
// publisher leaves), and new players start at a key frame.
//
//   livevideo::MediaServer server;
//   if (!server.start()) fail(server.error());
//   pusher->startPush(server.streamUrl("room1"));
//
// The binary and the module come from the settings "live.nginx" and "live.rtmpModule" (else
// Debian's paths); the package setup installs both. The child is killed if the thread that
// started it dies. Not thread-safe: one owner.
class MediaServer {
public:
    struct Options {
        // 0: a free port is chosen at start.
        int port = 0;
        // Empty: the settings, then the Debian paths.
        std::string nginxPath;
        std::string modulePath;
        // Real seconds to wait for the server to answer.
        double startTimeout = 10;
    };

    MediaServer();
    explicit MediaServer(Options options);
    ~MediaServer();
    MediaServer(const MediaServer&) = delete;
    MediaServer& operator=(const MediaServer&) = delete;

    // Starts the server and waits until it answers as an RTMP server. False, with error(), when
    // it cannot start. Starting a running server does nothing.
    bool start();
    // Stops the server (SIGTERM, then SIGKILL if it lingers) and removes its folder.
    void stop();
    bool isRunning() const { return pid_ > 0; }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // "rtmp://127.0.0.1:PORT/live".
    std::string baseUrl() const;
    // baseUrl() + "/" + name.
    std::string streamUrl(std::string_view name) const;
    const std::string& error() const { return error_; }
    // The server's error log so far ("" when none).
    std::string errorLog() const;

    // Whether something takes TCP connections on 127.0.0.1:port.
    static bool takesConnections(int port);
    // Whether an RTMP server answers on 127.0.0.1:port: it answers the opening of the
    // handshake within `seconds` of real time.
    static bool answersRtmp(int port, double seconds);
    // Letters, digits, '_', '-' and '.', not starting with '.', at most 64 bytes.
    static bool isValidStreamName(std::string_view name);

private:
    bool launch();
    bool waitUntilReady(int port);
    // Whether the child has ended (then reaped, with error() saying how).
    bool childExited();
    void reap(double graceSeconds);

    Options options_;
    std::string folder_;
    std::string error_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace livevideo

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace stream {

// quenvox-stream: the demo streams of the runnable app. It starts the local media server (or
// uses another RTMP server), pushes the synthetic camera picture to each named stream with the
// live-video publisher, restarts a push that ends, and runs until stopped.
//
//   quenvox-stream --serve [--port N] [--streams a,b,...] [--size WxH] [--fps N]
//                  [--run-for SECONDS] [--check]
//   quenvox-stream --url rtmp://HOST:PORT/APP --streams a,b,... [...]
//
// Once the server takes connections and every push has started, one line goes to standard
// output: "ready rtmp://127.0.0.1:PORT/live". --check then plays every stream back and exits 0
// once each showed a picture (1 when one did not within 30 s). SIGINT or SIGTERM (or the end of
// --run-for) stops the pushes and the server and exits 0. Unusable arguments exit 2, a server
// that cannot start or a media module that cannot be opened 1.
class StreamProgram {
public:
    struct Options {
        bool serve = false;
        int port = 19350;
        std::string baseUrl;  // without --serve
        std::vector<std::string> streams;
        int width = 360;
        int height = 640;
        int fps = 20;
        double runFor = 0;  // 0: until a stop signal
        bool check = false;
    };

    // Parses the command line; false with `error` when it is unusable.
    static bool parse(const std::vector<std::string>& args, Options& options, std::string& error);
    static const char* usage();

    explicit StreamProgram(Options options);
    ~StreamProgram();
    // Runs on the main run loop until stopped; the exit status.
    int run();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace stream

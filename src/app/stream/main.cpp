// quenvox-stream: the local media server and the demo streams (see StreamProgram.h).
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "StreamProgram.h"
#include "foundation/RunLoop.h"

int main(int argc, char** argv) {
    stream::StreamProgram::Options options;
    std::string error;
    if (!stream::StreamProgram::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "quenvox-stream: " << error << "\n" << stream::StreamProgram::usage();
        return 2;
    }

    // Block the stop signals before any thread starts, so that only the waiter below gets them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    foundation::RunLoop::main();
    std::thread([stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        foundation::RunLoop::main().stop();
    }).detach();

    stream::StreamProgram program(std::move(options));
    return program.run();
}

// The quenvox executable: starts the application loop and runs until end of
// input or SIGINT/SIGTERM, then exits cleanly.
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

#include "foundation/RunLoop.h"

int main() {
    // Block the stop signals before any thread starts so that only the
    // dedicated waiter below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto& loop = foundation::RunLoop::main();

    std::thread([stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        foundation::RunLoop::main().stop();
    }).detach();

    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        foundation::RunLoop::main().stop();
    }).detach();

    loop.run();
    return 0;
}

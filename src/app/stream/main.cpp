// quenvox-stream: the local media server and the demo streams (see StreamProgram.h).
#include <iostream>
#include <string>
#include <vector>

#include "StreamProgram.h"
#include "foundation/RunLoop.h"
#include "foundation/StopSignalWatcher.h"

int main(int argc, char** argv) {
    stream::StreamProgram::Options options;
    std::string error;
    if (!stream::StreamProgram::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "quenvox-stream: " << error << "\n" << stream::StreamProgram::usage();
        return 2;
    }

    // Before any thread starts, so that only the watcher receives the stop signals; it is
    // joined as main returns.
    foundation::StopSignalWatcher::blockStopSignals();
    foundation::RunLoop::main();
    const foundation::StopSignalWatcher stopSignals([](int) { foundation::RunLoop::main().stop(); });

    stream::StreamProgram program(std::move(options));
    return program.run();
}

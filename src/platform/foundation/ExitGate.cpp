#include "foundation/ExitGate.h"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace foundation {

namespace {

// Never destroyed: works may try the gate while the process exits.
std::shared_mutex& gateMutex() {
    static auto* const mutex = new std::shared_mutex();
    return *mutex;
}

bool closed = false;  // guarded by gateMutex()
std::once_flag closesAtExit;

}  // namespace

bool ExitGate::run(const std::function<void()>& work) {
    {
        std::shared_lock<std::shared_mutex> inside(gateMutex());
        if (closed) return false;
        work();
    }
    // Registered after the first work has made whatever static objects it uses, so the exit
    // closes the gate before it destroys them.
    std::call_once(closesAtExit, [] { std::atexit([] { ExitGate::close(); }); });
    return true;
}

void ExitGate::close() {
    std::unique_lock<std::shared_mutex> hold(gateMutex());
    closed = true;
}

bool ExitGate::isClosed() {
    std::shared_lock<std::shared_mutex> hold(gateMutex());
    return closed;
}

void ExitGate::reopenForTesting() {
    std::unique_lock<std::shared_mutex> hold(gateMutex());
    closed = false;
}

}  // namespace foundation

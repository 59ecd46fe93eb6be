#pragma once

#include <functional>

namespace foundation {

// Keeps work on background threads from overlapping the process's exit.
//
// Exit destroys the process's static objects (the JSON parser's implementations, the app's
// tables) while threads that are never joined, such as the shared HTTP client's network thread,
// may still be running. Work on such a thread that uses static objects (reading a reply there)
// runs through run(); whoever ends the process closes the gate first: close() waits for the work
// inside and lets nothing in afterwards, so exit never destroys what that work uses.
//
// The app's main and the tests' main close it before they return. As a fallback for other
// programs, the first work that passes also has the gate closed at exit, ahead of every static
// object made before that work ended.
class ExitGate {
public:
    // Runs `work` unless the gate is closed, and tells whether it ran. Any thread; works may
    // run side by side. `work` must not wait for the main loop.
    static bool run(const std::function<void()>& work);

    // Waits for the works inside, then turns every later one away. Idempotent. Not from inside
    // a work.
    static void close();
    static bool isClosed();

    // Opens the gate again (tests of the gate itself).
    static void reopenForTesting();
};

}  // namespace foundation

#pragma once

namespace automation {

// How the drivers let time pass between the steps of a gesture or while
// something settles. On a virtual clock (tests) the main loop's clock moves
// forward, firing what falls due, and no real time passes. On the real clock
// (the running app) the main loop runs, in a nested turn, for that many real
// seconds, so animations and replies progress as they would under a finger.
class Pace {
public:
    // Lets `seconds` pass.
    static void pass(double seconds);
    // Whether the main loop runs on a virtual clock.
    static bool isVirtual();

    // From any thread: every real-time pass ends at once, now and later (the
    // process is stopping, and the loop must get back to its top level); so
    // does typing (TextInputDriver::type).
    static void interrupt();
    static bool isInterrupted();
    // Tests: back to not interrupted.
    static void resetInterruption();
};

}  // namespace automation

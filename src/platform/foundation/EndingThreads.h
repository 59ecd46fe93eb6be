#pragma once

#include <map>
#include <thread>
#include <vector>

namespace foundation {

// Threads that end on their own, kept until someone joins them. A thread's own end (its
// thread-local clean-up, OpenSSL's per-thread state among it) runs after its work has returned, so
// whoever must know that a thread is gone, before the process may exit say, joins it rather than
// counting its work done. Joining a thread whose work has returned waits only for that end.
//
// Not locked itself: its owner keeps it under the lock the threads take as their work returns,
// adds a thread under that lock before the thread can take it, and joins what it takes outside it.
class EndingThreads {
public:
    void add(std::thread thread);
    // Called by the thread itself, as the last thing its work does with its owner.
    void ended(std::thread::id thread);
    // The threads whose work has returned, for joining.
    std::vector<std::thread> takeEnded();
    // Every thread, for joining (the owner stops, and starts no more).
    std::vector<std::thread> takeAll();

private:
    std::map<std::thread::id, std::thread> threads_;
    std::vector<std::thread::id> ended_;
};

}  // namespace foundation

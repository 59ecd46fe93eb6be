#pragma once

// How many views, screens, timers and notification observers are alive: taken before and after
// a loop of show-use-leave cycles, the two must be equal (ScreenTest's
// expectVisitsLeaveNothingBehind does just that).

#include <cstddef>
#include <ostream>

#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace qvtest {

struct LiveObjects {
    int views = 0;
    int screens = 0;
    int timers = 0;
    std::size_t observers = 0;

    static LiveObjects now() {
        return {ui::View::liveCount(), ui::ViewController::liveCount(), foundation::Timer::liveCount(),
                foundation::NotificationCenter::defaultCenter().observerCount()};
    }
    bool operator==(const LiveObjects&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LiveObjects& o) {
    return out << "views " << o.views << ", screens " << o.screens << ", timers " << o.timers << ", observers "
               << o.observers;
}

}  // namespace qvtest

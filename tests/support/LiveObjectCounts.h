#pragma once

// How many views, screens, timers and notification observers are alive: taken before a loop of
// cycles and compared after it, so a cycle that leaves anything behind shows.
//
//   const qvtest::LiveObjectCounts before;
//   for (int i = 0; i < 100; ++i) visit();
//   EXPECT_EQ(qvtest::LiveObjectCounts(), before);

#include <cstddef>
#include <ostream>

#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace qvtest {

struct LiveObjectCounts {
    long views = ui::View::liveCount();
    long screens = ui::ViewController::liveCount();
    long timers = foundation::Timer::liveCount();
    std::size_t observers = foundation::NotificationCenter::defaultCenter().observerCount();

    bool operator==(const LiveObjectCounts&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const LiveObjectCounts& c) {
        return out << c.views << " views, " << c.screens << " screens, " << c.timers << " timers, " << c.observers
                   << " observers";
    }
};

}  // namespace qvtest

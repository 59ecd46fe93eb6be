#pragma once

#include <memory>

#include "support/MainLoopFixture.h"
#include "support/TestWindow.h"

namespace qvtest {

// Fixture for toolkit tests: a fresh virtual-clock main loop, the animation
// engine, transactions and view-animation switches back to their defaults
// (with the animation log recording), and a screen-sized window.
class UiTest : public MainLoopTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::shared_ptr<TestWindow>& window() const { return window_; }

private:
    std::shared_ptr<TestWindow> window_;
};

}  // namespace qvtest

using qvtest::UiTest;

#include <concepts>
#include <ostream>

#include "ui/Color.h"
#include "ui/DebugFormat.h"
#include "ui/Geometry.h"
#include "ui/View.h"

// Readable values in test failure messages.
namespace ui {
// Every view class, not only View itself: gtest's own catch-all printer is an
// exact match for a Window or a Label and would win over a View overload (and
// print the object's bytes); this constrained one is preferred to it.
template <class V>
    requires std::derived_from<V, View>
void PrintTo(const V& v, std::ostream* os) {
    *os << v.className() << " " << DebugFormat::rect(v.frame());
    if (!v.accessibilityIdentifier().empty()) *os << " id=" << v.accessibilityIdentifier();
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << DebugFormat::point(p); }
inline void PrintTo(const Size& s, std::ostream* os) { *os << DebugFormat::size(s); }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << DebugFormat::rect(r); }
inline void PrintTo(const Color& c, std::ostream* os) { *os << c.describe(); }
}  // namespace ui

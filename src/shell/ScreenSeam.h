#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace ui {
class ViewController;
}

namespace shell {

// A screen of a subsystem not built yet (or not linked), reached by the screens that push it:
// the subsystem fills the factory at registration; callers make the screen through the seam.
// Unfilled, or with a factory answering null, `make` gives a MissingScreen named `Tag::kScreen`
// and writes a debug line, so the app runs and a script still finds where it went.
// `Tag` is the seam itself (each seam its own storage); `Args` are the screen's initialiser's.
// Main thread only.
class ScreenSeamBase {
protected:
    static std::shared_ptr<ui::ViewController> madeOrStandIn(std::shared_ptr<ui::ViewController> made,
                                                             const char* name);
};

template <class Tag, class... Args>
class ScreenSeam : ScreenSeamBase {
public:
    using Factory = std::function<std::shared_ptr<ui::ViewController>(Args...)>;

    static void setFactory(Factory f) { factory() = std::move(f); }
    // Tests: back to unfilled.
    static void reset() { factory() = nullptr; }
    static bool filled() { return static_cast<bool>(factory()); }

    static std::shared_ptr<ui::ViewController> make(Args... args) {
        // A copy: the factory may fill or unfill the seam while it runs.
        auto f = factory();
        return madeOrStandIn(f ? f(args...) : nullptr, Tag::kScreen);
    }

private:
    static Factory& factory() {
        static Factory f;
        return f;
    }
};

}  // namespace shell

#pragma once

#include <functional>
#include <memory>

#include "foundation/Log.h"

namespace live {

// Where the room gets one of the task pop-ups that the task screens build (the host's task
// list, the viewer's task card, the viewer's request form). The task subsystem fills the
// factory; until then asking for the pop-up writes a debug line and gets none, and the room
// shows nothing for it. One seam per pop-up type (`Popup::kPopupName` names it in the log).
// Main thread only.
template <class Popup>
class TaskPopupSeam {
public:
    using Factory = std::function<std::shared_ptr<Popup>()>;

    static void setFactory(Factory factory) { slot() = std::move(factory); }
    // Tests: back to unfilled.
    static void reset() { slot() = nullptr; }
    static bool filled() { return static_cast<bool>(slot()); }

    static std::shared_ptr<Popup> make() {
        // A copy: the factory may replace the seam while it runs.
        auto factory = slot();
        if (!factory) {
            QV_LOGF("no %@ to show", Popup::kPopupName);
            return nullptr;
        }
        return factory();
    }

private:
    static Factory& slot() {
        static Factory factory;
        return factory;
    }
};

}  // namespace live

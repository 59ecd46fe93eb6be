#pragma once

#include <memory>

namespace ui {
class View;
}

namespace ui::testing {

// Lays out a whole tree now: every view is marked as needing layout and the
// root runs its layout pass (controllers' layout hooks included).
class ForcedLayout {
public:
    static void run(const std::shared_ptr<View>& root);
};

}  // namespace ui::testing

#pragma once

#include <memory>

#include "support/ViewRef.h"

namespace ui {
class View;
}

namespace qvtest {

// Lays out a whole tree now: every view is marked as needing layout and the
// root runs its layout pass (controllers' layout hooks included).
class ForcedLayout {
public:
    static void run(ViewRef<ui::View> root);
};

}  // namespace qvtest

#pragma once

// TaskLayout: what the interface layouts of the task screens and rows (built in code) are made
// of.
//
// Main thread only.

#include <memory>

#include "ui/Color.h"
#include "ui/Label.h"

namespace tasks {

class TaskLayout {
public:
    TaskLayout() = delete;

    // A one-line label at `frame` in the system font of `size` and the colour `colour`.
    static std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& colour,
                                            ui::TextAlignment alignment = ui::TextAlignment::Left);
    // The same in a hex colour ("282828").
    static std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const char* hex,
                                            ui::TextAlignment alignment = ui::TextAlignment::Left);
};

}  // namespace tasks

#pragma once

// TaskLayout: what the interface layouts of the task screens and rows (built in code) are made
// of.
//
// Main thread only.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "ui/Color.h"
#include "ui/Label.h"

namespace foundation {
class Object;
}

namespace ui {
class LayoutBuilder;
class View;
}  // namespace ui

namespace tasks {

class TaskLayout {
public:
    TaskLayout() = delete;

    using Outlet = std::pair<const char*, std::shared_ptr<ui::View>>;

    // A one-line label at `frame` in the system font of `size` and the colour `colour`.
    static std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& colour,
                                            ui::TextAlignment alignment = ui::TextAlignment::Left);
    // The same in a hex colour ("282828").
    static std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const char* hex,
                                            ui::TextAlignment alignment = ui::TextAlignment::Left);
    // Adds each view to `container` and connects it as `owner`'s outlet of its name (a null owner:
    // the layout's owner), the name also being its accessibility id.
    static void addOutlets(ui::LayoutBuilder& builder, const std::shared_ptr<foundation::Object>& owner,
                           ui::View& container, std::initializer_list<Outlet> outlets);
};

}  // namespace tasks

#pragma once

#include <memory>

#include "ui/Screen.h"
#include "ui/View.h"

namespace ui::testing {

// A bare window root for toolkit tests: a view that declares itself a
// window, sized to the main screen by default.
class TestWindow : public View {
public:
    static std::shared_ptr<TestWindow> make() {
        return foundation::Object::create<TestWindow>(Screen::main().bounds());
    }
    static std::shared_ptr<TestWindow> make(const Rect& frame) {
        return foundation::Object::create<TestWindow>(frame);
    }
    explicit TestWindow(const Rect& frame) : View(frame) {}
    bool isWindowRoot() const override { return true; }
};

}  // namespace ui::testing

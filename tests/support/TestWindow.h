#pragma once

#include <memory>

#include "support/QvTest.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace qvtest {

// A bare window root for toolkit tests: a view that declares itself a
// window, sized to the main screen by default.
class TestWindow : public ui::View {
public:
    static std::shared_ptr<TestWindow> make() {
        return foundation::Object::create<TestWindow>(ui::Screen::main().bounds());
    }
    static std::shared_ptr<TestWindow> make(const ui::Rect& frame) {
        return foundation::Object::create<TestWindow>(frame);
    }
    explicit TestWindow(const ui::Rect& frame) : ui::View(frame) {}
    bool isWindowRoot() const override { return true; }
};

}  // namespace qvtest

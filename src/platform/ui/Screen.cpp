#include "ui/Screen.h"

#include "foundation/Settings.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

namespace {

// The settings as last read on this thread, read again once a setting may have changed: the
// bounds are asked for on every room line, and a settings read looks in the environment too.
struct ScreenValues {
    Rect bounds;
    double scale = 2;
};

const ScreenValues& currentValues() {
    thread_local foundation::Settings::DerivedValue<ScreenValues> values;
    auto& s = foundation::Settings::shared();
    return s.derived(values, [&s] {
        const double scale = s.getDouble("screen.scale", 2);
        return ScreenValues{{0, 0, s.getDouble("screen.width", 375), s.getDouble("screen.height", 667)},
                            scale > 0 ? scale : 2};
    });
}

}  // namespace

Rect Screen::bounds() const { return currentValues().bounds; }

double Screen::scale() const { return currentValues().scale; }

Size Screen::nativeSize() const {
    const Size s = size();
    return {s.width * scale(), s.height * scale()};
}

}  // namespace ui

#include "ui/Screen.h"

#include <cstdint>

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
    bool read = false;
    std::uint64_t generation = 0;
    Rect bounds;
    double scale = 2;
};

const ScreenValues& currentValues() {
    thread_local ScreenValues values;
    auto& s = foundation::Settings::shared();
    const std::uint64_t generation = s.generation();
    if (!values.read || values.generation != generation) {
        values.bounds = {0, 0, s.getDouble("screen.width", 375), s.getDouble("screen.height", 667)};
        const double scale = s.getDouble("screen.scale", 2);
        values.scale = scale > 0 ? scale : 2;
        values.generation = generation;
        values.read = true;
    }
    return values;
}

}  // namespace

Rect Screen::bounds() const { return currentValues().bounds; }

double Screen::scale() const { return currentValues().scale; }

Size Screen::nativeSize() const {
    const Size s = size();
    return {s.width * scale(), s.height * scale()};
}

}  // namespace ui

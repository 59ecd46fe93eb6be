#include "ui/Screen.h"

#include "foundation/Settings.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const {
    auto& s = foundation::Settings::shared();
    return {0, 0, s.getDouble("screen.width", 375), s.getDouble("screen.height", 667)};
}

double Screen::scale() const {
    const double scale = foundation::Settings::shared().getDouble("screen.scale", 2);
    return scale > 0 ? scale : 2;
}

Size Screen::nativeSize() const {
    const Size s = size();
    return {s.width * scale(), s.height * scale()};
}

}  // namespace ui

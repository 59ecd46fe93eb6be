/*
 * Gives the one shared set of switches, and turns both back on for tests.
 */
#include "ui/KeyboardAvoider.h"

namespace ui {

KeyboardAvoider& KeyboardAvoider::shared() {
    static KeyboardAvoider instance;
    return instance;
}

void KeyboardAvoider::reset() {
    enabled_ = true;
    autoToolbar_ = true;
}

}  // namespace ui

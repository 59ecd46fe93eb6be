#pragma once

#include <string>

#include "ui/Geometry.h"

namespace foundation {
class Notification;
}

namespace ui {

// The user info of a keyboard notification, read and written. Nothing in the
// toolkit shows a keyboard: becoming first responder posts nothing, and tests
// post these notifications (TextInputDriver::showKeyboard / hideKeyboard) to
// drive the screens that follow the keyboard.
//
// Screens compute their offset as endFrame.y - applicationFrameHeight():
// negative while the keyboard shows, 0 once it has gone below the screen.
class KeyboardNotification {
public:
    // The platform's animation-curve number of the keyboard (7).
    static constexpr int kKeyboardCurve = 7;

    Rect beginFrame;
    Rect endFrame;
    double duration = 0.25;
    int curve = kKeyboardCurve;

    // A keyboard of `height` sliding up from below the screen, and back.
    static KeyboardNotification showing(double height, double duration = 0.25);
    static KeyboardNotification hiding(double height, double duration = 0.25);
    // The height of the app's frame on screen: the whole screen (the status
    // bar overlaps the app).
    static double applicationFrameHeight();

    // Reads a posted notification's user info; missing keys keep the defaults.
    static KeyboardNotification from(const foundation::Notification& notification);
    // Posts `name` on the default centre with this user info and no object.
    void post(const std::string& name) const;
};

}  // namespace ui

/*
 * Builds, reads and posts the user info of keyboard notifications. showing() and hiding() build
 * keyboard frames from the main screen's size. from() parses a received notification's JSON user
 * info back into frames, duration and curve. post() writes the same four keys as JSON on the
 * default centre, so a notification posted and then read back keeps its numbers.
 */
#include "ui/KeyboardNotification.h"

#include <nlohmann/json.hpp>

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "ui/Screen.h"
#include "ui/TextInputNotifications.h"

namespace ui {

namespace {

nlohmann::json rectJson(const Rect& r) {
    return {{"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}};
}

// A non-object gives a default rect, and a missing or non-numeric field gives 0 for that field, so
// a malformed frame turns into zeros rather than failing.
Rect rectFrom(const nlohmann::json& j) {
    if (!j.is_object()) return {};
    auto num = [&j](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    return {num("x"), num("y"), num("width"), num("height")};
}

}  // namespace

KeyboardNotification KeyboardNotification::showing(double height, double duration) {
    const Size screen = Screen::main().size();
    KeyboardNotification n;
    // The keyboard spans the screen's width. Example: on a 320x568 screen a 216-high keyboard
    // begins at y 568, just below the screen, and ends at y 352. A screen's offset, endFrame.y -
    // applicationFrameHeight(), is then -216.
    n.beginFrame = {0, screen.height, screen.width, height};
    n.endFrame = {0, screen.height - height, screen.width, height};
    n.duration = duration;
    return n;
}

KeyboardNotification KeyboardNotification::hiding(double height, double duration) {
    KeyboardNotification n = showing(height, duration);
    // Hiding uses the same two frames swapped: it starts at the shown position and ends below the
    // screen, so the screen's offset comes back to 0.
    std::swap(n.beginFrame, n.endFrame);
    return n;
}

double KeyboardNotification::applicationFrameHeight() { return Screen::main().size().height; }

KeyboardNotification KeyboardNotification::from(const foundation::Notification& notification) {
    KeyboardNotification n;
    const nlohmann::json& info = notification.userInfo();
    // A user info that is not a JSON object leaves every field at its default.
    if (!info.is_object()) return n;
    if (auto it = info.find(kKeyboardFrameBeginUserInfoKey); it != info.end()) n.beginFrame = rectFrom(*it);
    if (auto it = info.find(kKeyboardFrameEndUserInfoKey); it != info.end()) n.endFrame = rectFrom(*it);
    if (auto it = info.find(kKeyboardAnimationDurationUserInfoKey); it != info.end() && it->is_number()) {
        n.duration = it->get<double>();
    }
    // The curve is taken only when it is an integer; a fractional number keeps kKeyboardCurve.
    if (auto it = info.find(kKeyboardAnimationCurveUserInfoKey); it != info.end() && it->is_number_integer()) {
        n.curve = it->get<int>();
    }
    return n;
}

void KeyboardNotification::post(const std::string& name) const {
    const nlohmann::json info = {{kKeyboardFrameBeginUserInfoKey, rectJson(beginFrame)},
                                 {kKeyboardFrameEndUserInfoKey, rectJson(endFrame)},
                                 {kKeyboardAnimationDurationUserInfoKey, duration},
                                 {kKeyboardAnimationCurveUserInfoKey, curve}};
    foundation::NotificationCenter::defaultCenter().post(name, nullptr, nullptr, info);
}

}  // namespace ui

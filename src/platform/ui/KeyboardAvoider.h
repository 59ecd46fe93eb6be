#pragma once

namespace ui {

// App-wide keyboard avoidance switches. Moving views out of the keyboard's
// way is not modelled: the switches are recorded so that screens which turn
// them off and on again can be checked. Both start on.
class KeyboardAvoider {
public:
    static KeyboardAvoider& shared();

    bool isEnabled() const { return enabled_; }
    void setEnable(bool on) { enabled_ = on; }
    bool isAutoToolbarEnabled() const { return autoToolbar_; }
    void setEnableAutoToolbar(bool on) { autoToolbar_ = on; }

    // Tests: both switches back on.
    void reset();

private:
    KeyboardAvoider() = default;
    bool enabled_ = true;
    bool autoToolbar_ = true;
};

}  // namespace ui

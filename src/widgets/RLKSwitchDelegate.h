#pragma once

#include <functional>

namespace widgets {

class RLKSwitch;

// Told after every completed on/off animation of a switch (changed or not).
// The switch holds its delegate weakly; an empty callback is not called.
class RLKSwitchDelegate {
public:
    virtual ~RLKSwitchDelegate() = default;

    std::function<void(RLKSwitch& sender, bool on)> switchValueChange;
};

}  // namespace widgets

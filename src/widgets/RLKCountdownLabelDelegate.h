#pragma once

#include <functional>

namespace widgets {

class RLKCountdownLabel;

// Told when the shared countdown starts and when it ends. The label holds
// its delegate weakly; an empty callback is not called.
class RLKCountdownLabelDelegate {
public:
    virtual ~RLKCountdownLabelDelegate() = default;

    std::function<void(RLKCountdownLabel& label)> countdownBegin;
    std::function<void(RLKCountdownLabel& label)> countdownSuccess;
};

}  // namespace widgets

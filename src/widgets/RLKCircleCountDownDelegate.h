#pragma once

#include <functional>

namespace widgets {

class RLKCircleCountDown;

// Told when a circle countdown reaches 0. The circle holds its delegate
// weakly; an empty callback is not called.
class RLKCircleCountDownDelegate {
public:
    virtual ~RLKCircleCountDownDelegate() = default;

    std::function<void(RLKCircleCountDown& view)> countDownSuccess;
};

}  // namespace widgets

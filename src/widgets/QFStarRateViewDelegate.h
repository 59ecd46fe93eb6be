#pragma once

#include <functional>

namespace widgets {

class QFStarRateView;

// Told of every change of a rating's score, with the value as it was set
// (before clamping). The rating view holds its delegate weakly; an empty
// callback is not called.
class QFStarRateViewDelegate {
public:
    virtual ~QFStarRateViewDelegate() = default;

    std::function<void(QFStarRateView& view, double scorePercent)> starRateViewScroePercentDidChange;
};

}  // namespace widgets

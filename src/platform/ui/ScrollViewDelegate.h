#pragma once

#include "ui/Geometry.h"

namespace ui {

class ScrollView;

// What a scroll view tells its delegate; every callback is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `targetOffset` may be changed to choose where deceleration stops.
    virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& targetOffset) {
        (void)velocity;
        (void)targetOffset;
    }
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

}  // namespace ui

#pragma once

namespace ui {

class SwipeActionCell;

// Decides whether a swipe may reveal a cell's buttons.
class SwipeActionCellDelegate {
public:
    virtual ~SwipeActionCellDelegate() = default;
    virtual bool swipeActionCellShouldSwipe(SwipeActionCell& /*cell*/) { return true; }
};

}  // namespace ui

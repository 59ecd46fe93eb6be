#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/SwipeActionCellDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {

class PanGestureRecognizer;

// A table cell whose leftward swipe reveals buttons on its right.
//
// The user's swipe is the cell's own pan: a sideways drag (more across than down) leftwards
// over at least half kButtonWidth opens it as swipeOpen() does, a rightward one closes an open
// cell; a drag that begins mostly up or down, or leftwards on a cell that cannot open (no
// buttons), is left to the table, which scrolls.
//
// The buttons sit behind the content view at the cell's right edge, in the
// order given, each kButtonWidth wide (or wider to fit its title); opening
// shifts the content view left by their total width and shows them, closing
// puts it back and hides them. A swipe opens only with buttons and when the
// delegate (if any) agrees. A tap on a button runs its callback; the callback
// answers whether the cell should then close (a button without one closes
// it). Reuse closes the cell.
class SwipeActionCell : public TableViewCell {
    QV_VIEW_CLASS(SwipeActionCell, TableViewCell)
public:
    static constexpr double kButtonWidth = 74;

    // Answers true to close the cell afterwards.
    using ButtonCallback = std::function<bool(SwipeActionCell& cell, size_t index)>;
    struct SwipeButton {
        std::string title;
        Color color;
        ButtonCallback callback;
    };

    static std::shared_ptr<SwipeActionCell> make(Style style = Style::Default, std::string reuseIdentifier = {}) {
        return foundation::Object::create<SwipeActionCell>(style, std::move(reuseIdentifier));
    }
    explicit SwipeActionCell(Style style = Style::Default, std::string reuseIdentifier = {});

    void setRightButtons(std::vector<SwipeButton> buttons);
    size_t rightButtonCount() const { return buttons_.size(); }
    // The button views, for finding and tapping them; null out of range.
    std::shared_ptr<Button> rightButton(size_t index) const;

    std::shared_ptr<SwipeActionCellDelegate> swipeDelegate() const { return delegate_.lock(); }
    void setSwipeDelegate(std::weak_ptr<SwipeActionCellDelegate> d) { delegate_ = std::move(d); }

    bool isSwipeOpen() const { return open_; }
    // What the user's leftward swipe does; answers whether the buttons show.
    bool swipeOpen(bool animated = true);
    // Closes in code (no delegate question); safe when closed.
    void hideSwipe(bool animated = true);
    bool lastSwipeAnimated() const { return lastAnimated_; }
    // The total width of the buttons.
    double buttonsWidth() const;

    void didCreate() override;
    void prepareForReuse() override;
    void layoutSubviews() override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    void buttonTapped(size_t index);
    bool swipeShouldBegin(const PanGestureRecognizer& pan) const;
    void swiped(const PanGestureRecognizer& pan);
    double widthOf(size_t index) const;

    std::vector<SwipeButton> buttons_;
    std::vector<std::shared_ptr<Button>> views_;
    std::weak_ptr<SwipeActionCellDelegate> delegate_;
    bool open_ = false;
    bool lastAnimated_ = false;
};

}  // namespace ui

/*
 * Implements the swipe-action cell. didCreate attaches a pan recognizer whose begin test
 * (swipeShouldBegin) and end handler (swiped) drive swipeOpen and hideSwipe. setRightButtons keeps
 * buttons_ (data) and views_ (button views) in step by index, and layoutSubviews places the views
 * at the right edge in that order. open_ decides whether the views are shown and whether the
 * content view is shifted left by buttonsWidth.
 */
#include "ui/SwipeActionCell.h"

#include <algorithm>
#include <cmath>

#include "ui/PanGestureRecognizer.h"

namespace ui {

namespace {
constexpr double kTitlePadding = 10;
}

SwipeActionCell::SwipeActionCell(Style style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

void SwipeActionCell::didCreate() {
    TableViewCell::didCreate();
    auto pan = PanGestureRecognizer::make();
    // The closures hold the cell weakly, so the recognizer does not keep the cell alive.
    std::weak_ptr<SwipeActionCell> weak = weakSelf<SwipeActionCell>();
    pan->setShouldBegin([weak](GestureRecognizer& g) {
        auto cell = weak.lock();
        return cell && cell->swipeShouldBegin(static_cast<const PanGestureRecognizer&>(g));
    });
    pan->addTarget([weak](GestureRecognizer& g) {
        if (auto cell = weak.lock()) cell->swiped(static_cast<const PanGestureRecognizer&>(g));
    });
    addGestureRecognizer(pan);
}

bool SwipeActionCell::swipeShouldBegin(const PanGestureRecognizer& pan) const {
    const Point t = pan.translationInView(this);
    // Only a drag more across than down may begin, and ties go to the table; a left drag needs a
    // closed cell with buttons, and a right drag needs an open one.
    if (std::abs(t.x) <= std::abs(t.y)) return false;
    return t.x < 0 ? !open_ && !buttons_.empty() : open_;
}

void SwipeActionCell::swiped(const PanGestureRecognizer& pan) {
    // Only the final translation counts; intermediate pan states move nothing.
    if (pan.state() != GestureRecognizer::State::Ended) return;
    const double across = pan.translationInView(this).x;
    // A left drag of 37 points or more opens the cell, a shorter left drag does nothing, and any
    // rightward drag closes it.
    if (across <= -kButtonWidth / 2) {
        swipeOpen(true);
    } else if (across > 0) {
        hideSwipe(true);
    }
}

void SwipeActionCell::setRightButtons(std::vector<SwipeButton> buttons) {
    // Old views go first, so each closure's index refers to a position in the new buttons_.
    for (auto& v : views_) v->removeFromSuperview();
    views_.clear();
    buttons_ = std::move(buttons);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto button = Button::make(Button::Type::Custom);
        button->setTitle(buttons_[i].title);
        button->setTitleColor(Color::white(1));
        button->setBackgroundColor(buttons_[i].color);
        // New buttons match the current open state.
        button->setHidden(!open_);
        std::weak_ptr<SwipeActionCell> weak = sharedSelf<SwipeActionCell>();
        button->addTarget(
            [weak, i](Control&) {
                if (auto cell = weak.lock()) cell->buttonTapped(i);
            },
            ControlEvent::TouchUpInside);
        // Below the content view, the buttons stay covered until opening shifts the content aside.
        insertSubviewBelow(button, contentView().get());
        views_.push_back(button);
    }
    // An open cell left with no buttons closes without animation.
    if (buttons_.empty()) hideSwipe(false);
    setNeedsLayout();
}

std::shared_ptr<Button> SwipeActionCell::rightButton(size_t index) const {
    return index < views_.size() ? views_[index] : nullptr;
}

double SwipeActionCell::widthOf(size_t index) const {
    // A title 80 wide gives 80 + 2×10 = 100; shorter titles still get kButtonWidth.
    return std::max(kButtonWidth, views_[index]->sizeThatFits({}).width + 2 * kTitlePadding);
}

double SwipeActionCell::buttonsWidth() const {
    double total = 0;
    for (size_t i = 0; i < views_.size(); ++i) total += widthOf(i);
    return total;
}

bool SwipeActionCell::swipeOpen(bool animated) {
    if (open_) return true;
    if (buttons_.empty()) return false;
    // Holds a strong reference while the delegate runs, in case the delegate releases the cell.
    auto keep = sharedSelf<SwipeActionCell>();
    // With no delegate the swipe proceeds; a delegate answering false leaves the cell closed.
    if (auto d = delegate_.lock(); d && !d->swipeActionCellShouldSwipe(*this)) return false;
    open_ = true;
    lastAnimated_ = animated;
    for (auto& v : views_) v->setHidden(false);
    Rect f = contentView()->frame();
    f.origin.x = -buttonsWidth();
    contentView()->setFrame(f);
    setNeedsLayout();
    return true;
}

void SwipeActionCell::hideSwipe(bool animated) {
    if (!open_) return;
    open_ = false;
    lastAnimated_ = animated;
    for (auto& v : views_) v->setHidden(true);
    Rect f = contentView()->frame();
    f.origin.x = 0;
    contentView()->setFrame(f);
    setNeedsLayout();
}

void SwipeActionCell::buttonTapped(size_t index) {
    if (index >= buttons_.size()) return;
    auto keep = sharedSelf<SwipeActionCell>();
    // Copied: the callback may replace the buttons.
    auto callback = buttons_[index].callback;
    // A button without a callback closes the cell.
    const bool close = callback ? callback(*this, index) : true;
    if (close) hideSwipe(true);
}

void SwipeActionCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Reused cells start closed, without animation.
    hideSwipe(false);
}

void SwipeActionCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Rect b = bounds();
    // The buttons end flush at the right edge; with widths 74 and 100 on bounds 320 wide, they
    // start at 146 and 220.
    double x = b.maxX() - buttonsWidth();
    for (size_t i = 0; i < views_.size(); ++i) {
        const double w = widthOf(i);
        views_[i]->setFrame({x, b.minY(), w, b.height()});
        x += w;
    }
}

void SwipeActionCell::appendDebugProperties(DebugProperties& out) const {
    TableViewCell::appendDebugProperties(out);
    if (open_) out.emplace_back("swipe", "open");
}

}  // namespace ui

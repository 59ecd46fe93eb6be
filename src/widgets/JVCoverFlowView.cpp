/*
 * Builds the movie items and two shadow views once per name list, then keeps every position only
 * in layer transforms: drags call transformWithDistance directly, while snaps and advances go
 * through animationWithDistance, which sets the final transforms inside a transaction and adds
 * explicit from-to animations. After a lift or an advance, respondsToDidScrollPageToIndex reads
 * the resulting z depths to find the middle item and switches playback. Automatic advances run
 * through the main run loop under kAdvanceSelector: each advance reschedules itself through
 * animationWithDistance, and a touch cancels it. The last reported index is one file-level value
 * shared by every cover flow.
 */
#include "widgets/JVCoverFlowView.h"

#include <cmath>
#include <numbers>

#include "foundation/RunLoop.h"
#include "ui/AnimationGroup.h"
#include "ui/BasicAnimation.h"
#include "ui/Screen.h"
#include "ui/Touch.h"
#include "ui/Transaction.h"

namespace widgets {

namespace {

// Shared by all instances, so one cover flow's report can suppress another's report of the same
// index.
long gLastReportedIndex = 0;

// Each move reads the position back from this translation and rebuilds the whole transform from
// it.
double xOf(const ui::View& view) { return view.layer()->transform().translationX(); }

// Example: container 320 x 200 and size 160 x 200 give the rect (80, 0, 160, 200).
ui::Rect centredRect(ui::Size container, ui::Size size) {
    return {(container.width - size.width) / 2, (container.height - size.height) / 2, size.width, size.height};
}

}  // namespace

long JVCoverFlowView::lastReportedIndex() { return gLastReportedIndex; }
void JVCoverFlowView::resetLastReportedIndex() { gLastReportedIndex = 0; }

// Items are half as wide as the view and as tall. The sublayer perspective makes the items' z
// translations and y rotations show as depth. With single touch only, touches.front() is the only
// finger.
JVCoverFlowView::JVCoverFlowView(const ui::Rect& frame) : ui::Control(frame) {
    width_ = frame.width();
    height_ = frame.height();
    pageItemWidth_ = width_ / 2;
    pageItemHeight_ = height_;
    setMultipleTouchEnabled(false);
    setClipsToBounds(true);
    ui::Transform3D perspective;
    perspective.m34 = kPerspective;
    layer()->setSublayerTransform(perspective);
}

void JVCoverFlowView::setAnimationDuration(double seconds) {
    // Example: 1 becomes 3. An advance that is already scheduled keeps its old delay.
    animationDuration_ = seconds < kMinimumAnimationDuration ? kMinimumAnimationDuration : seconds;
}

void JVCoverFlowView::setPageItemsWithImageNames(const std::vector<std::string>& names) {
    // A new set replaces the old one.
    for (const auto& item : views_) item->removeFromSuperview();
    if (shadowView1_) shadowView1_->removeFromSuperview();
    if (shadowView2_) shadowView2_->removeFromSuperview();

    // Example: item width 160 and cover width 100 give a space of 60, so item i starts at x = 60
    // i.
    pageItemSpace_ = pageItemWidth_ - pageItemCoverWidth_;
    pageItemCount_ = static_cast<std::int64_t>(names.size());
    const ui::Rect itemFrame = centredRect({width_, height_}, {pageItemWidth_, pageItemHeight_});
    std::vector<std::shared_ptr<JVMPMoviePlayerView>> items;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto item = JVMPMoviePlayerView::make(itemFrame);
        item->setBackgroundColor(ui::Color::darkGray());
        item->setContentMode(ui::View::ContentMode::ScaleAspectFill);
        item->setUserInteractionEnabled(true);
        item->layer()->setCornerRadius(pageItemCornerRadius_);
        item->setClipsToBounds(true);
        item->layer()->setShouldRasterize(true);
        item->layer()->setRasterizationScale(ui::Screen::main().scale());
        // The tag is the index reported when the item is chosen by a long press.
        item->setTag(static_cast<long>(i));
        auto press = ui::LongPressGestureRecognizer::make();
        press->setMinimumPressDuration(kLongPressDuration);
        press->setCancelsTouchesInView(false);
        press->addTarget(sharedSelf<JVCoverFlowView>(), &JVCoverFlowView::longPressed);
        item->addGestureRecognizer(press);
        item->layer()->setTransform(ui::Transform3D::makeTranslation(static_cast<double>(i) * pageItemSpace_, 0, 0));
        addSubview(item);
        items.push_back(item);
    }
    if (!items.empty()) {
        // Item 0 is recorded as playing so that the first report can pause it when another item
        // reaches the middle.
        lastPlayerView_ = items.front();
        items.front()->play();
    }
    views_ = std::move(items);

    shadowView1_ = makeShadowView();
    shadowView2_ = makeShadowView();
    // Beside the middle item, below every item.
    insertSubview(shadowView2_, 0);
    insertSubview(shadowView1_, 0);
    shadowView1_->layer()->setTransform(ui::Transform3D::makeTranslation(-pageItemSpace_, 0, 0));
    shadowView2_->layer()->setTransform(ui::Transform3D::makeTranslation(pageItemSpace_, 0, 0));
    // A fresh mask per item set, with implicit animations off so that it appears and disappears at
    // once. Its frame covers the item's bounds.
    selectionMaskLayer_ = ui::Layer::make();
    selectionMaskLayer_->setImplicitAnimationsEnabled(false);
    selectionMaskLayer_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    selectionMaskLayer_->setFrame({0, 0, pageItemWidth_, pageItemHeight_});
    // Turns the plain translations into perspective transforms and wraps them. With 5 items and a
    // space of 60, item 4 at 240 is past 3 x 60 = 180 and moves to 240 - 300 = -60, left of item
    // 0.
    transformWithDistance(0);
}

std::shared_ptr<ui::View> JVCoverFlowView::makeShadowView() const {
    auto shadow = ui::View::make(centredRect({width_, height_}, {pageItemWidth_, pageItemHeight_}));
    shadow->setUserInteractionEnabled(false);
    shadow->setBackgroundColor(ui::Color::clear());
    shadow->layer()->setCornerRadius(pageItemCornerRadius_);
    shadow->setClipsToBounds(true);
    shadow->layer()->setShadowColor(ui::Color::black());
    shadow->layer()->setShadowRadius(kShadowRadius);
    shadow->layer()->setShadowOpacity(kShadowOpacity);
    shadow->layer()->setShadowPath(ui::Path::rect(shadow->bounds()));
    shadow->layer()->setShadowOffset({pageItemWidth_ / 2, 0});
    return shadow;
}

// Example with a space of 60: x = 60 is one page, so the item turns -45 degrees about the y axis
// at z -200. At x = -120 it turns +90 degrees at z -400.
ui::Transform3D JVCoverFlowView::transformForPosition(double x) const {
    // With no space every item sits in the middle, facing the viewer.
    const double pages = pageItemSpace_ != 0 ? x / pageItemSpace_ : 0;
    const double degrees = -kDegreesPerPage * pages;
    return ui::Transform3D::makeTranslation(x, 0, -std::fabs(pages) * kDepthPerPage)
        .rotated(degrees * std::numbers::pi / 180, 0, 1, 0);
}

double JVCoverFlowView::wrappedItemPosition(double x) const {
    // Positions are kept within [-2 spaces, (count - 2) spaces]. One full span, count x space, is
    // added or subtracted per call.
    const double span = pageItemSpace_ * static_cast<double>(pageItemCount_);
    if (x < -2 * pageItemSpace_) return x + span;
    if (x > pageItemSpace_ * static_cast<double>(pageItemCount_ - 2)) return x - span;
    return x;
}

// Each shadow is held in a window one space wide by a shift of one space.
double JVCoverFlowView::wrappedShadowPosition(double x, double low, double high) const {
    if (x < low) return x + pageItemSpace_;
    if (x > high) return x - pageItemSpace_;
    return x;
}

void JVCoverFlowView::placeShadowView(ui::View& view, double x) const {
    view.layer()->setTransform(transformForPosition(x));
    const double s = pageItemSpace_;
    // Example with a space of 60: shadowView1 at x -60 gets offset 90 - 60 + 40 = 70, and
    // shadowView2 at x 60 gets 60 - 90 - 40 = -70.
    const double offset = &view == shadowView1_.get() ? 1.5 * s + x + 2 * kShadowRadius
                                                      : x - 1.5 * s - 2 * kShadowRadius;
    view.layer()->setShadowOffset({offset, 0});
}

void JVCoverFlowView::transformWithDistance(double distance) {
    if (views_.empty()) return;
    const double s = pageItemSpace_;
    for (const auto& item : views_) {
        item->layer()->setTransform(transformForPosition(wrappedItemPosition(xOf(*item) + distance)));
    }
    // With a space of 60, shadowView1 stays in [-90, -30] and shadowView2 in [30, 90], around the
    // two neighbours of the middle.
    placeShadowView(*shadowView1_,
                    wrappedShadowPosition(xOf(*shadowView1_) + distance, -1.5 * s - shadowOffset_, -0.5 * s - shadowOffset_));
    placeShadowView(*shadowView2_,
                    wrappedShadowPosition(xOf(*shadowView2_) + distance, 0.5 * s + shadowOffset_, 1.5 * s + shadowOffset_));
}

void JVCoverFlowView::animationWithDistance(double distance, double duration) {
    if (views_.empty()) return;
    struct Before {
        std::shared_ptr<ui::Layer> layer;
        ui::Transform3D transform;
        ui::Size shadowOffset;
    };
    // The old transforms and shadow offsets must be captured before transformWithDistance
    // overwrites them. They are the "from" values of the animations.
    std::vector<Before> before;
    for (const auto& item : views_) before.push_back({item->layer(), item->layer()->transform(), {}});
    const Before shadow1{shadowView1_->layer(), shadowView1_->layer()->transform(), shadowView1_->layer()->shadowOffset()};
    const Before shadow2{shadowView2_->layer(), shadowView2_->layer()->transform(), shadowView2_->layer()->shadowOffset()};

    ui::Transaction::begin();
    ui::Transaction::setAnimationDuration(duration);
    ui::Transaction::setAnimationTimingFunction(ui::TimingFunction::linear());
    transformWithDistance(distance);
    auto transformAnimation = [duration](const Before& b) {
        auto animation = ui::BasicAnimation::make("transform");
        animation->setFromValue(b.transform);
        animation->setToValue(b.layer->transform());
        animation->setDuration(duration);
        animation->setTimingFunction(ui::TimingFunction::linear());
        return animation;
    };
    // The key "transform" replaces any animation still running on that layer from a previous snap
    // or advance.
    for (const auto& b : before) b.layer->addAnimation(transformAnimation(b), "transform");
    for (const Before* b : {&shadow1, &shadow2}) {
        auto offset = ui::BasicAnimation::make("shadowOffset");
        offset->setFromValue(b->shadowOffset);
        offset->setToValue(b->layer->shadowOffset());
        offset->setDuration(duration);
        offset->setTimingFunction(ui::TimingFunction::linear());
        auto group = ui::AnimationGroup::make();
        group->setAnimations({transformAnimation(*b), offset});
        group->setDuration(duration);
        b->layer->addAnimation(group, "shadow");
    }
    ui::Transaction::commit();
    // This keeps the automatic loop going: an advance, or a snap after a lift, schedules the next
    // advance.
    if (autoAnimation_) scheduleAdvance();
}

void JVCoverFlowView::animateToCenter() {
    if (views_.empty()) return;
    // All items sit whole spaces apart, and a wrap moves by count x space, so aligning the first
    // item aligns the whole row. The position is truncated toward zero.
    const auto a = static_cast<long long>(xOf(*views_.front()));
    const auto s = static_cast<long long>(pageItemSpace_);
    // No whole space: nothing to snap to (and no division by zero).
    double d = 0;
    if (s >= 1) {
        // The C++ remainder takes the sign of a. Examples with a space of 60: a = 70 gives d = 50,
        // then -10. a = -70 gives d = 10. a = -20 gives d = 20. Each snaps to the nearest multiple
        // of 60.
        const long long r = a % s;
        d = static_cast<double>((s - r) % s);
        if (d > pageItemSpace_ / 2) d -= pageItemSpace_;
    }
    animationWithDistance(d, kSnapDuration);
}

void JVCoverFlowView::respondsToDidScrollPageToIndex() {
    if (views_.empty()) return;
    std::size_t middle = 0;
    for (std::size_t i = 1; i < views_.size(); ++i) {
        // z is -200 x |pages|, so the item nearest x = 0 has the largest z. Strict comparison
        // keeps the first item on ties. This runs after the target transforms are set, so it sees
        // the row as it will settle.
        if (views_[i]->layer()->transform().translationZ() > views_[middle]->layer()->transform().translationZ()) {
            middle = i;
        }
    }
    const long index = static_cast<long>(middle);
    if (index != gLastReportedIndex) {
        if (auto d = delegate(); d && d->didScrollPageItemToIndex) {
            // The callback is copied so that it stays alive even if the delegate replaces it
            // during the call.
            auto callback = d->didScrollPageItemToIndex;
            callback(*this, index);
        }
    }
    const auto& item = views_[middle];
    item->setUserInteractionEnabled(true);
    // A lift that leaves the same item in the middle toggles its playback.
    if (item->isPlaying()) {
        item->pause();
    } else {
        item->play();
    }
    auto last = lastPlayerView();
    if (item != last) {
        if (last) {
            last->pause();
            last->setUserInteractionEnabled(false);
        }
        lastPlayerView_ = item;
    }
    // Updated even when there is no delegate or callback.
    gLastReportedIndex = index;
}

void JVCoverFlowView::coverFlowViewAnimation() {
    cancelAdvance();
    if (views_.empty()) return;
    // This unanimated 1-point step wraps the item at -2 spaces before the slide. The slide of 1 -
    // space then brings the next item to exactly -2 spaces, on the bound, so no item jumps across
    // the row while animating. Example with a space of 60: -60 becomes -61, then -120.
    transformWithDistance(-1);
    animationWithDistance(1 - pageItemSpace_, kAdvanceDuration);
    respondsToDidScrollPageToIndex();
}

void JVCoverFlowView::setAutoAnimation(bool on) {
    autoAnimation_ = on;
    if (on) {
        scheduleAdvance();
    } else {
        cancelAdvance();
    }
}

void JVCoverFlowView::scheduleAdvance() {
    // Cancelling first leaves at most one pending advance for this view.
    cancelAdvance();
    foundation::RunLoop::main().performAfterDelay(this, kAdvanceSelector, animationDuration_,
                                                  weakly(&JVCoverFlowView::coverFlowViewAnimation));
}

void JVCoverFlowView::cancelAdvance() { foundation::RunLoop::main().cancelPreviousPerformRequests(this, kAdvanceSelector); }

void JVCoverFlowView::touchesBegan(const ui::TouchSet& touches) {
    if (touches.empty()) return;
    // Only the x of the finger is used. A drag from 100 to 130 moves every item by +30.
    lastPointX_ = touches.front()->locationInView(this).x;
    cancelAdvance();
}

void JVCoverFlowView::touchesMoved(const ui::TouchSet& touches) {
    if (touches.empty()) return;
    const double x = touches.front()->locationInView(this).x;
    transformWithDistance(x - lastPointX_);
    lastPointX_ = x;
}

void JVCoverFlowView::touchesEnded(const ui::TouchSet&) {
    // The snap must set the target transforms before the middle item is chosen.
    animateToCenter();
    respondsToDidScrollPageToIndex();
}

// A cancel snaps back without reporting or changing playback.
void JVCoverFlowView::touchesCancelled(const ui::TouchSet&) { animateToCenter(); }

void JVCoverFlowView::longPressed(ui::LongPressGestureRecognizer& press) {
    // The pressed view is cast back to a movie item. A view of any other type is ignored.
    auto item = std::dynamic_pointer_cast<JVMPMoviePlayerView>(press.view());
    if (!item) return;
    switch (press.state()) {
        case ui::GestureRecognizer::State::Began:
            // There is only one mask, so adding it to an item takes it off any other.
            item->layer()->addSublayer(selectionMaskLayer_);
            break;
        case ui::GestureRecognizer::State::Ended:
            if (auto d = delegate(); d && d->didSelectPageItemAtIndex) {
                auto callback = d->didSelectPageItemAtIndex;
                callback(*this, item->tag());
            }
            // The chosen item becomes the one the next report pauses if it is not the middle item.
            lastPlayerView_ = item;
            selectionMaskLayer_->removeFromSuperlayer();
            break;
        case ui::GestureRecognizer::State::Changed:
            // A move ends the press: the recogniser is reset (its cancel comes back here).
            selectionMaskLayer_->removeFromSuperlayer();
            press.setEnabled(false);
            press.setEnabled(true);
            break;
        default:
            // Covers cancelled and failed presses, including the cancel caused by the reset on a
            // move.
            selectionMaskLayer_->removeFromSuperlayer();
            break;
    }
}

void JVCoverFlowView::removeFromSuperview() {
    ui::Control::removeFromSuperview();
    // The advance is cancelled after the base class has removed the view. In teardown below it is
    // cancelled before the base class runs.
    cancelAdvance();
}

void JVCoverFlowView::teardown() {
    cancelAdvance();
    ui::Control::teardown();
}

}  // namespace widgets

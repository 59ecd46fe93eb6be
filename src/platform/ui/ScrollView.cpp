/*
 * Moves the bounds origin in answer to the pan recogniser, offsets set from code, and animations
 * timed by the run loop. handlePan turns pan states into offset changes. On the lift, endDrag
 * picks a resting target, and startMotion schedules tick every 1/kFrameRate until that target is
 * reached; finishMotion then sends the matching end call. Every offset change goes through
 * applyContentOffset, which runs the subclass hook, then the delegate, then the hooks. A count
 * shared by all scroll views keeps the main run loop in tracking mode until the last holder
 * leaves.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"

namespace ui {

namespace {

// Scroll views holding the run loop in the tracking mode right now.
int& trackingHolders() {
    // Shared across scroll views, so one view leaving tracking does not switch it off while
    // another still holds it.
    static int holders = 0;
    return holders;
}

// Without paging, a lift slower than 50 pt/s stays put; with paging, a fling must pass 200 pt/s to
// force a move to the next page.
constexpr double kFlingThreshold = 50;      // pt/s below which a lift just stops
constexpr double kPagingFlingThreshold = 200;
constexpr double kAnimationDuration = 0.3;

// Curves over t in [0,1]: easeOut(0.5) = 0.75 and slows towards the end; easeInOut gives 0.125 at
// 0.25 and 0.875 at 0.75, symmetric about 0.5.
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
double easeInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = PanGestureRecognizer::make([this](GestureRecognizer& g) {
        handlePan(static_cast<PanGestureRecognizer&>(g));
    });
    pan_->setName("scroll");
    // Holding touches-began keeps content touches back until the pan either fails or starts.
    pan_->setDelaysTouchesBegan(true);
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() = default;

void ScrollView::teardown() {
    // Cancels any pending tick and gives up tracking before the base teardown, so the run loop is
    // not left in tracking mode.
    stopScrolling();
    leaveTracking();
    View::teardown();
}

void ScrollView::setContentSize(Size size) {
    // Equal sizes return early, so hooks hear only real changes.
    if (contentSize_ == size) return;
    contentSize_ = size;
    notifyHooks(HookEvent::DidChangeContentSize);
}

void ScrollView::setContentOffset(Point offset) {
    // A plain set cancels an animation or deceleration without sending its end call.
    stopScrolling();
    applyContentOffset(offset);
}

void ScrollView::applyContentOffset(Point offset) {
    const Point old = contentOffset();
    // An unchanged offset returns before any callback, so repeated sets stay silent.
    if (old == offset) return;
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    contentOffsetDidChange(old);
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    notifyHooks(HookEvent::DidScroll);
}

uint64_t ScrollView::addHook(Hook hook) { return hooks_.add(std::move(hook)); }

void ScrollView::removeHook(uint64_t id) { hooks_.remove(id); }

void ScrollView::notifyHooks(HookEvent event) { hooks_.run(*this, event); }

void ScrollView::setContentOffset(Point offset, bool animated) {
    stopScrolling();
    if (!animated || offset == contentOffset()) {
        applyContentOffset(offset);
        return;
    }
    startMotion(Motion::Animating, offset, kAnimationDuration);
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// With content 1000 tall, bounds 667 and no insets, the maximum y is 333; with content 300 tall it
// is max(0, -367) = 0, so short content rests at the minimum.
Point ScrollView::maximumContentOffset() const {
    const Point lo = minimumContentOffset();
    const Size s = bounds().size;
    return {std::max(lo.x, contentSize_.width + contentInset_.right - s.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - s.height)};
}

Point ScrollView::clampToRange(Point p) const {
    const Point lo = minimumContentOffset();
    const Point hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect b = bounds();
    Point target = b.origin;
    // The trailing edge is matched first and the leading edge then wins. For bounds x 0, width 375
    // and rect 400..900, the target is first 525 and then 400.
    if (rect.maxX() > b.maxX()) target.x = rect.maxX() - b.width();
    if (rect.minX() < target.x) target.x = rect.minX();
    if (rect.maxY() > b.maxY()) target.y = rect.maxY() - b.height();
    if (rect.minY() < target.y) target.y = rect.minY();
    setContentOffset(clampToRange(target), animated);
}

bool ScrollView::delaysContentTouches() const { return pan_->delaysTouchesBegan(); }
void ScrollView::setDelaysContentTouches(bool on) { pan_->setDelaysTouchesBegan(on); }

// The axis scrolls when the content plus both insets exceeds the bounds; always-bounce allows it
// for short content too.
bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // Disabled scrolling refuses only this pan; other recognisers get View's decision.
    if (&recognizer == pan_.get() && !scrollEnabled_) return false;
    return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::enterTracking() {
    // holdsTracking_ makes enter and leave idempotent per view, so each view moves the shared
    // count by at most one.
    if (holdsTracking_) return;
    holdsTracking_ = true;
    ++trackingHolders();
    foundation::RunLoop::main().setTracking(true);
}

void ScrollView::leaveTracking() {
    if (!holdsTracking_) return;
    holdsTracking_ = false;
    if (--trackingHolders() <= 0) {
        // Reset to 0 so the count never stays below zero.
        trackingHolders() = 0;
        foundation::RunLoop::main().setTracking(false);
    }
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    using State = GestureRecognizer::State;
    auto self = sharedSelf<ScrollView>();  // a delegate may drop the last reference
    switch (pan.state()) {
    case State::Began:
        // Decided once at Began; capturedPan_ then sends every later state of this gesture to
        // handleCapturedPan.
        capturedPan_ = shouldCapturePan(pan);
        if (capturedPan_) {
            handleCapturedPan(pan);
            return;
        }
        // A drag catches an animation or deceleration in flight, and the offset where it stopped
        // becomes the drag's start.
        stopScrolling();
        dragStartOffset_ = contentOffset();
        dragging_ = true;
        enterTracking();
        if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
        // Falls through so the Began event also applies its translation.
        [[fallthrough]];
    case State::Changed: {
        if (capturedPan_) {
            handleCapturedPan(pan);
            return;
        }
        const Point t = pan.translationInView(this);
        Point p = dragStartOffset_;
        const Point lo = minimumContentOffset();
        const Point hi = maximumContentOffset();
        // The offset is the start minus the translation, and any overshoot past an edge is halved
        // when bouncing. With min 0, start 0 and the finger 40 down, v = -40, which becomes -20
        // with bounce and 0 without.
        auto follow = [this](double start, double delta, double min, double max) {
            double v = start - delta;
            if (v < min) v = bounces_ ? min - (min - v) / 2 : min;
            if (v > max) v = bounces_ ? max + (v - max) / 2 : max;
            return v;
        };
        // An axis that cannot scroll keeps the start offset's coordinate.
        if (canScrollHorizontally()) p.x = follow(dragStartOffset_.x, t.x, lo.x, hi.x);
        if (canScrollVertically()) p.y = follow(dragStartOffset_.y, t.y, lo.y, hi.y);
        applyContentOffset(p);
        break;
    }
    case State::Ended:
    case State::Cancelled:
        if (capturedPan_) {
            handleCapturedPan(pan);
            capturedPan_ = false;
            return;
        }
        // An end with no drag in progress has nothing to settle.
        if (!dragging_) return;
        {
            const Point v = pan.velocityInView(this);
            // Velocity is negated because a finger moving up scrolls the offset forward.
            endDrag({canScrollHorizontally() ? -v.x : 0, canScrollVertically() ? -v.y : 0});
        }
        break;
    default:
        break;
    }
}

void ScrollView::endDrag(Point velocity) {
    auto self = sharedSelf<ScrollView>();
    dragging_ = false;
    const Point now = contentOffset();
    Point target = now;
    const Size page = bounds().size;
    if (pagingEnabled_) {
        // Lands on the page nearest the current offset, at most one page from the start page; a
        // fast fling forces at least one page its way. With page 375, start 0, now 100 and v 300,
        // round gives 0, the fling raises it to 1, and the target is 375.
        auto settle = [](double offset, double start, double v, double pageLen) {
            // Zero-size bounds leave the offset as it is on that axis.
            if (pageLen <= 0) return offset;
            const double startPage = std::round(start / pageLen);
            double p = std::round(offset / pageLen);
            if (v > kPagingFlingThreshold) p = std::max(p, startPage + 1);
            if (v < -kPagingFlingThreshold) p = std::min(p, startPage - 1);
            p = std::clamp(p, startPage - 1, startPage + 1);
            return p * pageLen;
        };
        target = {settle(now.x, dragStartOffset_.x, velocity.x, page.width),
                  settle(now.y, dragStartOffset_.y, velocity.y, page.height)};
    } else {
        // Distance of a fling that slows by the platform's normal rate.
        target = {now.x + velocity.x * 0.5, now.y + velocity.y * 0.5};
        // A velocity of (0, 400) from y 100 aims at 300 before clamping; a speed of 30 pt/s keeps
        // the current offset.
        if (std::hypot(velocity.x, velocity.y) < kFlingThreshold) target = now;
    }
    // Clamping pulls an offset left past an edge back inside, so even a slow lift from an
    // overscroll decelerates home.
    target = clampToRange(target);
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
    const bool decelerate = !(target == now);
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
    notifyHooks(HookEvent::DidEndDragging);
    // With no motion, tracking ends here; otherwise finishMotion leaves it once the deceleration
    // completes.
    if (!decelerate) {
        leaveTracking();
        return;
    }
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    const double distance = std::hypot(target.x - now.x, target.y - now.y);
    // Without paging, the duration is distance/500 s, kept within 0.3 to 2 s: 300 pt takes 0.6 s,
    // and 50 pt is raised to 0.3 s.
    const double duration = pagingEnabled_ ? kAnimationDuration : std::clamp(distance / 500, 0.3, 2.0);
    startMotion(Motion::Decelerating, target, duration);
}

void ScrollView::startMotion(Motion kind, Point target, double duration) {
    auto& loop = foundation::RunLoop::main();
    motion_ = kind;
    motionFrom_ = contentOffset();
    motionTo_ = target;
    motionStart_ = loop.now();
    motionDuration_ = duration;
    // The first frame comes one frame interval later; the offset does not move during this call.
    tickJob_ = loop.postAfter(1 / kFrameRate, weakly(&ScrollView::tick));
}

void ScrollView::tick() {
    // Cleared first, because this job has already run and must not be cancelled afterwards.
    tickJob_ = 0;
    if (motion_ == Motion::None) return;
    auto self = sharedSelf<ScrollView>();
    auto& loop = foundation::RunLoop::main();
    // Progress is measured in run-loop time and capped at 1, so a late frame lands exactly on the
    // target.
    const double t = std::min(1.0, (loop.now() - motionStart_) / motionDuration_);
    const double k = motion_ == Motion::Decelerating ? easeOut(t) : easeInOut(t);
    const Point p = t >= 1 ? motionTo_ : motionFrom_ + (motionTo_ - motionFrom_) * k;
    applyContentOffset(p);
    if (motion_ == Motion::None) return;  // stopped by a delegate
    if (t >= 1) {
        finishMotion();
        return;
    }
    tickJob_ = loop.postAfter(1 / kFrameRate, weakly(&ScrollView::tick));
}

void ScrollView::finishMotion() {
    // The kind is read before motion_ is cleared, so a motion that a delegate starts from the end
    // call survives.
    const Motion kind = motion_;
    motion_ = Motion::None;
    if (kind == Motion::Decelerating) {
        leaveTracking();
        if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    } else if (kind == Motion::Animating) {
        if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
    }
}

void ScrollView::stopScrolling() {
    if (tickJob_) foundation::RunLoop::main().cancel(tickJob_);
    tickJob_ = 0;
    // Only a deceleration holds tracking here; a running drag keeps its own hold, and animations
    // never take it.
    if (motion_ == Motion::Decelerating && !dragging_) leaveTracking();
    motion_ = Motion::None;
}

void ScrollView::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    out.emplace_back("contentSize", DebugFormat::size(contentSize_));
    // The default offset and insets, paging off and scrolling on are left out of the debug list.
    if (!(contentOffset() == Point{})) out.emplace_back("offset", DebugFormat::point(contentOffset()));
    if (!(contentInset_ == EdgeInsets{})) out.emplace_back("inset", DebugFormat::insets(contentInset_));
    if (pagingEnabled_) out.emplace_back("paging", "yes");
    if (!scrollEnabled_) out.emplace_back("scrollEnabled", "no");
}

}  // namespace ui

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/HandlerList.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"

namespace ui {

// A view whose bounds origin (the content offset) moves over a larger content
// area. Nothing is drawn; offsets, flags and delegate calls behave as the
// screens expect.
//
// Offset: settable anywhere, past the content too (nothing clamps a set);
// every change of the offset, by code or by the finger, calls the delegate's
// scrollViewDidScroll once; setting the offset it already has calls nothing.
// An animated set moves over 0.3 s of run-loop time at 60 frames per second
// (did-scroll per frame) and ends with scrollViewDidEndScrollingAnimation;
// a new set, animated or not, or a drag stops a running one without that call.
//
// Dragging: the scroll view's pan recogniser begins after 10 points of
// movement (when scrolling is enabled); from then until the scroll comes to
// rest (after the lift, or after the deceleration) the main run loop is in
// the tracking mode, so default-mode timers wait. While dragging, the offset
// follows the finger along the axes that can scroll (content larger than the
// bounds, or always-bounce); past an edge it moves at half speed when
// bouncing and stops at the edge when not. At the lift: with paging the
// offset settles on the nearest page in the direction of the fling; with a
// fling faster than 50 pt/s, or from past an edge, it decelerates to a
// resting point inside the content (the delegate may move it in
// scrollViewWillEndDragging); the deceleration is an ease-out over
// 0.3-2 s of run-loop time at 60 frames per second and ends with
// scrollViewDidEndDecelerating.
//
// Content touches: while the pan may still start, touches are held from the
// content (delaysContentTouches, on by default): a finger that lifts without
// dragging gives the content its whole touch (began and ended) at the lift;
// one that starts a drag never reaches the content.
class ScrollView : public View {
    QV_VIEW_CLASS(ScrollView, View)
public:
    static std::shared_ptr<ScrollView> make(const Rect& frame = {}) {
        return foundation::Object::create<ScrollView>(frame);
    }
    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    // --- content
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset) { contentInset_ = inset; }
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, bool animated);
    // Resting range of the offset: from (-left, -top) to the content's far
    // edge plus insets less the bounds (never below the minimum).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls the least amount that shows `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    // --- behaviour
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool delaysContentTouches() const;
    void setDelaysContentTouches(bool on);

    // --- state
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return motion_ == Motion::Decelerating; }
    bool isScrollAnimating() const { return motion_ == Motion::Animating; }
    // Stops an offset animation or a deceleration where it is (no end call).
    void stopScrolling();

    // --- delegate (held weakly)
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // --- listeners beside the delegate (refresh controls, empty placeholders)
    // Hooks run after the delegate's did-scroll and did-end-dragging, after a
    // table's or collection's reloadData and whenever the content size
    // changes, in the order they were added.
    enum class HookEvent { DidScroll, DidEndDragging, DidReload, DidChangeContentSize };
    using Hook = std::function<void(ScrollView&, HookEvent)>;
    uint64_t addHook(Hook hook);
    void removeHook(uint64_t id);

    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void appendDebugProperties(DebugProperties& out) const override;

    // Frames per second of offset animations and deceleration.
    static constexpr double kFrameRate = 60;

protected:
    // Runs after every offset change, before the delegate hears of it
    // (tables and collections place their cells here).
    virtual void contentOffsetDidChange(Point oldOffset) { (void)oldOffset; }
    // Asked when the pan begins; true hands the whole gesture to
    // handleCapturedPan (a table's row swipe) instead of scrolling.
    virtual bool shouldCapturePan(PanGestureRecognizer& pan) { (void)pan; return false; }
    virtual void handleCapturedPan(PanGestureRecognizer& pan) { (void)pan; }
    void teardown() override;
    void notifyHooks(HookEvent event);

private:
    enum class Motion { None, Animating, Decelerating };

    void applyContentOffset(Point offset);
    void handlePan(PanGestureRecognizer& pan);
    void endDrag(Point velocity);
    void startMotion(Motion kind, Point target, double duration);
    void tick();
    void finishMotion();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point clampToRange(Point p) const;
    void enterTracking();
    void leaveTracking();

    Size contentSize_;
    EdgeInsets contentInset_;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollEnabled_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;

    std::shared_ptr<PanGestureRecognizer> pan_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    bool dragging_ = false;
    bool capturedPan_ = false;
    bool holdsTracking_ = false;
    Point dragStartOffset_;

    Motion motion_ = Motion::None;
    Point motionFrom_;
    Point motionTo_;
    double motionStart_ = 0;
    double motionDuration_ = 0;
    uint64_t tickJob_ = 0;
    HandlerList<ScrollView&, HookEvent> hooks_;
};

}  // namespace ui

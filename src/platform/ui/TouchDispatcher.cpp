/*
 * Routes each touch from touch-down to lift. began hit-tests the window, collects recognisers from
 * the hit view and its ancestors, and sends every phase to live recognisers before the hit view.
 * Per-touch flags record three things: whether the view still gets events, whether it has seen
 * touchesBegan, and whether touchesBegan is held for a delaying recogniser. Recognisers report
 * back through recognizerDidRecognize and recognizerDidFail. These search the shared list of
 * active touches to exclude rival recognisers, stop delivery to the view, or release a held
 * touchesBegan. A touch joins that list in began only when a view was hit, and leaves it in ended
 * or cancelled.
 */
#include "ui/TouchDispatcher.h"

#include <algorithm>
#include <vector>

#include "foundation/RunLoop.h"
#include "foundation/WeakList.h"
#include "ui/GestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace ui {

namespace {

// Touches between down and up, so recogniser events can find them.
foundation::WeakList<Touch>& activeTouches() {
    // A function-local static, built on first use and shared by every dispatcher call.
    static foundation::WeakList<Touch> touches;
    return touches;
}

// Compares addresses, so it answers whether this exact recogniser object is in the touch's list.
bool tracks(const Touch& touch, const GestureRecognizer& r) {
    const auto& list = touch.gestureRecognizers();
    return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.get() == &r; });
}

// Only enabled recognisers in Possible, Began or Changed get touch events; any other state is
// skipped.
bool isLive(const GestureRecognizer& r) {
    return r.isEnabled() && (r.state() == GestureRecognizer::State::Possible ||
                             r.state() == GestureRecognizer::State::Began ||
                             r.state() == GestureRecognizer::State::Changed);
}

// Whether the view belongs to a screen on its way out (being dismissed, or inside or above one
// that is). Its buttons must not act again while it closes: a second tap on "确定" would confirm
// twice.
bool inLeavingScreen(const std::shared_ptr<View>& view) {
    // Walks from the view up through every superview, asking each one's owner, when it is a
    // ViewController, whether it is leaving.
    for (auto v = view; v; v = v->superview()) {
        auto screen = std::dynamic_pointer_cast<ViewController>(v->owner());
        if (screen && screen->isOnItsWayOut()) return true;
    }
    return false;
}

}  // namespace

// Returns early while any enabled delaying recogniser is still Possible. Only once none is
// undecided does the view get the held touchesBegan, and viewSawBegan_ is set so later moves and
// the lift reach it too.
void TouchDispatcher::releaseHeld(const std::shared_ptr<Touch>& t) {
    if (!t->heldBegan_ || !t->deliverToView_) return;
    for (const auto& r : t->recognizers_) {
        if (r->delaysTouchesBegan() && r->isEnabled() && r->state() == GestureRecognizer::State::Possible) return;
    }
    t->heldBegan_ = false;
    if (auto v = t->view_.lock()) {
        t->viewSawBegan_ = true;
        v->touchesBegan({t});
    }
}

// The touch is created and returned even with no window or no hit view, but then it has no
// recognisers and is never put in the active list.
std::shared_ptr<Touch> TouchDispatcher::began(const std::shared_ptr<View>& window, Point point) {
    auto touch = std::make_shared<Touch>();
    touch->window_ = window;
    touch->location_ = touch->previous_ = touch->start_ = point;
    touch->timestamp_ = foundation::RunLoop::main().now();
    touch->phase_ = Touch::Phase::Began;
    if (!window) return touch;
    // hitTest works in the window's own coordinates, so the point is converted from window space
    // first.
    auto hit = window->hitTest(window->convertPointFrom(point, nullptr));
    // A screen on its way out still covers what it covered until it has gone: the touch lands
    // nowhere, neither on it nor on the views beneath.
    if (hit && inLeavingScreen(hit)) hit = nullptr;
    touch->view_ = hit;
    if (!hit) return touch;
    activeTouches().add(touch);

    // Collects from the hit view outward, so the hit view's recognisers come first. An ancestor's
    // recogniser is skipped when the hit view refuses it, and any recogniser may still decline the
    // touch.
    for (auto v = hit; v; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            if (v != hit && !hit->allowsAncestorGestureRecognizer(*r)) continue;
            if (r->acceptsTouch(*touch)) touch->recognizers_.push_back(r);
        }
    }
    // One delaying recogniser is enough to hold touchesBegan for the view. Every listed recogniser
    // starts tracking before any of them hears touchesBegan.
    for (const auto& r : touch->recognizers_) {
        if (r->delaysTouchesBegan()) touch->heldBegan_ = true;
        r->beginTracking(touch);
    }
    // Iterates a copy, since a recogniser's touchesBegan can call back into the dispatcher;
    // tracks() re-checks membership before each delivery.
    const auto recognizers = touch->recognizers_;
    for (const auto& r : recognizers) {
        if (tracks(*touch, *r) && isLive(*r)) r->touchesBegan({touch});
    }
    // The view gets touchesBegan now only when no recogniser cancelled its touches and none holds
    // them. A held touch tries releaseHeld at once, because delaying recognisers may already have
    // failed during their own touchesBegan.
    if (touch->deliverToView_ && !touch->heldBegan_) {
        touch->viewSawBegan_ = true;
        hit->touchesBegan({touch});
    } else if (touch->heldBegan_) {
        releaseHeld(touch);
    }
    return touch;
}

// Ignored for a finished touch. previous_ keeps the last location, so previousLocationInView is
// one step behind. The view hears moves only after it saw touchesBegan, so a held touch sends it
// none.
void TouchDispatcher::moved(const std::shared_ptr<Touch>& touch, Point point) {
    if (!touch || touch->phase_ == Touch::Phase::Ended || touch->phase_ == Touch::Phase::Cancelled) return;
    touch->previous_ = touch->location_;
    touch->location_ = point;
    touch->timestamp_ = foundation::RunLoop::main().now();
    touch->phase_ = Touch::Phase::Moved;
    const auto recognizers = touch->recognizers_;
    for (const auto& r : recognizers) {
        if (isLive(*r)) r->touchesMoved({touch});
    }
    auto view = touch->view_.lock();
    if (view && touch->deliverToView_ && touch->viewSawBegan_) view->touchesMoved({touch});
}

void TouchDispatcher::ended(const std::shared_ptr<Touch>& touch) {
    if (!touch || touch->phase_ == Touch::Phase::Ended || touch->phase_ == Touch::Phase::Cancelled) return;
    if (auto view = touch->view_.lock(); view && inLeavingScreen(view)) {
        // Its screen began to leave while the finger was down: the lift is no tap.
        cancelled(touch);
        return;
    }
    touch->phase_ = Touch::Phase::Ended;
    touch->timestamp_ = foundation::RunLoop::main().now();
    const auto recognizers = touch->recognizers_;
    for (const auto& r : recognizers) {
        if (isLive(*r)) r->touchesEnded({touch});
    }
    auto view = touch->view_.lock();
    if (view && touch->deliverToView_) {
        if (touch->heldBegan_) {
            // The delaying recognisers are still undecided at lift: the view
            // gets the whole tap late.
            touch->heldBegan_ = false;
            touch->viewSawBegan_ = true;
            view->touchesBegan({touch});
        }
        if (touch->viewSawBegan_) view->touchesEnded({touch});
    }
    // Every recogniser stops tracking, live or not, and the touch leaves the active list so later
    // recogniser events no longer reach it.
    for (const auto& r : recognizers) r->endTracking(*touch);
    activeTouches().remove(touch.get());
}

// The same guard as ended, so a touch is finished at most once. A view that never got touchesBegan
// gets no touchesCancelled either.
void TouchDispatcher::cancelled(const std::shared_ptr<Touch>& touch) {
    if (!touch || touch->phase_ == Touch::Phase::Ended || touch->phase_ == Touch::Phase::Cancelled) return;
    touch->phase_ = Touch::Phase::Cancelled;
    const auto recognizers = touch->recognizers_;
    for (const auto& r : recognizers) {
        if (isLive(*r)) r->touchesCancelled({touch});
    }
    auto view = touch->view_.lock();
    if (view && touch->deliverToView_ && touch->viewSawBegan_) view->touchesCancelled({touch});
    for (const auto& r : recognizers) r->endTracking(*touch);
    activeTouches().remove(touch.get());
}

// For each active touch this recogniser tracks, live rivals it can prevent or be prevented by are
// excluded first. Then, if it cancels touches in view, the view stops getting the touch and any
// held touchesBegan is dropped. A view that already began hears touchesCancelled exactly once,
// because deliverToView_ is cleared before the call.
void TouchDispatcher::recognizerDidRecognize(GestureRecognizer& recognizer) {
    for (const auto& touch : activeTouches().snapshot()) {
        if (!tracks(*touch, recognizer)) continue;
        // Copies the list because excludeByOther may call back into the dispatcher.
        for (const auto& other : std::vector<std::shared_ptr<GestureRecognizer>>(touch->recognizers_)) {
            if (other.get() != &recognizer && isLive(*other) && recognizer.canPreventOrBePrevented(*other)) {
                other->excludeByOther();
            }
        }
        if (!recognizer.cancelsTouchesInView() || !touch->deliverToView_) continue;
        touch->deliverToView_ = false;
        touch->heldBegan_ = false;
        if (touch->viewSawBegan_) {
            if (auto view = touch->view_.lock()) view->touchesCancelled({touch});
        }
    }
}

// A failed recogniser may have been the last undecided delaying one, so every touch it tracks
// tries to release its held touchesBegan.
void TouchDispatcher::recognizerDidFail(GestureRecognizer& recognizer) {
    for (const auto& touch : activeTouches().snapshot()) {
        if (tracks(*touch, recognizer)) releaseHeld(touch);
    }
}

}  // namespace ui

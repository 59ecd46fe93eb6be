/*
 * Runs the state machine shared by every recogniser. The dispatcher passes touches in through
 * acceptsTouch, beginTracking and endTracking; subclasses move the state with setState. setState
 * asks shouldBegin, reports recognition or failure to TouchDispatcher and runs the targets.
 * Touches are held weakly, so released touches drop out of counts and centroids. After Ended,
 * Cancelled or Failed the recogniser takes no new touches until its last tracked touch ends and
 * reset returns it to Possible.
 */
#include "ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"
#include "ui/View.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::teardown() { view_ = nullptr; }

uint64_t GestureRecognizer::addTarget(Action action) {
    // Ids start at 1 and grow even for an empty action, which is not stored, so removing that id
    // does nothing.
    const uint64_t id = ++nextActionId_;
    if (action) actions_.emplace_back(id, std::move(action));
    return id;
}

void GestureRecognizer::removeTarget(uint64_t id) {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [id](const auto& a) { return a.first == id; }),
                   actions_.end());
}

std::shared_ptr<View> GestureRecognizer::view() const { return view_ ? view_->sharedSelf<View>() : nullptr; }

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) return;
    // A running gesture ends as Cancelled, which gives the targets a last call; a possible one
    // with touches becomes Failed, which tells the dispatcher. reset then always leaves the state
    // Possible.
    if (state_ == State::Began || state_ == State::Changed) {
        setState(State::Cancelled);
    } else if (state_ == State::Possible && !touches_.empty()) {
        setState(State::Failed);
    }
    reset();
}

Point GestureRecognizer::locationInView(const View* view) const {
    Point sum;
    int n = 0;
    for (const auto& w : touches_) {
        if (auto t = w.lock()) {
            // Lifted touches still in the list are skipped. Example: active touches at (0,0) and
            // (10,20) give (5,10); with none active, the last lift point is used.
            if (t->phase() == Touch::Phase::Ended || t->phase() == Touch::Phase::Cancelled) continue;
            sum = sum + t->locationInWindow();
            ++n;
        }
    }
    const Point windowPoint = n ? Point{sum.x / n, sum.y / n} : lastLocation_;
    return view ? view->convertPointFrom(windowPoint, nullptr) : windowPoint;
}

size_t GestureRecognizer::numberOfTouches() const {
    size_t n = 0;
    for (const auto& w : touches_) {
        auto t = w.lock();
        if (t && t->phase() != Touch::Phase::Ended && t->phase() != Touch::Phase::Cancelled) ++n;
    }
    return n;
}

bool GestureRecognizer::acceptsTouch(const Touch& touch) {
    if (!enabled_ || !view_) return false;
    if (state_ == State::Failed || state_ == State::Cancelled || state_ == State::Ended) return false;
    return !shouldReceiveTouch_ || shouldReceiveTouch_(*this, touch);
}

void GestureRecognizer::beginTracking(const std::shared_ptr<Touch>& touch) {
    touches_.push_back(touch);
    lastLocation_ = touch->locationInWindow();
}

void GestureRecognizer::endTracking(const Touch& touch) {
    // The lift point is saved before removal so locationInView can still report it.
    lastLocation_ = touch.locationInWindow();
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [&](const auto& w) {
                                      auto t = w.lock();
                                      // Touches that have expired are pruned in the same pass.
                                      return !t || t.get() == &touch;
                                  }),
                   touches_.end());
    // Reset waits for every touch to end, so a recogniser that finished while other fingers are
    // still down keeps refusing new touches.
    if (touches_.empty() &&
        (state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed)) {
        reset();
    }
}

bool GestureRecognizer::canPreventOrBePrevented(GestureRecognizer& other) {
    if (&other == this) return false;
    // A yes from either side's callback lets the pair run together.
    const bool together = (shouldRecognizeSimultaneously_ && shouldRecognizeSimultaneously_(*this, other)) ||
                          (other.shouldRecognizeSimultaneously_ && other.shouldRecognizeSimultaneously_(other, *this));
    return !together;
}

void GestureRecognizer::excludeByOther() {
    if (state_ == State::Possible) {
        setState(State::Failed);
    } else if (state_ == State::Began || state_ == State::Changed) {
        setState(State::Cancelled);
    }
}

bool GestureRecognizer::askShouldBegin() {
    if (shouldBegin_ && !shouldBegin_(*this)) return false;
    auto v = view();
    return !v || v->gestureRecognizerShouldBegin(*this);
}

void GestureRecognizer::setState(State next) {
    const State prev = state_;
    // A repeated Changed is allowed so each move runs the actions again; every other repeat of the
    // same state does nothing.
    if (prev == next && next != State::Changed) return;
    // Holds the recogniser alive while callbacks run, in case they drop its last owner.
    auto keep = sharedSelf<GestureRecognizer>();
    // Only leaving Possible to begin or recognise asks shouldBegin; a no becomes Failed without
    // running any action.
    if (prev == State::Possible && (next == State::Began || next == State::Ended)) {
        if (!askShouldBegin()) {
            state_ = State::Failed;
            TouchDispatcher::recognizerDidFail(*this);
            return;
        }
        state_ = next;
        TouchDispatcher::recognizerDidRecognize(*this);
        sendActions();
        return;
    }
    state_ = next;
    switch (next) {
        case State::Changed:
        case State::Ended:
        case State::Cancelled:
            // Targets are called only for a gesture that began, so Possible to Cancelled or
            // Possible to Changed runs no actions.
            if (prev == State::Began || prev == State::Changed) sendActions();
            break;
        case State::Failed:
            TouchDispatcher::recognizerDidFail(*this);
            break;
        default:
            break;
    }
}

void GestureRecognizer::reset() {
    state_ = State::Possible;
    touches_.clear();
}

void GestureRecognizer::sendActions() {
    // The list is copied so an action that adds or removes targets does not break the loop; a
    // target removed mid-loop still runs this round.
    auto actions = actions_;
    for (auto& [id, action] : actions) action(*this);
}

bool GestureRecognizer::anyMovedBeyond(const TouchSet& touches, double distance) {
    return std::any_of(touches.begin(), touches.end(), [distance](const auto& t) {
        const Point now = t->locationInWindow();
        const Point down = t->startLocationInWindow();
        // The comparison is strict: a touch moved exactly `distance` (3, 4 against 5) does not
        // count.
        return std::hypot(now.x - down.x, now.y - down.y) > distance;
    });
}

}  // namespace ui

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Object.h"
#include "ui/Geometry.h"
#include "ui/Responder.h"

namespace ui {

class Touch;
class View;

// Base of gesture recognisers. A view owns its recognisers; a recogniser
// refers to its view through a back pointer cleared on removal.
//
// Touches reach the recognisers of the hit view and of its superviews (hit
// view's first) before the view itself. When one recognises, the others on
// those touches fail (unless shouldRecognizeSimultaneously allows both) and,
// with cancelsTouchesInView (the default), the view gets touchesCancelled
// instead of the rest of the sequence.
//
// Before it begins (or, for discrete gestures, recognises) a recogniser asks
// its shouldBegin callback and its view's gestureRecognizerShouldBegin; a no
// makes it fail and the touch goes on to the views as if it were not there.
//
// Actions run in registration order with the recogniser: discrete gestures
// once when recognised; continuous ones at began, changed, ended and
// cancelled. Closures hold what they capture; addTarget(object, method)
// holds the object weakly. Setting enabled to false cancels a gesture in
// progress and resets the recogniser.
class GestureRecognizer : public foundation::Object {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;
    using Action = std::function<void(GestureRecognizer&)>;

    ~GestureRecognizer() override;

    // --- targets
    uint64_t addTarget(Action action);
    template <class T, class R>
    uint64_t addTarget(const std::shared_ptr<T>& target, void (T::*method)(R&)) {
        std::weak_ptr<T> weak = target;
        return addTarget([weak, method](GestureRecognizer& g) {
            if (auto t = weak.lock()) ((*t).*method)(static_cast<R&>(g));
        });
    }
    void removeTarget(uint64_t id);
    void removeAllTargets() { actions_.clear(); }
    size_t targetCount() const { return actions_.size(); }

    // --- delegate callbacks (optional; empty means "yes")
    void setShouldBegin(std::function<bool(GestureRecognizer&)> fn) { shouldBegin_ = std::move(fn); }
    void setShouldReceiveTouch(std::function<bool(GestureRecognizer&, const Touch&)> fn) {
        shouldReceiveTouch_ = std::move(fn);
    }
    // Empty means "no".
    void setShouldRecognizeSimultaneously(std::function<bool(GestureRecognizer&, GestureRecognizer&)> fn) {
        shouldRecognizeSimultaneously_ = std::move(fn);
    }

    // --- state
    State state() const { return state_; }
    std::shared_ptr<View> view() const;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool on) { delaysTouchesEnded_ = on; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Centroid of the current touches (the last one after they ended), in
    // `view`'s coordinates; null: window coordinates.
    Point locationInView(const View* view) const;
    size_t numberOfTouches() const;

    virtual std::string className() const { return "GestureRecognizer"; }

    // --- toolkit (dispatcher and views)
    void attachToView(View* view) { view_ = view; }
    bool acceptsTouch(const Touch& touch);
    void beginTracking(const std::shared_ptr<Touch>& touch);
    void endTracking(const Touch& touch);
    bool canPreventOrBePrevented(GestureRecognizer& other);
    // Forces a possible or running gesture to stop (another one recognised).
    void excludeByOther();

    virtual void touchesBegan(const TouchSet& touches) { (void)touches; }
    virtual void touchesMoved(const TouchSet& touches) { (void)touches; }
    virtual void touchesEnded(const TouchSet& touches) { (void)touches; }
    virtual void touchesCancelled(const TouchSet& touches) { (void)touches; }

protected:
    // A new recogniser of a concrete kind with its first action (if any).
    template <class R>
    static std::shared_ptr<R> makeWithAction(Action action) {
        auto r = foundation::Object::create<R>();
        if (action) r->addTarget(std::move(action));
        return r;
    }

    GestureRecognizer() = default;
    void teardown() override;

    // The state machine step subclasses take; runs the checks, exclusions and
    // actions described above.
    void setState(State next);
    // Back to Possible with no touches; subclasses clear their own state too.
    virtual void reset();
    const std::vector<std::weak_ptr<Touch>>& trackedTouches() const { return touches_; }
    // True when any of `touches` is farther than `distance` from where it went down.
    static bool anyMovedBeyond(const TouchSet& touches, double distance);

private:
    void sendActions();
    bool askShouldBegin();

    View* view_ = nullptr;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
    std::string name_;
    uint64_t nextActionId_ = 0;
    std::vector<std::pair<uint64_t, Action>> actions_;
    std::function<bool(GestureRecognizer&)> shouldBegin_;
    std::function<bool(GestureRecognizer&, const Touch&)> shouldReceiveTouch_;
    std::function<bool(GestureRecognizer&, GestureRecognizer&)> shouldRecognizeSimultaneously_;
    std::vector<std::weak_ptr<Touch>> touches_;
    Point lastLocation_;
};

}  // namespace ui

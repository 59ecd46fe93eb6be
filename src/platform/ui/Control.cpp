/*
 * Implements Control's three parts: a list of target/action registrations keyed by increasing ids,
 * three state flags folded into ControlState bits, and touch handling. Each touch callback takes
 * the first touch of its set. It calls the virtual tracking hooks, moves the highlight through
 * setHighlighted (which reaches stateDidChange), then sends events through
 * sendActionsForControlEvents. Sending and removal both find registrations by id, so an action may
 * add or remove registrations while it runs.
 */
#include "ui/Control.h"

#include <algorithm>

#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

// --- targets ----------------------------------------------------------------

uint64_t Control::addRegistration(Action action, unsigned events, std::weak_ptr<const void> target, bool hasTarget) {
    // Empty closures and empty event sets are refused with 0. Ids start at 1 (pre-increment), so 0
    // never names a registration, and no stored registration has an empty event set.
    if (!action || events == 0) return 0;
    registrations_.push_back({++nextId_, std::move(action), events, std::move(target), hasTarget});
    return nextId_;
}

uint64_t Control::addTarget(Action action, unsigned events) {
    return addRegistration(std::move(action), events, {}, false);
}

void Control::removeTarget(uint64_t id, unsigned events) {
    for (auto& r : registrations_) {
        if (r.id == id) r.events &= ~events;
    }
    // Only registrations just cleared can reach zero events here, since none is ever stored with
    // zero.
    std::erase_if(registrations_, [](const Registration& r) { return r.events == 0; });
}

void Control::removeTarget(const void* target, unsigned events) {
    for (auto& r : registrations_) {
        if (r.hasTarget && r.target.lock().get() == target) r.events &= ~events;
    }
    std::erase_if(registrations_, [](const Registration& r) { return r.events == 0; });
}

void Control::removeAllTargets() { registrations_.clear(); }

std::vector<std::shared_ptr<const void>> Control::allTargets() const {
    std::vector<std::shared_ptr<const void>> out;
    for (const auto& r : registrations_) {
        if (!r.hasTarget) continue;
        auto t = r.target.lock();
        // Expired targets are skipped, and an object registered several times appears once, at its
        // first registration.
        if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    return out;
}

unsigned Control::allControlEvents() const {
    unsigned all = 0;
    for (const auto& r : registrations_) all |= r.events;
    return all;
}

size_t Control::actionCount(unsigned events) const {
    return static_cast<size_t>(std::count_if(registrations_.begin(), registrations_.end(),
                                             [events](const Registration& r) { return (r.events & events) != 0; }));
}

void Control::sendActionsForControlEvents(unsigned events) {
    // Holds the control alive while actions run, in case one drops the last outside reference.
    auto keep = sharedSelf<Control>();
    // A snapshot: registrations added meanwhile wait for the next send; ones
    // removed meanwhile do not run.
    std::vector<uint64_t> ids;
    for (const auto& r : registrations_) {
        if (r.events & events) ids.push_back(r.id);
    }
    for (uint64_t id : ids) {
        auto it = std::find_if(registrations_.begin(), registrations_.end(),
                               [id](const Registration& r) { return r.id == id; });
        // Looked up again by id with its events rechecked, because an earlier action may have
        // removed the registration or taken these events off it.
        if (it == registrations_.end() || !(it->events & events)) continue;
        Action action = it->action;  // the registration may go while it runs
        action(*this);
    }
}

// --- state ------------------------------------------------------------------

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Disabling mid-touch clears tracking and highlight, and the touch callbacks below return
    // early while disabled.
    if (!enabled && tracking_) cancelTracking();
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

unsigned Control::state() const {
    // For example, highlighted and disabled gives 1 | 2 = 3, and an enabled, idle control is 0
    // (Normal).
    unsigned s = ControlState::Normal;
    if (highlighted_) s |= ControlState::Highlighted;
    if (!enabled_) s |= ControlState::Disabled;
    if (selected_) s |= ControlState::Selected;
    return s;
}

void Control::setContentHorizontalAlignment(HorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(VerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
}

// --- tracking ---------------------------------------------------------------

bool Control::beginTracking(const Touch&) { return true; }
bool Control::continueTracking(const Touch&) { return true; }
void Control::endTracking(const Touch&) {}
void Control::cancelTracking() {
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
}

bool Control::isInside(const Touch& touch) const { return pointInside(touch.locationInView(this)); }

std::shared_ptr<View> Control::hitTest(Point point) {
    // A disabled control and its subviews are never hit, so touches fall to the views behind.
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

bool Control::allowsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const {
    // Only tap recognisers are refused; any other kind may still take the control's touch.
    return dynamic_cast<const TapGestureRecognizer*>(&recognizer) == nullptr;
}

void Control::touchesBegan(const TouchSet& touches) {
    if (touches.empty() || !enabled_) return;
    auto keep = sharedSelf<Control>();
    const Touch& touch = *touches.front();
    touchInside_ = true;
    tracking_ = beginTracking(touch);
    setHighlighted(true);
    // On a repeated tap, TouchDownRepeat goes out before TouchDown, in separate sends.
    if (touch.tapCount() > 1) sendActionsForControlEvents(ControlEvent::TouchDownRepeat);
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesMoved(const TouchSet& touches) {
    if (touches.empty() || !enabled_) return;
    auto keep = sharedSelf<Control>();
    const Touch& touch = *touches.front();
    const bool wasInside = touchInside_;
    touchInside_ = isInside(touch);
    if (tracking_) tracking_ = continueTracking(touch);
    setHighlighted(touchInside_);
    // The events go out in one send, so a registration for several of them runs once; leaving the
    // control sends TouchDragOutside | TouchDragExit = 8 | 32 = 40.
    unsigned events = touchInside_ ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    if (wasInside && !touchInside_) events |= ControlEvent::TouchDragExit;
    if (!wasInside && touchInside_) events |= ControlEvent::TouchDragEnter;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches) {
    if (touches.empty() || !enabled_) return;
    auto keep = sharedSelf<Control>();
    const Touch& touch = *touches.front();
    touchInside_ = isInside(touch);
    // endTracking runs only when beginTracking and every continueTracking returned true.
    if (tracking_) endTracking(touch);
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(touchInside_ ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    // Cleared only after the send, so actions can still read isTouchInside for the lift.
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet& touches) {
    if (touches.empty()) return;
    auto keep = sharedSelf<Control>();
    // A highlight without tracking (beginTracking returned false) still counts, so TouchCancel
    // goes out for it too. The reset runs even when disabled, but the event is sent only when
    // enabled.
    const bool wasTracking = tracking_ || highlighted_;
    cancelTracking();
    if (wasTracking && enabled_) sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void Control::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    // Only states that differ from their defaults are listed.
    if (!enabled_) out.emplace_back("enabled", "0");
    if (selected_) out.emplace_back("selected", "1");
    if (highlighted_) out.emplace_back("highlighted", "1");
}

}  // namespace ui

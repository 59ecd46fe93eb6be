#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

// Control events, a bit set; the values are the platform's (touch-up-inside is 64).
struct ControlEvent {
    static constexpr unsigned TouchDown = 1u << 0;
    static constexpr unsigned TouchDownRepeat = 1u << 1;
    static constexpr unsigned TouchDragInside = 1u << 2;
    static constexpr unsigned TouchDragOutside = 1u << 3;
    static constexpr unsigned TouchDragEnter = 1u << 4;
    static constexpr unsigned TouchDragExit = 1u << 5;
    static constexpr unsigned TouchUpInside = 1u << 6;
    static constexpr unsigned TouchUpOutside = 1u << 7;
    static constexpr unsigned TouchCancel = 1u << 8;
    static constexpr unsigned ValueChanged = 1u << 12;
    static constexpr unsigned EditingDidBegin = 1u << 16;
    static constexpr unsigned EditingChanged = 1u << 17;
    static constexpr unsigned EditingDidEnd = 1u << 18;
    static constexpr unsigned EditingDidEndOnExit = 1u << 19;
    static constexpr unsigned AllTouchEvents = 0x00000FFFu;
    static constexpr unsigned AllEditingEvents = 0x000F0000u;
    static constexpr unsigned AllEvents = 0xFFFFFFFFu;
};

// Control states, a bit set; Normal is the empty set.
struct ControlState {
    static constexpr unsigned Normal = 0;
    static constexpr unsigned Highlighted = 1u << 0;
    static constexpr unsigned Disabled = 1u << 1;
    static constexpr unsigned Selected = 1u << 2;
};

// Base of buttons and other controls: states, target/action registrations and
// touch tracking.
//
// Events: registrations run in the order they were added, each once per
// sendActions call whose events intersect its own. Nothing is sent by code
// that changes a state (setEnabled, setSelected, setHighlighted, a subclass's
// value setter): only touches and sendActions send. A registration added or
// removed while actions run takes effect for the next send.
//
// Touches: a control swallows its touches (they do not travel up the
// responder chain). Down: highlighted, TouchDown. Moves: highlight follows
// whether the finger is inside pointInside (a button's grown area included),
// with TouchDragInside/Outside and DragEnter/Exit. Lift: TouchUpInside when
// inside, else TouchUpOutside; the highlight goes. A cancelled touch sends
// TouchCancel. A disabled control takes no touches at all: they go to the
// views behind it. A tap recogniser of an ancestor does not take a
// control's touch; other recognisers (long press, pan) still may.
class Control : public View {
    QV_VIEW_CLASS(Control, View)
public:
    using Action = std::function<void(Control& sender)>;

    enum class HorizontalAlignment { Center, Left, Right, Fill };
    enum class VerticalAlignment { Center, Top, Bottom, Fill };

    explicit Control(const Rect& frame = {});

    // --- targets. The returned id removes the registration again.
    uint64_t addTarget(Action action, unsigned events);
    // The target is held weakly; the registration does nothing once it is gone.
    template <class T, class C, class S>
    uint64_t addTarget(const std::shared_ptr<T>& target, void (C::*method)(S&), unsigned events) {
        std::weak_ptr<T> weak = target;
        return addRegistration(
            [weak, method](Control& c) {
                if (auto t = weak.lock()) ((*t).*method)(static_cast<S&>(c));
            },
            events, std::weak_ptr<const void>(target), true);
    }
    template <class T, class C>
    uint64_t addTarget(const std::shared_ptr<T>& target, void (C::*method)(), unsigned events) {
        std::weak_ptr<T> weak = target;
        return addRegistration(
            [weak, method](Control&) {
                if (auto t = weak.lock()) ((*t).*method)();
            },
            events, std::weak_ptr<const void>(target), true);
    }
    // Takes `events` off a registration; it goes when none are left.
    void removeTarget(uint64_t id, unsigned events = ControlEvent::AllEvents);
    // Takes `events` off every registration of the target object.
    void removeTarget(const void* target, unsigned events = ControlEvent::AllEvents);
    void removeAllTargets();
    // The live target objects, in first-registration order (closures have none).
    std::vector<std::shared_ptr<const void>> allTargets() const;
    // The union of the events of all registrations.
    unsigned allControlEvents() const;
    // How many registrations would run for these events.
    size_t actionCount(unsigned events) const;

    // Runs the registrations for these events now, in registration order.
    virtual void sendActionsForControlEvents(unsigned events);

    // --- state
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // ControlState bits.
    unsigned state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    HorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(HorizontalAlignment a);
    VerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(VerticalAlignment a);

    // --- tracking hooks for subclasses; false from begin ends the tracking.
    virtual bool beginTracking(const Touch& touch);
    virtual bool continueTracking(const Touch& touch);
    virtual void endTracking(const Touch& touch);
    virtual void cancelTracking();

    // View
    std::shared_ptr<View> hitTest(Point point) override;
    bool allowsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const override;
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    void appendDebugProperties(DebugProperties& out) const override;

protected:
    // Subclasses refresh their look here when enabled, selected or
    // highlighted changes.
    virtual void stateDidChange() {}

private:
    struct Registration {
        uint64_t id;
        Action action;
        unsigned events;
        std::weak_ptr<const void> target;
        bool hasTarget;
    };
    uint64_t addRegistration(Action action, unsigned events, std::weak_ptr<const void> target, bool hasTarget);
    bool isInside(const Touch& touch) const;

    std::vector<Registration> registrations_;
    uint64_t nextId_ = 0;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    HorizontalAlignment hAlign_ = HorizontalAlignment::Center;
    VerticalAlignment vAlign_ = VerticalAlignment::Center;
};

}  // namespace ui

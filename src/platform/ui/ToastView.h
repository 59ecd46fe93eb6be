#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

// A transient message on a view: a dark rounded box with one or more lines of
// white text, shown for a duration and then removed.
//
// Per host view there is a queue: while a toast shows on a view, the next
// toast made for that view waits and shows when the shown one has ended. The
// queue can be switched off for the whole application (setQueueEnabled),
// after which every toast shows at once, beside any shown one. A shown toast
// always runs its whole duration on the main run loop's clock (also while the
// loop is tracking) and cannot be cut short: cancelAllToast drops only the
// toasts that still wait in a view's queue. Toasts take no touches; they pass
// to the views behind. The toast keeps its host view weakly: a host freed
// meanwhile takes its toasts with it.
class ToastView : public View {
    QV_VIEW_CLASS(ToastView, View)
public:
    enum class Position { Top, Center, Bottom };

    static constexpr double kDefaultDuration = 3.0;
    static constexpr double kWindowDuration = 2.0;
    // Space between the box and the host's top or bottom edge.
    static constexpr double kEdgeMargin = 10;

    // Shows (or queues) a toast on `view`. Returns the toast (null for a null view).
    static std::shared_ptr<ToastView> makeToast(const std::shared_ptr<View>& view, std::string text,
                                                double duration = kDefaultDuration,
                                                Position position = Position::Bottom);
    // A toast on the key window, which outlives the screen that made it
    // (null when there is no key window).
    static std::shared_ptr<ToastView> makeWindowToast(std::string text, double duration = kWindowDuration,
                                                      Position position = Position::Bottom);

    // Application-wide queue switch; on by default.
    static void setQueueEnabled(bool enabled);
    static bool isQueueEnabled();
    // Drops the toasts waiting in the queue of `view`, in queue order; the
    // toasts already shown run out. Nothing happens for an empty queue.
    static void cancelAllToast(View& view);

    // Shown toasts of `view`, oldest first, and those waiting in its queue.
    static std::vector<std::shared_ptr<ToastView>> shownToasts(const View& view);
    static std::vector<std::shared_ptr<ToastView>> queuedToasts(const View& view);

    ToastView(const Rect& frame, std::string text, double duration, Position position);

    const std::string& text() const { return text_; }
    double duration() const { return duration_; }
    Position position() const { return position_; }
    std::shared_ptr<View> hostView() const { return host_.lock(); }
    const std::shared_ptr<Label>& messageLabel() const { return label_; }
    bool isShowing() const { return showing_; }
    bool isQueued() const { return queued_; }
    // Shown: the time left before it goes; waiting: its whole duration;
    // gone or dropped: 0.
    double remainingTime() const;

    void appendDebugProperties(DebugProperties& out) const override;

    static std::string positionName(Position p);

private:
    struct HostState;
    static std::shared_ptr<HostState> stateOf(const View& view);
    static std::shared_ptr<HostState> makeStateOf(View& view);
    static void showNow(const std::shared_ptr<ToastView>& toast, View& host);
    static void finish(const std::shared_ptr<ToastView>& toast);
    void placeIn(const View& host);

    std::string text_;
    double duration_;
    Position position_;
    std::weak_ptr<View> host_;
    std::shared_ptr<Label> label_;
    bool showing_ = false;
    bool queued_ = false;
    bool done_ = false;
    double endsAt_ = 0;
};

}  // namespace ui

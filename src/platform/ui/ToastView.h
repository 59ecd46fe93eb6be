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
// One toast per window at a time: a new toast takes the place of the one shown
// anywhere in the same window (on the window itself or on any view in it); the
// shown one goes at once and the new one gets its whole duration. Toasts never
// wait for each other, so a message always shows when its action happens. (A
// host outside any window counts as a window of its own: its topmost ancestor.)
// A shown toast runs its duration on the main run loop's clock (also while the
// loop is tracking) unless a newer toast replaces it. Toasts take no touches;
// they pass to the views behind. The toast keeps its host view weakly: a host
// freed meanwhile takes its toast with it.
//
// Under a presentation: when views of the host's window lie in front of the
// host's branch of it (a sheet or card presented over the host's screen, an
// alert) and the host still shows through them, the toast goes into the window
// in front of everything, over the host's frame at its usual place, moved
// clear of what those views show (a bottom toast just above a bottom sheet);
// with no clear place inside the host's frame it keeps its usual place. A
// host hidden by an opaque screen, or covered by nothing, keeps the toast as
// its own subview. A toast in the window ends when its host leaves the window
// (or is freed): a hidden marker in the host tells it. shownToasts and
// hostView answer by host either way.
//
// The queue switch and cancelAllToast are kept for the screens that call them:
// as no toast ever waits, the switch changes nothing and there is never a
// waiting toast to drop.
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

    // Application-wide queue switch (on by default); it only records the setting.
    static void setQueueEnabled(bool enabled);
    static bool isQueueEnabled();
    // Drops the toasts waiting for `view`: there are none, so the shown toast
    // runs out and nothing else happens.
    static void cancelAllToast(View& view);

    // The toast shown on `view` itself (none or one).
    static std::vector<std::shared_ptr<ToastView>> shownToasts(const View& view);

    ToastView(const Rect& frame, std::string text, double duration, Position position);

    const std::string& text() const { return text_; }
    double duration() const { return duration_; }
    Position position() const { return position_; }
    std::shared_ptr<View> hostView() const { return host_.lock(); }
    const std::shared_ptr<Label>& messageLabel() const { return label_; }
    bool isShowing() const { return showing_; }
    // Shown: the time left before it goes; gone or replaced: 0.
    double remainingTime() const;

    void appendDebugProperties(DebugProperties& out) const override;

    static std::string positionName(Position p);

private:
    static void showNow(const std::shared_ptr<ToastView>& toast, View& host);
    static void finish(const std::shared_ptr<ToastView>& toast);
    // The frame at the usual place inside `area` (the host's bounds, or its
    // frame in window points); sizes the box and its label.
    Rect usualFrame(const Rect& area);
    // Puts the toast into the host's window, clear of what covers the host,
    // when the host shows through views in front of it; false: it stays in
    // the host.
    bool placeOverCover(View& host);

    std::string text_;
    double duration_;
    Position position_;
    std::weak_ptr<View> host_;
    // While the toast is in the window for its host: the marker in the host.
    std::weak_ptr<View> hostMarker_;
    std::shared_ptr<Label> label_;
    bool showing_ = false;
    double endsAt_ = 0;
};

}  // namespace ui

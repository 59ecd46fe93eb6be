#include "ui/ToastView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "foundation/RunLoop.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kPadding = 10;
constexpr double kMaxWidthFraction = 0.8;
bool queueEnabled = true;

// The toasts on screen, at most one per window. Main thread only.
std::vector<std::weak_ptr<ToastView>>& shownList() {
    static std::vector<std::weak_ptr<ToastView>> list;
    return list;
}

// The topmost ancestor of a view: its window when it is in one.
const View* rootOf(const View& view) {
    const View* root = &view;
    for (auto up = view.superview(); up; up = up->superview()) root = up.get();
    return root;
}

// What views in front of a host show over its frame (`area`, window points).
struct CoverSeen {
    bool covers = false;     // some view in front lies over the host
    bool hides = false;      // an opaque one hides all of it
    std::vector<Rect> shown;  // where the covering views show something
};

// A view lying over the whole area is a backdrop: opaque (with every view on
// the way down to it) it hides the host; otherwise what shows of it is its
// subviews (the sheet or card on a clear or dimmed backdrop). A view over part
// of the area shows there as a whole.
void seeCover(const View& view, const Rect& area, bool solid, CoverSeen& seen) {
    if (view.isHidden() || view.alpha() < 0.01) return;
    const Rect rect = view.convertRect(view.bounds(), nullptr);
    if (!rect.intersects(area)) return;
    seen.covers = true;
    if (!rect.contains(area)) {
        seen.shown.push_back(rect);
        return;
    }
    solid = solid && view.alpha() >= 1;
    const auto background = view.backgroundColor();
    if (solid && background && background->a >= 1) {
        seen.hides = true;
        return;
    }
    for (const auto& sub : view.subviews()) seeCover(*sub, area, solid, seen);
}

// The frame nearest to `usual`, moved up or down only, that stays inside
// `area` (with the edge margin) and clear of every shown rect; `usual` when
// none is.
Rect clearSpot(const Rect& usual, const Rect& area, const std::vector<Rect>& shown, double margin) {
    auto isClear = [&](const Rect& r) {
        return std::none_of(shown.begin(), shown.end(), [&](const Rect& s) { return s.intersects(r); });
    };
    if (isClear(usual)) return usual;
    const double h = usual.height();
    constexpr double kSlack = 1e-9;
    std::optional<double> best;
    for (const Rect& s : shown) {
        for (double y : {s.minY() - margin - h, s.maxY() + margin}) {
            const Rect r{{usual.origin.x, y}, usual.size};
            if (r.minY() < area.minY() + margin - kSlack || r.maxY() > area.maxY() - margin + kSlack) continue;
            if (!isClear(r)) continue;
            if (!best || std::fabs(y - usual.origin.y) < std::fabs(*best - usual.origin.y)) best = y;
        }
    }
    return best ? Rect{{usual.origin.x, *best}, usual.size} : usual;
}

// A hidden marker the host holds while its toast lies in the window: the host
// leaving the window, or being freed (which removes its subviews), ends the toast.
class ToastHostMarker : public View {
public:
    explicit ToastHostMarker(std::function<void()> onLeave) : onLeave_(std::move(onLeave)) {
        setHidden(true);
        setUserInteractionEnabled(false);
    }
    void willMoveToWindow(View* newWindow) override {
        if (superview() && newWindow != window().get()) leave();
    }
    void removeFromSuperview() override {
        leave();
        View::removeFromSuperview();
    }

private:
    void leave() {
        if (auto onLeave = std::exchange(onLeave_, nullptr)) onLeave();
    }
    std::function<void()> onLeave_;
};
}  // namespace

ToastView::ToastView(const Rect& frame, std::string text, double duration, Position position)
    : View(frame), text_(std::move(text)), duration_(duration), position_(position) {
    setBackgroundColor(Color::black().withAlpha(0.8));
    layer()->setCornerRadius(10);
    setUserInteractionEnabled(false);
    label_ = Label::make();
    label_->setNumberOfLines(0);
    label_->setFont(Font::systemFont(16));
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    label_->setText(text_);
    addSubview(label_);
}

void ToastView::setQueueEnabled(bool enabled) { queueEnabled = enabled; }
bool ToastView::isQueueEnabled() { return queueEnabled; }

std::shared_ptr<ToastView> ToastView::makeToast(const std::shared_ptr<View>& view, std::string text, double duration,
                                                Position position) {
    if (!view) return nullptr;
    auto toast = foundation::Object::create<ToastView>(Rect{}, std::move(text), std::max(0.0, duration), position);
    toast->host_ = view;
    showNow(toast, *view);
    return toast;
}

std::shared_ptr<ToastView> ToastView::makeWindowToast(std::string text, double duration, Position position) {
    auto window = Window::keyWindow();
    if (!window) return nullptr;
    return makeToast(window, std::move(text), duration, position);
}

void ToastView::showNow(const std::shared_ptr<ToastView>& toast, View& host) {
    // The toast shown in the same window gives way at once.
    const View* root = rootOf(host);
    auto& list = shownList();
    std::vector<std::shared_ptr<ToastView>> replaced;
    for (const auto& weak : list) {
        auto shown = weak.lock();
        if (!shown || !shown->showing_) continue;
        auto shownHost = shown->host_.lock();
        if (shownHost && rootOf(*shownHost) == root) replaced.push_back(shown);
    }
    for (const auto& old : replaced) finish(old);
    std::erase_if(list, [](const std::weak_ptr<ToastView>& w) { return w.expired(); });

    toast->showing_ = true;
    if (!toast->placeOverCover(host)) {
        toast->setFrame(toast->usualFrame(host.bounds()));
        host.addSubview(toast);
    }
    list.push_back(toast);
    auto& loop = foundation::RunLoop::main();
    toast->endsAt_ = loop.now() + toast->duration_;
    std::weak_ptr<ToastView> weak = toast;
    // Common mode: a toast runs its time also while the user scrolls.
    loop.postAfter(toast->duration_, [weak] {
        if (auto t = weak.lock()) finish(t);
    }, foundation::RunLoopMode::Common);
}

void ToastView::finish(const std::shared_ptr<ToastView>& toast) {
    if (!toast->showing_) return;  // replaced before its time ran out
    toast->showing_ = false;
    toast->removeFromSuperview();
    if (auto marker = toast->hostMarker_.lock()) marker->removeFromSuperview();
    std::erase_if(shownList(), [&](const std::weak_ptr<ToastView>& w) {
        auto t = w.lock();
        return !t || t == toast;
    });
}

void ToastView::cancelAllToast(View&) {
    // No toast ever waits: the shown one runs its time out.
}

std::vector<std::shared_ptr<ToastView>> ToastView::shownToasts(const View& view) {
    std::vector<std::shared_ptr<ToastView>> out;
    for (const auto& weak : shownList()) {
        auto t = weak.lock();
        if (!t || !t->showing_) continue;
        if (t->host_.lock().get() == &view) out.push_back(t);
    }
    return out;
}

double ToastView::remainingTime() const {
    if (!showing_) return 0;
    return std::max(0.0, endsAt_ - foundation::RunLoop::main().now());
}

Rect ToastView::usualFrame(const Rect& area) {
    const double maxText = std::max(0.0, area.size.width * kMaxWidthFraction - 2 * kPadding);
    Size textSize = label_->sizeThatFits({maxText, 0});
    textSize.width = std::min(textSize.width, maxText);
    const Size box{textSize.width + 2 * kPadding, textSize.height + 2 * kPadding};
    double y = 0;
    switch (position_) {
        case Position::Top: y = area.origin.y + kEdgeMargin; break;
        case Position::Center: y = area.origin.y + (area.size.height - box.height) / 2; break;
        case Position::Bottom: y = area.origin.y + area.size.height - kEdgeMargin - box.height; break;
    }
    label_->setFrame({{kPadding, kPadding}, textSize});
    return {{area.origin.x + (area.size.width - box.width) / 2, y}, box};
}

bool ToastView::placeOverCover(View& host) {
    auto window = host.window();
    if (!window || window.get() == &host) return false;
    // The host's branch of the window: what was added to the window after it
    // lies in front of the host.
    const View* branch = &host;
    for (auto up = host.superview(); up && up != window; up = up->superview()) branch = up.get();
    const auto& layers = window->subviews();
    auto it = std::find_if(layers.begin(), layers.end(), [&](const auto& v) { return v.get() == branch; });
    if (it == layers.end()) return false;
    const Rect area = host.convertRect(host.bounds(), nullptr);
    // Only what of the host lies in the window can be covered.
    const Rect inWindow = area.intersection(window->bounds());
    CoverSeen seen;
    for (++it; it != layers.end() && !seen.hides; ++it) seeCover(**it, inWindow, true, seen);
    if (!seen.covers || seen.hides) return false;

    setFrame(clearSpot(usualFrame(area), area, seen.shown, kEdgeMargin));
    window->addSubview(sharedSelf<ToastView>());
    std::weak_ptr<ToastView> weak = sharedSelf<ToastView>();
    auto marker = foundation::Object::create<ToastHostMarker>([weak] {
        if (auto toast = weak.lock()) finish(toast);
    });
    host.addSubview(marker);
    hostMarker_ = marker;
    return true;
}

std::string ToastView::positionName(Position p) {
    switch (p) {
        case Position::Top: return "top";
        case Position::Center: return "center";
        case Position::Bottom: return "bottom";
    }
    return "?";
}

void ToastView::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    out.emplace_back("toast", positionName(position_));
}

}  // namespace ui

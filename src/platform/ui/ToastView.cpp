#include "ui/ToastView.h"

#include <algorithm>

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
    toast->placeIn(host);
    host.addSubview(toast);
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

void ToastView::placeIn(const View& host) {
    const Rect hb = host.bounds();
    const double maxText = std::max(0.0, hb.size.width * kMaxWidthFraction - 2 * kPadding);
    Size textSize = label_->sizeThatFits({maxText, 0});
    textSize.width = std::min(textSize.width, maxText);
    const Size box{textSize.width + 2 * kPadding, textSize.height + 2 * kPadding};
    double y = 0;
    switch (position_) {
        case Position::Top: y = hb.origin.y + kEdgeMargin; break;
        case Position::Center: y = hb.origin.y + (hb.size.height - box.height) / 2; break;
        case Position::Bottom: y = hb.origin.y + hb.size.height - kEdgeMargin - box.height; break;
    }
    setFrame({{hb.origin.x + (hb.size.width - box.width) / 2, y}, box});
    label_->setFrame({{kPadding, kPadding}, textSize});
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

#include "ui/ToastView.h"

#include <algorithm>
#include <deque>

#include "foundation/RunLoop.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr const char* kStateKey = "ui.ToastView.state";
constexpr double kPadding = 10;
constexpr double kMaxWidthFraction = 0.8;
bool queueEnabled = true;
}  // namespace

struct ToastView::HostState {
    std::vector<std::weak_ptr<ToastView>> shown;
    std::deque<std::shared_ptr<ToastView>> queue;
};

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

std::shared_ptr<ToastView::HostState> ToastView::stateOf(const View& view) {
    const auto* state = view.associated<std::shared_ptr<HostState>>(kStateKey);
    return state ? *state : nullptr;
}

std::shared_ptr<ToastView::HostState> ToastView::makeStateOf(View& view) {
    auto state = stateOf(view);
    if (!state) {
        state = std::make_shared<HostState>();
        view.setAssociatedValue(kStateKey, state);
    }
    return state;
}

std::shared_ptr<ToastView> ToastView::makeToast(const std::shared_ptr<View>& view, std::string text, double duration,
                                                Position position) {
    if (!view) return nullptr;
    auto toast = foundation::Object::create<ToastView>(Rect{}, std::move(text), std::max(0.0, duration), position);
    toast->host_ = view;
    auto state = makeStateOf(*view);
    std::erase_if(state->shown, [](const std::weak_ptr<ToastView>& w) { return w.expired(); });
    if (queueEnabled && !state->shown.empty()) {
        toast->queued_ = true;
        state->queue.push_back(toast);
    } else {
        showNow(toast, *view);
    }
    return toast;
}

std::shared_ptr<ToastView> ToastView::makeWindowToast(std::string text, double duration, Position position) {
    auto window = Window::keyWindow();
    if (!window) return nullptr;
    return makeToast(window, std::move(text), duration, position);
}

void ToastView::showNow(const std::shared_ptr<ToastView>& toast, View& host) {
    toast->queued_ = false;
    toast->showing_ = true;
    toast->placeIn(host);
    host.addSubview(toast);
    makeStateOf(host)->shown.push_back(toast);
    auto& loop = foundation::RunLoop::main();
    toast->endsAt_ = loop.now() + toast->duration_;
    std::weak_ptr<ToastView> weak = toast;
    // Common mode: a toast runs its time also while the user scrolls.
    loop.postAfter(toast->duration_, [weak] {
        if (auto t = weak.lock()) finish(t);
    }, foundation::RunLoopMode::Common);
}

void ToastView::finish(const std::shared_ptr<ToastView>& toast) {
    toast->showing_ = false;
    toast->done_ = true;
    auto host = toast->host_.lock();
    toast->removeFromSuperview();
    if (!host) return;
    auto state = stateOf(*host);
    if (!state) return;
    std::erase_if(state->shown, [&](const std::weak_ptr<ToastView>& w) {
        auto t = w.lock();
        return !t || t == toast;
    });
    // The next waiting toast shows when the last shown one has gone.
    if (state->shown.empty() && !state->queue.empty()) {
        auto next = state->queue.front();
        state->queue.pop_front();
        showNow(next, *host);
    }
}

void ToastView::cancelAllToast(View& view) {
    auto state = stateOf(view);
    if (!state) return;
    while (!state->queue.empty()) {
        auto toast = state->queue.front();
        state->queue.pop_front();
        toast->queued_ = false;
        toast->done_ = true;
    }
}

std::vector<std::shared_ptr<ToastView>> ToastView::shownToasts(const View& view) {
    std::vector<std::shared_ptr<ToastView>> out;
    if (auto state = stateOf(view)) {
        for (auto& w : state->shown) {
            if (auto t = w.lock(); t && t->showing_) out.push_back(t);
        }
    }
    return out;
}

std::vector<std::shared_ptr<ToastView>> ToastView::queuedToasts(const View& view) {
    std::vector<std::shared_ptr<ToastView>> out;
    if (auto state = stateOf(view)) out.assign(state->queue.begin(), state->queue.end());
    return out;
}

double ToastView::remainingTime() const {
    if (queued_) return duration_;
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

/*
 * Builds a modal alert card from a title, an optional message and button titles, and keeps every
 * shown alert in a static list until it closes. make() runs the constructor and then
 * connectButtons(), which needs a shared reference to the finished object. show() appends the
 * alert to the list and centres it on a backdrop in the key window; a button tap or
 * tapButtonAtIndex() goes through buttonTapped(), which dismisses the alert before calling the
 * delegate. dismiss() and dismissAll() remove alerts from the list, and currentAlert() reads its
 * last entry.
 */
#include "ui/ModalAlertView.h"

#include <algorithm>

#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kPadding = 16;

// Holds strong references, so a shown alert stays alive with no other owner until dismiss() erases
// it; the last entry is the most recently shown alert.
std::vector<std::shared_ptr<ModalAlertView>>& shownAlerts() {
    static std::vector<std::shared_ptr<ModalAlertView>> alerts;
    return alerts;
}
}  // namespace

ModalAlertView::ModalAlertView(const Rect& frame, std::string title, std::string message,
                               std::vector<std::string> buttonTitles, std::weak_ptr<ModalAlertViewDelegate> delegate)
    : View(frame), title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    setBackgroundColor(Color::white());
    layer()->setCornerRadius(13);
    setClipsToBounds(true);
    // Added first, so the content view sits behind the labels and buttons.
    content_ = View::make();
    addSubview(content_);
    titleLabel_ = Label::make();
    titleLabel_->setFont(Font::boldSystemFont(16));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setText(title_);
    addSubview(titleLabel_);
    messageLabel_ = Label::make();
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setText(message_);
    // An empty message hides its label, and layoutSubviews skips hidden labels, so the title takes
    // the space.
    messageLabel_->setHidden(message_.empty());
    addSubview(messageLabel_);
    for (size_t i = 0; i < buttonTitles.size(); ++i) {
        auto b = Button::make(Button::Type::System);
        b->setTitle(buttonTitles[i]);
        // The tag is the button's index from 0, the same number passed to the delegate.
        b->setTag(static_cast<long>(i));
        addSubview(b);
        buttons_.push_back(std::move(b));
    }
}

void ModalAlertView::connectButtons() {
    // Each closure captures the alert weakly; the alert owns its buttons, and a strong capture
    // would keep the alert alive through its own buttons.
    std::weak_ptr<ModalAlertView> weak = sharedSelf<ModalAlertView>();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->addTarget(
            [weak, i](Control&) {
                if (auto a = weak.lock()) a->buttonTapped(static_cast<long>(i));
            },
            ControlEvent::TouchUpInside);
    }
}

void ModalAlertView::setContentView(std::shared_ptr<View> view) {
    // A null argument becomes a fresh empty view, so contentView() is never null.
    if (!view) view = View::make();
    if (view == content_) return;
    content_->removeFromSuperview();
    content_ = std::move(view);
    // Index 0 keeps the new content view behind the title, message and buttons, as in the
    // constructor.
    insertSubview(content_, 0);
    setNeedsLayout();
}

std::shared_ptr<Button> ModalAlertView::buttonAtIndex(long index) const {
    // Any index from 0 to numberOfButtons() - 1 returns a button; anything else returns null.
    if (index < 0 || index >= numberOfButtons()) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

void ModalAlertView::show() {
    // Calling show() twice neither registers the alert again nor adds a second backdrop.
    if (visible_) return;
    visible_ = true;
    auto self = sharedSelf<ModalAlertView>();
    shownAlerts().push_back(self);
    auto window = Window::keyWindow();
    // Without a key window the alert still counts as visible and stays in the list, but it gets no
    // backdrop and no superview.
    if (!window) return;
    backdrop_ = View::make(window->bounds());
    backdrop_->setBackgroundColor(Color::black().withAlpha(0.4));
    window->addSubview(backdrop_);
    const Rect wb = window->bounds();
    // Keeps the card's size and centres it; e.g. a 270x150 card in a 320x480 window gets origin
    // (25, 165).
    setFrame({{wb.midX() - frame().size.width / 2, wb.midY() - frame().size.height / 2}, frame().size});
    backdrop_->addSubview(self);
}

bool ModalAlertView::tapButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    buttonTapped(index);
    return true;
}

void ModalAlertView::buttonTapped(long index) {
    if (!visible_) return;
    // Keeps the alert alive across dismiss(), which erases the list's reference, so *this is still
    // valid when the delegate is called.
    auto self = sharedSelf<ModalAlertView>();
    // The alert closes before the delegate hears of the tap, so the delegate sees isVisible()
    // false and can show another alert.
    dismiss();
    if (auto d = delegate_.lock()) d->alertViewClickedButtonAtIndex(*this, index);
}

void ModalAlertView::dismiss() {
    if (!visible_) return;
    // Holds a reference because erasing from the list may drop the last owner before
    // removeFromSuperview runs.
    auto self = sharedSelf<ModalAlertView>();
    visible_ = false;
    std::erase(shownAlerts(), self);
    removeFromSuperview();
    if (backdrop_) backdrop_->removeFromSuperview();
    backdrop_.reset();
}

std::shared_ptr<ModalAlertView> ModalAlertView::currentAlert() {
    const auto& alerts = shownAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

void ModalAlertView::dismissAll() {
    // Works on a copy because each dismiss() erases from the same list it would otherwise be
    // iterating.
    auto alerts = shownAlerts();
    for (auto& a : alerts) a->dismiss();
    shownAlerts().clear();
}

void ModalAlertView::layoutSubviews() {
    const Rect b = bounds();
    const double inner = std::max(0.0, b.size.width - 2 * kPadding);
    double y = kPadding;
    // Title and message stack from the top, each fitted to the inner width, centred horizontally
    // and followed by a 4-point gap.
    for (const auto& label : {titleLabel_, messageLabel_}) {
        if (label->isHidden()) continue;
        Size s = label->sizeThatFits({inner, 0});
        s.width = std::min(s.width, inner);
        label->setFrame({{kPadding + (inner - s.width) / 2, y}, s});
        y += s.height + 4;
    }
    // The button row fills the bottom kButtonHeight points, and the content view covers everything
    // above it; with no buttons, the content view covers the whole card.
    const double rowY = b.size.height - (buttons_.empty() ? 0 : kButtonHeight);
    content_->setFrame({{0, 0}, {b.size.width, std::max(0.0, rowY)}});
    // Buttons share the width equally; e.g. a 270-wide card with 2 buttons gives each 135 points,
    // at x = 0 and 135.
    const double w = buttons_.empty() ? 0 : b.size.width / static_cast<double>(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({{w * static_cast<double>(i), rowY}, {w, kButtonHeight}});
    }
}

}  // namespace ui

/*
 * Builds the alert's view tree in the constructor and wires the buttons in make. Every shown alert
 * is kept in a process-wide list of strong references. show appends to that list and attaches the
 * alert to the key window. takeAway erases it and detaches it, and both a tap and dismiss go
 * through takeAway. layoutSubviews stacks the labels and buttons inside a fixed-width card centred
 * in the alert's bounds.
 */
#include "ui/BlockAlertView.h"

#include <algorithm>

#include "ui/AlertButtonRow.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;

// A function-local static, created on first use. Its strong references are what keep a shown alert
// alive after its creator lets go.
std::vector<std::shared_ptr<BlockAlertView>>& shownAlerts() {
    static std::vector<std::shared_ptr<BlockAlertView>> alerts;
    return alerts;
}

// Turns "" into nullopt so an empty title or message gets no label.
std::optional<std::string> nonEmpty(std::optional<std::string> s) {
    if (s && s->empty()) return std::nullopt;
    return s;
}
}  // namespace

std::shared_ptr<BlockAlertView> BlockAlertView::make(std::optional<std::string> title,
                                                     std::optional<std::string> message,
                                                     std::optional<std::string> cancelButtonTitle,
                                                     std::vector<std::string> otherButtonTitles, Handler handler) {
    auto alert = foundation::Object::create<BlockAlertView>(std::move(title), std::move(message),
                                                            std::move(cancelButtonTitle),
                                                            std::move(otherButtonTitles), std::move(handler));
    // Wiring happens here, not in the constructor, because only here is there a shared pointer to
    // take a weak one from.
    std::weak_ptr<BlockAlertView> weak = alert;
    for (size_t i = 0; i < alert->buttons_.size(); ++i) {
        alert->buttons_[i]->addTarget(
            [weak, i](Control&) {
                if (auto a = weak.lock()) a->buttonTapped(static_cast<long>(i));
            },
            ControlEvent::TouchUpInside);
    }
    return alert;
}

BlockAlertView::BlockAlertView(std::optional<std::string> title, std::optional<std::string> message,
                               std::optional<std::string> cancelButtonTitle,
                               std::vector<std::string> otherButtonTitles, Handler handler)
    : title_(nonEmpty(std::move(title))), message_(nonEmpty(std::move(message))), handler_(std::move(handler)) {
    // A translucent black fill over the whole window dims what lies behind the card.
    setBackgroundColor(Color::black().withAlpha(0.4));
    card_ = View::make();
    card_->setBackgroundColor(Color::white(0.97));
    card_->layer()->setCornerRadius(13);
    addSubview(card_);
    if (title_) {
        titleLabel_ = Label::make();
        titleLabel_->setFont(Font::boldSystemFont(17));
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setTextAlignment(TextAlignment::Center);
        titleLabel_->setText(*title_);
        card_->addSubview(titleLabel_);
    }
    if (message_) {
        messageLabel_ = Label::make();
        messageLabel_->setFont(Font::systemFont(13));
        messageLabel_->setNumberOfLines(0);
        messageLabel_->setTextAlignment(TextAlignment::Center);
        messageLabel_->setText(*message_);
        card_->addSubview(messageLabel_);
    }
    std::vector<std::string> titles;
    // The cancel title goes first so that it gets index 0; the other titles follow it.
    if (cancelButtonTitle) {
        hasCancel_ = true;
        titles.push_back(*cancelButtonTitle);
    }
    titles.insert(titles.end(), otherButtonTitles.begin(), otherButtonTitles.end());
    for (size_t i = 0; i < titles.size(); ++i) {
        auto b = Button::make(Button::Type::System);
        b->setTitle(titles[i]);
        // Only the cancel button's title is bold.
        b->titleLabel()->setFont(hasCancel_ && i == 0 ? Font::boldSystemFont(17) : Font::systemFont(17));
        // Each button's tag equals its index.
        b->setTag(static_cast<long>(i));
        card_->addSubview(b);
        buttons_.push_back(std::move(b));
    }
}

long BlockAlertView::firstOtherButtonIndex() const {
    // With only a cancel button, first is 1 and numberOfButtons is 1, so the answer is -1.
    const long first = hasCancel_ ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

std::string BlockAlertView::buttonTitleAtIndex(long index) const {
    auto b = buttonAtIndex(index);
    // A button with no normal-state title gives "".
    return b ? b->titleForState(ControlState::Normal).value_or("") : std::string{};
}

std::shared_ptr<Button> BlockAlertView::buttonAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

void BlockAlertView::show() {
    // A second show is ignored, so an alert appears in the list at most once.
    if (visible_) return;
    visible_ = true;
    auto self = sharedSelf<BlockAlertView>();
    shownAlerts().push_back(self);
    // Without a key window the alert stays in the list, counted as shown, but is attached to
    // nothing.
    if (auto window = Window::keyWindow()) {
        setFrame(window->bounds());
        window->addSubview(self);
    }
}

void BlockAlertView::takeAway() {
    // Erasing may drop the list's last reference; `self` keeps the object alive through
    // removeFromSuperview and the rest of the caller.
    auto self = sharedSelf<BlockAlertView>();  // alive until the caller is done
    visible_ = false;
    auto& alerts = shownAlerts();
    std::erase(alerts, self);
    removeFromSuperview();
}

bool BlockAlertView::tapButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    buttonTapped(index);
    return true;
}

void BlockAlertView::buttonTapped(long index) {
    if (!visible_) return;
    // Keeps the alert alive through takeAway and the handler call, after the list has let go of
    // it.
    auto self = sharedSelf<BlockAlertView>();
    // Taken away before the handler runs, so an alert the handler shows becomes current. A tap
    // that arrives during the handler sees visible_ false and does nothing.
    takeAway();
    // Copied, so the running handler survives if it replaces itself through setHandler.
    if (auto handler = handler_) handler(index);
}

void BlockAlertView::dismiss() {
    if (visible_) takeAway();
}

std::vector<std::shared_ptr<BlockAlertView>> BlockAlertView::visibleAlerts() { return shownAlerts(); }

std::shared_ptr<BlockAlertView> BlockAlertView::currentAlert() {
    const auto& alerts = shownAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

void BlockAlertView::dismissAll() {
    // Iterates over a copy because each dismiss erases from the live list; the final clear drops
    // whatever is left.
    auto alerts = shownAlerts();
    for (auto& a : alerts) a->dismiss();
    shownAlerts().clear();
}

void BlockAlertView::layoutSubviews() {
    const Rect b = bounds();
    // The inner width is 270 - 32 = 238.
    const double inner = kWidth - 2 * kPadding;
    double y = kPadding;
    for (const auto& label : {titleLabel_, messageLabel_}) {
        if (!label) continue;
        // Asks each label for its size at the inner width, then clamps the width so the label is
        // centred within 238.
        Size s = label->sizeThatFits({inner, 0});
        s.width = std::min(s.width, inner);
        label->setFrame({{kPadding + (inner - s.width) / 2, y}, s});
        // Labels are 4 apart. The next step turns the gap after the last label into a full 16 of
        // padding.
        y += s.height + 4;
    }
    // With no labels, y goes from 16 to 28 before the buttons.
    y += kPadding - 4;
    // Two buttons whose titles fit sit side by side (cancel on the left); otherwise they stack.
    if (AlertButtonRow::sideBySide(buttons_, kWidth)) {
        // Each half is 135 wide.
        buttons_[0]->setFrame({{0, y}, {kWidth / 2, kButtonHeight}});
        buttons_[1]->setFrame({{kWidth / 2, y}, {kWidth / 2, kButtonHeight}});
        y += kButtonHeight;
    } else {
        for (auto& button : buttons_) {
            button->setFrame({{0, y}, {kWidth, kButtonHeight}});
            y += kButtonHeight;
        }
    }
    // The card's height is the summed content height. With bounds 600 high and y 200, the card
    // starts at 200.
    card_->setFrame({{(b.size.width - kWidth) / 2, (b.size.height - y) / 2}, {kWidth, y}});
}

void BlockAlertView::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    if (title_) out.emplace_back("title", *title_);
    if (message_) out.emplace_back("message", *message_);
}

}  // namespace ui

/*
 * Builds an alert card in its constructor with a title label and a message label. Text fields and
 * buttons are added afterwards, and each button is wired to its action. actions_ and buttons_ are
 * parallel lists matched by index. viewWillLayoutSubviews stacks the visible labels, then the
 * fields, then the buttons, and sizes and places the card from the resulting height. Taps from
 * buttons and from tapAction meet in actionTapped. The closing_ flag there blocks further taps
 * until the dismissal has completed.
 */
#include "ui/AlertController.h"

#include <algorithm>

#include "foundation/Log.h"
#include "ui/AlertButtonRow.h"
#include "ui/Label.h"

namespace ui {

namespace {
// kWidth is the alert card's width. An action sheet instead spans the screen width minus 16.
constexpr double kWidth = 270;
constexpr double kPadding = 16;
constexpr double kFieldHeight = 28;
constexpr double kButtonHeight = 44;
}  // namespace

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style)
    : alertTitle_(std::move(title)), message_(std::move(message)), style_(style) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    card_ = View::make();
    card_->setBackgroundColor(Color::white(0.97));
    card_->layer()->setCornerRadius(13);
    // The title and message labels are always added, before anything else. An empty or missing
    // text only hides its label, and layout skips hidden labels.
    for (int i = 0; i < 2; ++i) {
        const auto& text = i == 0 ? alertTitle_ : message_;
        auto label = Label::make();
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(i == 0 ? Font::boldSystemFont(17) : Font::systemFont(13));
        label->setText(text.value_or(""));
        label->setHidden(!text || text->empty());
        card_->addSubview(label);
    }
}

void AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
    if (!action) return;
    actions_.push_back(action);
    auto button = Button::make(Button::Type::System);
    button->setTitle(action->title());
    if (action->style() == AlertAction::Style::Cancel) button->titleLabel()->setFont(Font::boldSystemFont(17));
    if (action->style() == AlertAction::Style::Destructive) button->setTitleColor(Color::rgb(1, 0.23, 0.19));
    // The button's closure holds the controller and the action weakly, since the controller owns
    // the card that owns the button. A strong capture would keep all of them alive for good.
    std::weak_ptr<AlertController> weakSelf = sharedSelf<AlertController>();
    std::weak_ptr<AlertAction> weakAction = action;
    button->addTarget(
        [weakSelf, weakAction](Control&) {
            auto self = weakSelf.lock();
            auto a = weakAction.lock();
            if (self && a) self->actionTapped(a);
        },
        ControlEvent::TouchUpInside);
    card_->addSubview(button);
    // buttons_ grows in step with actions_, so the same index finds an action's button, which
    // buttonForAction relies on.
    buttons_.push_back(std::move(button));
    // Layout is requested only for a view that is already loaded. An unloaded view lays out when
    // it loads.
    if (auto v = viewIfLoaded()) v->setNeedsLayout();
}

void AlertController::addTextField(const FieldConfiguration& configure) {
    if (style_ != Style::Alert) {
        QV_LOG("Text fields can only be added to an alert");
        return;
    }
    auto field = TextField::make();
    field->setBorderStyle(TextField::BorderStyle::Line);
    if (configure) configure(*field);
    card_->addSubview(field);
    fields_.push_back(std::move(field));
    if (auto v = viewIfLoaded()) v->setNeedsLayout();
}

std::shared_ptr<Button> AlertController::buttonForAction(const AlertAction& action) const {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].get() == &action) return buttons_[i];
    }
    return nullptr;
}

bool AlertController::tapAction(size_t index) {
    // Applies the same checks as actionTapped, so the return value tells whether the tap actually
    // ran.
    if (index >= actions_.size() || closing_ || !actions_[index]->isEnabled()) return false;
    actionTapped(actions_[index]);
    return true;
}

bool AlertController::tapActionTitled(const std::string& title) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Only the first action with that title is tried, even if it is disabled and a later one
        // is not.
        if (actions_[i]->title() == title) return tapAction(i);
    }
    return false;
}

void AlertController::actionTapped(const std::shared_ptr<AlertAction>& action) {
    if (closing_ || !action->isEnabled()) return;
    // With no presenter there is nothing to dismiss, so the handler runs at once.
    if (!presentingViewController()) {
        action->run();
        return;
    }
    // Setting closing_ first turns away taps that arrive during the animation. The strong self
    // capture keeps the controller alive until the completion clears the flag and runs the
    // handler.
    closing_ = true;
    auto self = sharedSelf<AlertController>();
    dismissViewController(true, [self, action] {
        self->closing_ = false;
        action->run();
    });
}

void AlertController::loadView() {
    ViewController::loadView();
    view()->setBackgroundColor(Color::black().withAlpha(0.4));
    view()->addSubview(card_);
}

void AlertController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    const Rect b = view()->bounds();
    const double width = style_ == Style::Alert ? kWidth : b.size.width - 16;
    const double inner = width - 2 * kPadding;
    double y = kPadding;
    for (const auto& sub : card_->subviews()) {
        auto label = std::dynamic_pointer_cast<Label>(sub);
        if (!label || label->isHidden()) continue;
        Size s = label->sizeThatFits({inner, 0});
        s.width = std::min(s.width, inner);
        label->setFrame({{kPadding + (inner - s.width) / 2, y}, s});
        // There is a 4-point gap below each visible label.
        y += s.height + 4;
    }
    for (auto& field : fields_) {
        y += 4;
        field->setFrame({{kPadding, y}, {inner, kFieldHeight}});
        y += kFieldHeight;
    }
    // Adds the padding below the last item, less 4 to make up for the gap after the last label.
    y += kPadding - 4;
    // Two actions of an alert whose titles fit sit side by side; otherwise they stack.
    const bool sideBySide = style_ == Style::Alert && AlertButtonRow::sideBySide(buttons_, width);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (sideBySide) {
            // For a 270-wide alert, the buttons sit at x 0 and x 135. y is not advanced inside the
            // loop, so it is advanced once below.
            buttons_[i]->setFrame({{width / 2 * static_cast<double>(i), y}, {width / 2, kButtonHeight}});
        } else {
            buttons_[i]->setFrame({{0, y}, {width, kButtonHeight}});
            y += kButtonHeight;
        }
    }
    if (sideBySide) y += kButtonHeight;
    // An alert card is centered vertically. For example, a bounds height of 800 and a card height
    // of 200 put the top at 300. An action sheet card sits 8 above the bottom.
    const double top = style_ == Style::Alert ? (b.size.height - y) / 2 : b.size.height - y - 8;
    card_->setFrame({{(b.size.width - width) / 2, top}, {width, y}});
}

}  // namespace ui

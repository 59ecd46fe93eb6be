/*
 * Builds a grid of labels from a list of titles, wires each label to a named operation in the
 * owner's table through a tap recognizer, and lays the labels out as a bottom sheet or a centred
 * card, depending on the type. The constructor makes every label through getBaseLabel, which
 * styles it by type and appends it to allLabels_ in title order. It then runs one layout pass over
 * that list. labelHasAction later reports which labels were given a recognizer.
 */
#include "widgets/RLKAlertView.h"

#include "shell/ToolMethod.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace widgets {

namespace {

constexpr double kGrey = 0.8078;
constexpr double kSeparatorY = 39.5;

// The callable named `name` in the target's table, if the target is alive and has one.
std::function<void()> lookUp(const std::weak_ptr<RLKAlertTarget>& weak, const std::string& name) {
    auto target = weak.lock();
    // An expired target or an empty name gives an empty function, which callers test as false.
    if (!target || name.empty()) return {};
    const auto& actions = target->alertActions();
    auto it = actions.find(name);
    return it == actions.end() ? std::function<void()>() : it->second;
}

}  // namespace

ui::Color RLKAlertView::separatorColor() { return ui::Color::rgb(kGrey, kGrey, kGrey); }

RLKAlertView::RLKAlertView(const std::vector<std::string>& titles, const UserInfo& userInfo, std::int64_t type)
    : ui::View(ui::Rect{}), type_(type) {
    setUserInteractionEnabled(true);
    setBackgroundColor(separatorColor());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto label = getBaseLabel(titles[i]);
        label->setUserInteractionEnabled(true);
        // A title past the end of names gets an empty name, so it gets no recognizer, but its
        // label is still made and laid out.
        const std::string name = i < userInfo.names.size() ? userInfo.names[i] : std::string();
        // Because of this check at build time, labelHasAction is true only for names the table
        // held when the alert was built.
        if (!lookUp(userInfo.target, name)) continue;
        label->addGestureRecognizer(ui::TapGestureRecognizer::make([target = userInfo.target, name](ui::GestureRecognizer&) {
            // Looked up again: the table is the target's, and the target may be gone.
            if (auto action = lookUp(target, name)) action();
        }));
    }
    if (type_ == kCard) {
        layoutCard();
    } else {
        layoutSheet();
    }
}

std::shared_ptr<ui::Label> RLKAlertView::getBaseLabel(const std::string& title) {
    auto label = ui::Label::make();
    label->setText(title);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFont(15));
    // type_ is already set by the constructor's initializer, so the styling here follows the type
    // before any layout runs.
    if (type_ == kCard) {
        label->setBackgroundColor(ui::Color::clear());
        label->layer()->setCornerRadius(4);
        label->setClipsToBounds(true);
        label->layer()->setBorderWidth(1);
        label->layer()->setBorderColor(ui::Color::black());
    } else {
        label->setBackgroundColor(ui::Color::rgb(0.9098, 0.9137, 0.9098));
    }
    allLabels_.push_back(label);
    addSubview(label);
    return label;
}

bool RLKAlertView::labelHasAction(std::size_t i) const {
    // A label has an action exactly when the constructor attached a recognizer to it; an index
    // past the end answers false.
    return i < allLabels_.size() && !allLabels_[i]->gestureRecognizers().empty();
}

void RLKAlertView::layoutSheet() {
    const ui::Size screen = ui::Screen::main().size();
    const double n = static_cast<double>(allLabels_.size());
    // Example: three titles give 5 + 40 x 3 = 125 points, set flush with the screen's bottom edge.
    const double h = kGap + kRowHeight * n;
    setFrame({0, screen.height - h, screen.width, h});
    for (std::size_t i = 0; i < allLabels_.size(); ++i) {
        const bool last = i + 1 == allLabels_.size();
        // With three rows the y values are 0, 40 and 85: only the last row is pushed down by the
        // gap.
        const double y = kRowHeight * static_cast<double>(i) + (last ? kGap : 0);
        allLabels_[i]->setFrame({0, y, screen.width, kRowHeight});
        // The line's frame is given inside each 40-point label at y 39.5, which puts it along that
        // row's bottom.
        shell::ToolMethod::drawLineWithFrame({0, kSeparatorY, screen.width, 1}, allLabels_[i], separatorColor());
    }
}

void RLKAlertView::layoutCard() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setFrame({0, 0, screen.width() - kCardInset, kCardHeight});
    setCenter(screen.center());
    layer()->setCornerRadius(5);
    setClipsToBounds(true);
    const double width = bounds().width();
    // With no titles the card still gets its frame and rounding, but it has no header and no
    // buttons.
    if (allLabels_.empty()) return;
    auto& header = allLabels_.front();
    header->setFrame({0, 0, width, kHeaderHeight});
    header->setFont(ui::Font::systemFont(12));
    // The header is taken back from the bordered button styling that getBaseLabel gave it: no
    // border, no rounding and no touches.
    header->setUserInteractionEnabled(false);
    header->layer()->setBorderWidth(0);
    header->layer()->setCornerRadius(0);
    // Two buttons share what is left after three margins; for example, a 279-pt card gives w =
    // (279 - 30) / 2 = 124.5, with the buttons at x 10 and 144.5.
    const double w = (width - 3 * kButtonMargin) / 2;
    for (std::size_t i = 1; i < allLabels_.size(); ++i) {
        const double k = static_cast<double>(i);
        allLabels_[i]->setFrame({kButtonMargin * k + w * (k - 1), kHeaderHeight, w, kButtonHeight});
    }
}

}  // namespace widgets

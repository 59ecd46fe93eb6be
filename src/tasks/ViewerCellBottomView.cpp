/*
 * Lays out one button per title, from the bar's right edge leftwards. Each button is tagged with
 * its index, so a tap finds its title again and passes it to bottomClick. The buttons are placed
 * from the bounds the bar has when it is created; later size changes leave them where they are.
 */
#include "tasks/ViewerCellBottomView.h"

#include <utility>

#include "shell/BaseViewController.h"
#include "ui/Font.h"
#include "ui/Layer.h"

namespace tasks {

ui::Rect ViewerCellBottomView::buttonFrame(std::size_t index, const ui::Size& size) {
    // Worked case: for a bar 375 wide and 34 high, button 0 sits at x 305, y 4.5, and button 1 at
    // x 235, 70 points further left.
    return {size.width - kButtonPitch * static_cast<double>(index + 1), size.height / 2 - kButtonHeight / 2,
            kButtonWidth, kButtonHeight};
}

ViewerCellBottomView::ViewerCellBottomView(std::vector<std::string> titles, Click click, const ui::Rect& frame)
    : ui::View(frame), bottomClick(std::move(click)), titles_(std::move(titles)) {
    setBackgroundColor(ui::Color::white());
}

void ViewerCellBottomView::didCreate() {
    ui::View::didCreate();
    auto self = sharedSelf<ViewerCellBottomView>();
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        // The titles are fixed at construction, so the number and order of buttons never change
        // after this.
        auto button = ui::Button::make(ui::Button::Type::Custom, buttonFrame(i, bounds().size));
        button->setTag(static_cast<long>(i));
        button->setTitle(titles_[i]);
        button->setTitleColor(ui::Color::white());
        button->titleLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
        button->setBackgroundColor(shell::BaseViewController::themeColor());
        button->layer()->setCornerRadius(kCornerRadius);
        button->layer()->setBorderWidth(0);
        button->addTarget(self, &ViewerCellBottomView::buttonTapped, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
}

void ViewerCellBottomView::buttonTapped(ui::Control& sender) {
    // The index is checked against the titles, so a tag outside their range, or a missing
    // bottomClick, makes the tap do nothing.
    const auto index = static_cast<std::size_t>(sender.tag());
    if (index < titles_.size() && bottomClick) bottomClick(titles_[index]);
}

}  // namespace tasks

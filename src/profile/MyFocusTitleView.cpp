/*
 * Builds the follow screen's two title buttons when the view is created and keeps exactly one of
 * them marked. makeButton places each button at half the view's width less kGap and makes btnClick
 * its tap target. btnClick marks the tapped button and then passes the tap to the delegate's
 * callback, if one is set. didCreate marks the live-now button through that same path, so a
 * delegate set before then is told too.
 */
#include "profile/MyFocusTitleView.h"

#include <string>

#include "shell/ButtonExtension.h"
#include "ui/Font.h"
#include "ui/Layer.h"

namespace profile {

MyFocusTitleView::MyFocusTitleView(const ui::Rect& frame) : ui::View(frame) {}

void MyFocusTitleView::didCreate() {
    ui::View::didCreate();
    // On a 300-pt view each button is 140 wide, and the second one starts at x 150, which leaves a
    // 10-pt gap.
    const double width = bounds().width() * 0.5 - kGap;
    livingBtn_ = makeButton(kLivingTitle, 0);
    livingBtn_->setAccessibilityIdentifier("livingBtn");
    allAttentionBtn_ = makeButton(kAllTitle, width + kGap);
    allAttentionBtn_->setAccessibilityIdentifier("allAttentionBtn");
    btnClick(*livingBtn_);
}

std::shared_ptr<ui::Button> MyFocusTitleView::makeButton(const char* title, double x) {
    auto button = ui::Button::make(ui::Button::Type::Custom,
                                   ui::Rect{x, 0, bounds().width() * 0.5 - kGap, bounds().height()});
    button->setTitle(std::string(title));
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    button->setBackgroundColor(ui::Color::clear());
    shell::ButtonExtension::addRimWithColor(button, ui::Color::white());
    button->addTarget(sharedSelf<MyFocusTitleView>(), &MyFocusTitleView::btnClick, ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void MyFocusTitleView::btnClick(ui::Button& button) {
    for (const auto& each : {livingBtn_, allAttentionBtn_}) {
        // A button not made yet is skipped, so a tap during creation only marks the buttons that
        // exist.
        if (each) each->layer()->setBorderColor(each.get() == &button ? ui::Color::white() : ui::Color::clear());
    }
    auto listener = delegate();
    if (!listener || !listener->myFocusTitleViewBtnClick) return;
    // Copied first: the delegate may replace its own callback.
    const auto click = listener->myFocusTitleViewBtnClick;
    click(*this, button);
}

}  // namespace profile

/*
 * Makes the clean page's close button and ties its opacity to the pager's horizontal offset. make
 * builds and pins the button, and follow is called with the pager on each scroll to fade it.
 */
#include "live/CleanPageCloseButton.h"

#include <utility>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace live {

std::shared_ptr<ui::Button> CleanPageCloseButton::make(const std::shared_ptr<ui::View>& view,
                                                       const std::string& accessibilityId,
                                                       std::function<void()> action) {
    auto button = ui::Button::make(ui::Button::Type::Custom);
    button->setBackgroundImage(ui::Image::named(kImageName));
    button->setAccessibilityIdentifier(accessibilityId);
    button->setAlpha(0);
    // Fires the action only on touch-up inside, and only if an action was given.
    button->addTarget(
        [action = std::move(action)](ui::Control&) {
            if (action) action();
        },
        ui::ControlEvent::TouchUpInside);
    view->addSubview(button);
    // Pins the button to its new superview's top-right corner, kInset in from each edge, kSide
    // square. It must already be added to view.
    ui::LayoutConstraintMaker::make(button, [](ui::LayoutConstraintMaker& make) {
        make.top().equalToSuperview().inset(kInset);
        make.right().equalToSuperview().inset(kInset);
        make.size().equalTo(kSide);
    });
    return button;
}

void CleanPageCloseButton::follow(ui::Button& button, const ui::ScrollView& pager) {
    const double width = ui::Screen::main().size().width;
    // With screen width 375, an offset of 0 (the clean page) gives alpha 1 and an offset of 375
    // (the overlay page) gives alpha 0.
    button.setAlpha((width - pager.contentOffset().x) / width);
}

}  // namespace live

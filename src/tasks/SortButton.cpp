/*
 * Builds the sort button's view tree and flips its sort state on taps. registerLayout builds a
 * button of kWidth by kHeight with a title label on the left and an arrow image pinned to the
 * right edge, then names both as outlets. load() registers that layout first if needed.
 * setSortTitle sets the text and attaches toggle on its first call only. After that, each finished
 * tap flips isUp_ and sets the arrow's rotation.
 */
#include "tasks/SortButton.h"

#include <numbers>

#include "shell/ColorHex.h"
#include "shell/ViewFrameChange.h"
#include "ui/AffineTransform.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"

namespace tasks {

namespace {

constexpr double kTitleWidth = 26;
constexpr double kArrowWidth = 7;
constexpr double kArrowHeight = 11;

}  // namespace

void SortButton::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto button =
            b.topLevel(foundation::Object::create<SortButton>(ui::Rect{0, 0, kWidth, kHeight}));
        // The title is 26 points wide and the arrow starts at 28, so two points separate them.
        auto title = b.add(ui::Label::make({0, 0, kTitleWidth, kHeight}));
        title->setFont(ui::Font::systemFont(kTitleSize));
        title->setTextColor(shell::ColorHex::hexStringToColor(kTitleColor));
        button->addSubview(title);
        auto arrow = b.add(ui::ImageView::make(
            {kWidth - kArrowWidth, (kHeight - kArrowHeight) / 2, kArrowWidth, kArrowHeight}));
        arrow->setImage(ui::Image::named(kArrowImage));
        arrow->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        button->addSubview(arrow);
        b.namedOutlet(button, "leftTitleLabel", title);
        b.namedOutlet(button, "rightImageView", arrow);
    });
}

void SortButton::unregisterLayout() {
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

std::shared_ptr<SortButton> SortButton::load() {
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<SortButton>();
}

SortButton::SortButton(const ui::Rect& frame) : ui::Button(frame, ui::Button::Type::Custom) {}

std::shared_ptr<ui::Label> SortButton::leftTitleLabel() const {
    return outlet<ui::Label>("leftTitleLabel");
}
std::shared_ptr<ui::ImageView> SortButton::rightImageView() const {
    return outlet<ui::ImageView>("rightImageView");
}

void SortButton::setSortTitle(const std::string& title) {
    if (auto label = leftTitleLabel()) label->setText(title);
    // Without this guard, a second title would add toggle a second time, and each tap would then
    // flip the state twice and undo itself.
    if (toggleAdded_) return;
    toggleAdded_ = true;
    addTarget(sharedSelf<SortButton>(), &SortButton::toggle, ui::ControlEvent::TouchUpInside);
}

void SortButton::toggle() {
    isUp_ = !isUp_;
    if (auto arrow = rightImageView()) {
        // The transform is absolute, not added to the previous one, and it is chosen from
        // isRotation_ before the flip: false turns the arrow by pi, and true restores identity.
        arrow->setTransform(isRotation_ ? ui::AffineTransform::identity()
                                        : ui::AffineTransform::makeRotation(std::numbers::pi));
    }
    isRotation_ = !isRotation_;
}

}  // namespace tasks

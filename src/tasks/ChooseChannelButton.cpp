/*
 * Builds the channel button's view tree in code under its layout name, and load() makes an
 * instance from that layout, registering it first when it is missing. The label and the arrow are
 * found again through named outlets, so the title getter and setter go through the label outlet:
 * with no outlet the getter gives an empty text and the setter does nothing. awakeFromNib adds the
 * clear background and the themed border once the button is built.
 */
#include "tasks/ChooseChannelButton.h"

#include "shell/BaseViewController.h"
#include "shell/ViewFrameChange.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"

namespace tasks {

namespace {

constexpr double kLabelInset = 4;
constexpr double kArrowWidth = 10;
constexpr double kArrowHeight = 6;
constexpr double kArrowRightInset = 6;

}  // namespace

void ChooseChannelButton::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto button = b.topLevel(
            foundation::Object::create<ChooseChannelButton>(ui::Rect{0, 0, kWidth, kHeight}));
        // The arrow sits kArrowRightInset from the right edge: 81 - 6 - 10 = 65. The label starts
        // at 4 and is 65 - 8 = 57 wide, so it ends at 61, 4 points left of the arrow.
        const double arrowX = kWidth - kArrowRightInset - kArrowWidth;
        auto label = b.add(ui::Label::make({kLabelInset, 0, arrowX - 2 * kLabelInset, kHeight}));
        label->setFont(ui::Font::systemFont(kTitleSize));
        label->setTextColor(shell::BaseViewController::themeColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        button->addSubview(label);
        auto arrow = b.add(
            ui::ImageView::make({arrowX, (kHeight - kArrowHeight) / 2, kArrowWidth, kArrowHeight}));
        arrow->setImage(ui::Image::named(kArrowImage));
        button->addSubview(arrow);
        b.namedOutlet(button, "leftLabel", label);
        b.namedOutlet(button, "arrowImageView", arrow);
    });
}

void ChooseChannelButton::unregisterLayout() {
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

std::shared_ptr<ChooseChannelButton> ChooseChannelButton::load() {
    // Registering here lets load() work even when the registration function has not run yet.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<ChooseChannelButton>();
}

ChooseChannelButton::ChooseChannelButton(const ui::Rect& frame)
    : ui::Button(frame, ui::Button::Type::Custom) {}

std::shared_ptr<ui::Label> ChooseChannelButton::leftLabel() const {
    return outlet<ui::Label>("leftLabel");
}
std::shared_ptr<ui::ImageView> ChooseChannelButton::arrowImageView() const {
    return outlet<ui::ImageView>("arrowImageView");
}

std::string ChooseChannelButton::channelTitle() const {
    auto label = leftLabel();
    // Empty when the outlet is absent, e.g. before the layout has built the label.
    return label ? label->text() : std::string();
}

void ChooseChannelButton::setChannelTitle(const std::string& title) {
    if (auto label = leftLabel()) label->setText(title);
}

void ChooseChannelButton::awakeFromNib() {
    setBackgroundColor(ui::Color::clear());
    layer()->setCornerRadius(kCornerRadius);
    layer()->setBorderWidth(kBorderWidth);
    layer()->setBorderColor(shell::BaseViewController::themeColor());
}

}  // namespace tasks

#include "shell/SignInLayout.h"

#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/View.h"

namespace shell {

std::shared_ptr<ui::View> SignInLayout::load(const std::string& name,
                                             const std::shared_ptr<foundation::Object>& owner) {
    auto objects = ui::LayoutRegistry::shared().instantiate(name, owner);
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<ui::View>(objects.back());
}

void SignInLayout::outlet(ui::LayoutBuilder& builder, const std::string& name,
                          const std::shared_ptr<ui::View>& view) {
    view->setAccessibilityIdentifier(name);
    builder.outlet(name, view);
}

std::shared_ptr<ui::Button> SignInLayout::filledButton(const std::string& title,
                                                       const std::string& id) {
    auto button = textButton(title, id, ui::Color::white(), kButtonFontSize);
    button->setBackgroundColor(BaseViewController::themeColor());
    button->layer()->setCornerRadius(kButtonHeight / 2);
    return button;
}

std::shared_ptr<ui::Button> SignInLayout::outlinedButton(const std::string& title,
                                                         const std::string& id) {
    auto button = textButton(title, id, BaseViewController::themeColor(), kButtonFontSize);
    button->setBackgroundColor(ui::Color::white());
    button->layer()->setCornerRadius(kButtonHeight / 2);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(BaseViewController::themeColor());
    return button;
}

void SignInLayout::placeWideButton(const std::shared_ptr<ui::View>& root,
                                   const std::shared_ptr<ui::Button>& button,
                                   const std::shared_ptr<ui::View>& above, double gap,
                                   double margin) {
    root->addSubview(button);
    ui::LayoutConstraintMaker::make(button, [&](ui::LayoutConstraintMaker& make) {
        make.horizontalEdges().equalToSuperview().inset(margin);
        make.top().equalTo(above, ui::LayoutAttribute::Bottom).offset(gap);
        make.height().equalTo(kButtonHeight);
    });
}

std::shared_ptr<ui::Button> SignInLayout::textButton(const std::string& title,
                                                     const std::string& id, const ui::Color& color,
                                                     double fontSize) {
    auto button = ui::Button::make(ui::Button::Type::Custom);
    button->setTitle(title);
    button->setTitleColor(color);
    button->titleLabel()->setFont(ui::Font::systemFont(fontSize));
    button->setAccessibilityIdentifier(id);
    return button;
}

ui::Color SignInLayout::hairlineColor() {
    return ui::Color::rgb(221 / 255.0, 221 / 255.0, 221 / 255.0);
}

ui::Color SignInLayout::captionColor() {
    return ui::Color::rgb(153 / 255.0, 153 / 255.0, 153 / 255.0);
}

}  // namespace shell

/*
 * Builds the shared pieces of the sign-in screens' layouts: a white root, themed buttons,
 * underlined text fields with an optional accessory on the right, the password row with its eye
 * icon, and small helpers for taps, corner rounding and reading text. Each placement helper adds a
 * view to the root and pins it with constraints to the view above. Each field helper returns its
 * hairline, so callers chain rows by passing that line as the next row's `above`. placePhoneRow
 * also registers the phone field as the builder's "phoneTextField" outlet.
 */
#include "shell/SignInLayout.h"

#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace shell {

// The root is sized to the main screen's bounds and handed to the builder as its top-level view.
std::shared_ptr<ui::View> SignInLayout::rootView(ui::LayoutBuilder& builder) {
    auto root = builder.topLevel(ui::View::make(ui::Screen::main().bounds()));
    root->setBackgroundColor(ui::Color::white());
    return root;
}

std::shared_ptr<ui::Button> SignInLayout::filledButton(const std::string& title,
                                                       const std::string& id) {
    auto button = textButton(title, id, ui::Color::white(), kButtonFontSize);
    button->setBackgroundColor(BaseViewController::themeColor());
    // A corner radius of half kButtonHeight gives a pill shape only at that height, which
    // placeWideButton sets; a button placed some other way keeps this radius.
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

// The button spans the root's width less `margin` on each side and sits `gap` below the bottom of
// `above`.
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

std::shared_ptr<ui::TextField> SignInLayout::field(const std::string& placeholder) {
    auto made = ui::TextField::make();
    made->setPlaceholder(placeholder);
    made->setFont(ui::Font::systemFont(kFieldFontSize));
    return made;
}

// The field's right edge is pinned at -(margin + rightRoom), leaving room for an accessory. For
// example, margin 20 and rightRoom 0 give -20, while rightRoom 30 gives -50.
std::shared_ptr<ui::View> SignInLayout::placeField(const std::shared_ptr<ui::View>& root,
                                                   const std::shared_ptr<ui::View>& field,
                                                   const std::shared_ptr<ui::View>& above,
                                                   double gap, double margin, double rightRoom) {
    using ui::LayoutAttribute;
    root->addSubview(field);
    ui::LayoutConstraintMaker::make(field, [&](ui::LayoutConstraintMaker& make) {
        make.left().equalTo(margin);
        make.right().equalTo(-(margin + rightRoom));
        // Without an `above` view, `gap` is measured from the root's top.
        if (above) {
            make.top().equalTo(above, LayoutAttribute::Bottom).offset(gap);
        } else {
            make.top().equalTo(gap);
        }
        make.height().equalTo(kFieldHeight);
    });
    // The hairline spans the full inset width, under the accessory too. It is returned so the next
    // row anchors to it rather than to the field.
    auto line = ui::View::make();
    line->setBackgroundColor(hairlineColor());
    root->addSubview(line);
    ui::LayoutConstraintMaker::make(line, [&](ui::LayoutConstraintMaker& make) {
        make.horizontalEdges().equalToSuperview().inset(margin);
        make.top().equalTo(field, LayoutAttribute::Bottom);
        make.height().equalTo(1);
    });
    return line;
}

std::shared_ptr<ui::View> SignInLayout::placePhoneRow(ui::LayoutBuilder& builder,
                                                      const std::shared_ptr<ui::View>& root,
                                                      const std::string& placeholder, double top,
                                                      double margin) {
    auto phone = field(placeholder);
    // The first row has no `above` view, so `top` is its distance from the root's top.
    phone->setKeyboardType(ui::TextInput::KeyboardType::PhonePad);
    auto line = placeField(root, phone, nullptr, top, margin);
    builder.namedOutlet("phoneTextField", phone);
    return line;
}

void SignInLayout::placeAccessory(const std::shared_ptr<ui::View>& root,
                                  const std::shared_ptr<ui::View>& accessory,
                                  const std::shared_ptr<ui::View>& row, ui::Size size,
                                  double margin) {
    // A view that is already in the root is not added again; its constraints are still made.
    if (accessory->superview() != root) root->addSubview(accessory);
    ui::LayoutConstraintMaker::make(accessory, [&](ui::LayoutConstraintMaker& make) {
        make.width().equalTo(size.width);
        make.height().equalTo(size.height);
        make.right().equalTo(-margin);
        // The accessory is centred vertically on the field and pinned `margin` in from the root's
        // right.
        make.centerY().equalTo(row);
    });
}

std::shared_ptr<ui::View> SignInLayout::placeFieldWithAccessory(
    const std::shared_ptr<ui::View>& root, const std::shared_ptr<ui::View>& field,
    const std::shared_ptr<ui::View>& accessory, ui::Size size,
    const std::shared_ptr<ui::View>& above, double gap, double margin) {
    // The field gives up the accessory's width plus kAccessoryGap on its right. For the eye this
    // is kEyeSide + kAccessoryGap, so typed text stops short of the icon.
    auto line = placeField(root, field, above, gap, margin, size.width + kAccessoryGap);
    placeAccessory(root, accessory, field, size, margin);
    return line;
}

SignInLayout::PasswordRow SignInLayout::placePasswordRow(const std::shared_ptr<ui::View>& root,
                                                         const std::string& placeholder,
                                                         const std::shared_ptr<ui::View>& above,
                                                         double gap, double margin) {
    // `line` is null until placeFieldWithAccessory returns the row's hairline.
    PasswordRow row{.field = field(placeholder), .eye = eyeIcon(), .line = nullptr};
    // The row starts hidden, matching the kHidePswIcon that eyeIcon() shows, so the first
    // togglePassword() shows the text and switches to kShowPswIcon.
    row.field->setSecureTextEntry(true);
    row.line =
        placeFieldWithAccessory(root, row.field, row.eye, {kEyeSide, kEyeSide}, above, gap, margin);
    return row;
}

void SignInLayout::roundCorners(std::initializer_list<std::shared_ptr<ui::View>> views,
                                double radius) {
    for (const auto& view : views) {
        // Null views are skipped. Each other view also has its border width set to 0 and is
        // clipped to the rounded corners.
        if (!view) continue;
        view->layer()->setCornerRadius(radius);
        view->layer()->setMasksToBounds(true);
        view->layer()->setBorderWidth(0);
    }
}

// A null field gives nullopt, so callers can tell a missing field from one that has no text.
std::optional<std::string> SignInLayout::typedText(const std::shared_ptr<ui::TextField>& field) {
    if (!field) return std::nullopt;
    return field->text();
}

std::shared_ptr<ui::ImageView> SignInLayout::eyeIcon() {
    auto eye = ui::ImageView::make(ui::Image::named(kHidePswIcon));
    eye->setContentMode(ui::View::ContentMode::ScaleAspectFit);
    return eye;
}

void SignInLayout::togglePassword(ui::TextField& field, ui::ImageView* eye) {
    // The state is read from the field itself, so the field still toggles when `eye` is null; only
    // the image update is skipped.
    const bool hidden = field.isSecureTextEntry();
    if (eye) eye->setImage(ui::Image::named(hidden ? kShowPswIcon : kHidePswIcon));
    field.setSecureTextEntry(!hidden);
}

void SignInLayout::onTap(const std::shared_ptr<ui::View>& view, std::function<void()> action) {
    if (!view) return;
    // Interaction is switched on so the tap recognizer gets touches even on a view that had it
    // off.
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(ui::TapGestureRecognizer::make(
        [action = std::move(action)](ui::GestureRecognizer&) { action(); }));
}

ui::Color SignInLayout::hairlineColor() {
    return ui::Color::rgb(221 / 255.0, 221 / 255.0, 221 / 255.0);
}

ui::Color SignInLayout::captionColor() {
    return ui::Color::rgb(153 / 255.0, 153 / 255.0, 153 / 255.0);
}

}  // namespace shell

#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {
class Button;
class ImageView;
class LayoutBuilder;
class TextField;
class View;
class ViewController;
}  // namespace ui

namespace shell {

// What the sign-in screens' interface layouts share: the root, the rows of the forms and the
// look of their buttons. Their outlets are named ones (LayoutBuilder::namedOutlet).
class SignInLayout {
public:
    SignInLayout() = delete;

    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonFontSize = 17;
    static constexpr double kSideMargin = 40;
    // The rows of the account forms' fields.
    static constexpr double kFieldHeight = 44;
    static constexpr double kFieldFontSize = 16;
    // The eye icon of a password field while the password shows / while it is hidden.
    static constexpr const char* kShowPswIcon = "showPswIcon";
    static constexpr const char* kHidePswIcon = "hidePswIcon";
    static constexpr double kEyeSide = 24;
    // Between a field and the control at its right.
    static constexpr double kAccessoryGap = 10;

    // A layout's root: a white, screen-sized top-level view.
    static std::shared_ptr<ui::View> rootView(ui::LayoutBuilder& builder);
    // A rounded button in the theme colour with a white title; `id` is its accessibility id.
    static std::shared_ptr<ui::Button> filledButton(const std::string& title,
                                                    const std::string& id);
    // A rounded white button with a theme-coloured border and title.
    static std::shared_ptr<ui::Button> outlinedButton(const std::string& title,
                                                      const std::string& id);
    // Adds `button` to `root`, `margin` in from both sides, kButtonHeight high, `gap` below
    // `above`'s bottom.
    static void placeWideButton(const std::shared_ptr<ui::View>& root,
                                const std::shared_ptr<ui::Button>& button,
                                const std::shared_ptr<ui::View>& above, double gap,
                                double margin = kSideMargin);
    // A plain text button (no background) in `color`, `fontSize` points.
    static std::shared_ptr<ui::Button> textButton(const std::string& title, const std::string& id,
                                                  const ui::Color& color, double fontSize);
    // A form's text field: `placeholder`, kFieldFontSize points.
    static std::shared_ptr<ui::TextField> field(const std::string& placeholder);
    // Adds `field` to `root`, kFieldHeight high, `margin` in from the left and `margin +
    // rightRoom` from the right (room for a control beside it), `gap` below `above`'s bottom
    // (below root's top without one); answers the hairline added along its bottom.
    static std::shared_ptr<ui::View> placeField(const std::shared_ptr<ui::View>& root,
                                                const std::shared_ptr<ui::View>& field,
                                                const std::shared_ptr<ui::View>& above, double gap,
                                                double margin, double rightRoom = 0);
    // The forms' first row: the phone-number field (number pad, outlet "phoneTextField"), `top`
    // below root's top, placed as placeField places it; answers its hairline.
    static std::shared_ptr<ui::View> placePhoneRow(ui::LayoutBuilder& builder,
                                                   const std::shared_ptr<ui::View>& root,
                                                   const std::string& placeholder, double top,
                                                   double margin);
    // Puts `accessory` (added to `root` unless it is already there) `size` big at the right
    // margin, centred on `row`'s height.
    static void placeAccessory(const std::shared_ptr<ui::View>& root,
                               const std::shared_ptr<ui::View>& accessory,
                               const std::shared_ptr<ui::View>& row, ui::Size size, double margin);
    // placeField with `accessory` (`size` big) at the field's right, kAccessoryGap apart;
    // answers the field's hairline.
    static std::shared_ptr<ui::View> placeFieldWithAccessory(
        const std::shared_ptr<ui::View>& root, const std::shared_ptr<ui::View>& field,
        const std::shared_ptr<ui::View>& accessory, ui::Size size,
        const std::shared_ptr<ui::View>& above, double gap, double margin);
    // A password field (secure entry) with its eye icon at the right, placed as
    // placeFieldWithAccessory places them.
    struct PasswordRow {
        std::shared_ptr<ui::TextField> field;
        std::shared_ptr<ui::ImageView> eye;
        std::shared_ptr<ui::View> line;
    };
    static PasswordRow placePasswordRow(const std::shared_ptr<ui::View>& root,
                                        const std::string& placeholder,
                                        const std::shared_ptr<ui::View>& above, double gap,
                                        double margin);
    // Corners of `radius` points with clipping and no border, for each view there is.
    static void roundCorners(std::initializer_list<std::shared_ptr<ui::View>> views, double radius);
    // What a field holds as typed ("" when empty); none without the field.
    static std::optional<std::string> typedText(const std::shared_ptr<ui::TextField>& field);
    // The eye icon of a hidden password.
    static std::shared_ptr<ui::ImageView> eyeIcon();
    // The eye icon's tap: the icon shows the coming state, then the field switches between
    // hidden and shown.
    static void togglePassword(ui::TextField& field, ui::ImageView* eye);
    // `view` takes touches, and a tap on it runs `action`.
    static void onTap(const std::shared_ptr<ui::View>& view, std::function<void()> action);

    // The light grey of hairlines and captions.
    static ui::Color hairlineColor();
    static ui::Color captionColor();
};

}  // namespace shell

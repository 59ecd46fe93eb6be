#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/View.h"

namespace ui {
class Button;
class ShapeLayer;
class ViewController;
}  // namespace ui

namespace shell {

// Stateless helpers every screen uses: text measuring, separator lines, subview removal by
// class, two-part styled texts, bank-card masking, the upload-token fetch and the device name.
// Main thread only (they touch views and the API client).
class ToolMethod {
public:
    ToolMethod() = delete;

    // The weight the one-line width measure asks for. The toolkit clamps weights to its
    // -1 ... 1 scale, so 5.0 is the heaviest weight: the bold system font.
    static constexpr double kLabelWidthFontWeight = 5.0;
    static constexpr double kDefaultLabelFontSize = 14;

    // Width of the text on one line (only hard breaks start new lines) in the system font of
    // `fontSize` at kLabelWidthFontWeight; not rounded.
    static double getLabelWidthWithString(std::string_view text,
                                          double fontSize = kDefaultLabelFontSize);
    // Height of the text wrapped to `maxWidth` in `font`, with no height limit, from the
    // line-fragment origin and with the font's leading; not rounded.
    static double getHeightWithText(std::string_view text, double maxWidth, const ui::Font& font);
    // Both of the above for one text, read once: its height wrapped to `maxWidth` in `font`
    // and its one-line width at `labelFontSize` (the size's width and height).
    static ui::Size getHeightAndLabelWidthWithText(std::string_view text, double maxWidth, const ui::Font& font,
                                                   double labelFontSize);

    // Adds to the view's layer a shape layer with `frame` that strokes, 1 point wide in `color`,
    // a line from its (0, 0) to (frame width, 0): a line along the top edge of the frame. The
    // layer stays until someone removes it; it is returned for that purpose.
    static std::shared_ptr<ui::ShapeLayer> drawLineWithFrame(const ui::Rect& frame,
                                                             const std::shared_ptr<ui::View>& view,
                                                             const ui::Color& color);

    // Removes every direct subview of `view` that is a T or a subclass of T.
    template <class T>
    static void removeSubViewWithView(const std::shared_ptr<ui::View>& view) {
        removeSubviewsWhere(view, [](const ui::View& v) { return v.isKindOf<T>(); });
    }
    // The same by class name, as the toolkit's kind-of test by name answers it
    // (ui::View::isKindOfClassNamed: the class itself, and the intermediate classes that
    // declare themselves with QV_VIEW_CLASS).
    static void removeSubViewWithView(const std::shared_ptr<ui::View>& view,
                                      std::string_view className);

    // A styled copy of `text`: from the first occurrence of `leftStr` to the end the text
    // carries `leftInfo`, before it `rightInfo`. `rightStr` plays no part in it. When `leftStr`
    // is empty or does not occur, the whole text carries `rightInfo`. Ranges are UTF-16 units.
    static ui::AttributedString attributedString(std::string_view text, std::string_view leftStr,
                                                 const ui::TextAttributes& leftInfo,
                                                 std::string_view rightStr,
                                                 const ui::TextAttributes& rightInfo);

    // "**** **** **** ", one "*" for every character beyond the 16th, then the last four
    // characters. A number shorter than four characters follows the mask whole.
    static std::string turnBankCardId(std::string_view cardId);
    // `count` "*"; zero or a negative count gives "".
    static std::string starWithCount(std::int64_t count);

    // Asks the shared API client for the cloud upload token; the client stores a token it
    // receives in the session store. Nothing is reported either way.
    static void getQiNiuToken();

    // The device's model name: the machine identifier of the setting "device.machine" looked up
    // in the model table (first match from the top); an identifier the table does not know is
    // returned as it is.
    static std::string getDeviceInfo();
    // The same lookup for a given identifier.
    static std::string deviceNameForMachine(std::string_view machine);

    // --- helpers no screen uses yet
    // Sets the button's title label to the system font of `fontSize` (regular weight) and
    // answers the one-line width of its normal-state title in that font.
    static float getLblTextWidth(const std::shared_ptr<ui::Button>& button, double fontSize);
    // A 40 x 30 label with black text `title` becomes the title view of the screen's navigation
    // item.
    static void settingNavbarTitle(const std::shared_ptr<ui::ViewController>& controller,
                                   const std::string& title);
    // Walking up from the view's superview, the first screen whose root view is one of those
    // views; nullptr when there is none.
    static std::shared_ptr<ui::ViewController> getSuperviewController(
        const std::shared_ptr<ui::View>& view);
    // A non-empty text of 15 or 18 characters, digits except a last "x"/"X" (no spaces
    // removed).
    static bool isidCardNumber(std::optional<std::string_view> text);
    // A whole number without a leading zero.
    static bool isPassMount(std::optional<std::string_view> text);
    // One or more ASCII letters, digits and CJK ideographs.
    static bool checkNickNameText(std::optional<std::string_view> text);

private:
    static void removeSubviewsWhere(const std::shared_ptr<ui::View>& view,
                                    const std::function<bool(const ui::View&)>& matches);
};

}  // namespace shell

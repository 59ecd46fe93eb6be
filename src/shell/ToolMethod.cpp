/*
 * Gathers small text-measuring, drawing, view and checking helpers used across the screens. Widths
 * are measured in a system font at kLabelWidthFontWeight, and heights are measured wrapped to a
 * width with no height limit. The combined call makes both measurements in one request. Other
 * helpers draw a one-point line as a shape layer and remove subviews by a predicate. Others style
 * a string in two parts, mask card numbers and check identity, amount and nickname texts by
 * whole-text match.
 */
#include "shell/ToolMethod.h"

#include "api/WebClient.h"
#include "foundation/Regex.h"
#include "foundation/Utf16.h"
#include "models/shell/DeviceModelName.h"
#include "shell/StringUtil.h"
#include "shell/ViewFrameChange.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Path.h"
#include "ui/ShapeLayer.h"
#include "ui/TextMeasurer.h"
#include "ui/ViewController.h"

namespace shell {

namespace {

// The largest single-precision value: what the measuring call is given as "no height limit".
constexpr double kUnlimitedHeight = 3.4028234663852886e38;

}  // namespace

double ToolMethod::getLabelWidthWithString(std::string_view text, double fontSize) {
    // Measured in the system font at fontSize and kLabelWidthFontWeight, whatever font the label
    // itself uses.
    return ui::TextMeasurer::width(text, ui::Font::systemFont(fontSize, kLabelWidthFontWeight));
}

namespace {

// The layout of getHeightWithText: wrapped from the line-fragment origin, the font's leading
// counted, no height limit.
ui::TextMeasurer::LayoutOptions heightLayout(double maxWidth) {
    ui::TextMeasurer::LayoutOptions options;
    options.maxWidth = maxWidth;
    // With no height limit the text is never cut, so the height grows with the number of wrapped
    // lines.
    options.maxHeight = kUnlimitedHeight;
    options.usesFontLeading = true;
    return options;
}

}  // namespace

double ToolMethod::getHeightWithText(std::string_view text, double maxWidth, const ui::Font& font) {
    // One measurement goes in and one size comes out; only its height is used.
    return ui::TextMeasurer::sizes(text, {{font, heightLayout(maxWidth)}}).front().height;
}

ui::Size ToolMethod::getHeightAndLabelWidthWithText(std::string_view text, double maxWidth, const ui::Font& font,
                                                     double labelFontSize) {
    // Both measurements go in one call: entry 0 wraps the text in `font` at maxWidth, and entry 1
    // lays it out with default options in the label font.
    const auto measured = ui::TextMeasurer::sizes(
        text, {{font, heightLayout(maxWidth)},
               {ui::Font::systemFont(labelFontSize, kLabelWidthFontWeight), ui::TextMeasurer::LayoutOptions{}}});
    // The width comes from entry 1 and the height from entry 0, so the two sides of the Size come
    // from different fonts.
    return {measured[1].width, measured[0].height};
}

std::shared_ptr<ui::ShapeLayer> ToolMethod::drawLineWithFrame(const ui::Rect& frame,
                                                              const std::shared_ptr<ui::View>& view,
                                                              const ui::Color& color) {
    // Without a view nothing is drawn and null is returned.
    if (!view) return nullptr;
    auto line = ui::ShapeLayer::make();
    line->setFrame(frame);
    ui::Path path;
    // The path runs along the layer's top edge from x 0 to the frame's width, in the layer's own
    // coordinates, so frame.origin alone places the line.
    path.moveTo({0, 0});
    path.lineTo({frame.size.width, 0});
    line->setPath(path);
    line->setStrokeColor(color);
    line->setLineWidth(1);
    // The layer is attached to the view's layer and also returned, so the caller can restyle or
    // remove it later.
    view->layer()->addSublayer(line);
    return line;
}

void ToolMethod::removeSubViewWithView(const std::shared_ptr<ui::View>& view,
                                       std::string_view className) {
    removeSubviewsWhere(view,
                        [className](const ui::View& v) { return v.isKindOfClassNamed(className); });
}

void ToolMethod::removeSubviewsWhere(const std::shared_ptr<ui::View>& view,
                                     const std::function<bool(const ui::View&)>& matches) {
    if (!view) return;
    // A copy: removing changes the list being walked.
    const std::vector<std::shared_ptr<ui::View>> subviews = view->subviews();
    for (const auto& subview : subviews) {
        if (matches(*subview)) subview->removeFromSuperview();
    }
}

ui::AttributedString ToolMethod::attributedString(std::string_view text, std::string_view leftStr,
                                                  const ui::TextAttributes& leftInfo,
                                                  std::string_view /*rightStr*/,
                                                  const ui::TextAttributes& rightInfo) {
    ui::AttributedString styled{std::string(text)};
    const std::size_t length = styled.length();
    const std::size_t split = foundation::Utf16::find(text, leftStr);
    if (split == foundation::Utf16::npos) {
        // When leftStr is not in the text, the whole string gets rightInfo.
        styled.addAttributes(rightInfo, {0, length});
        return styled;
    }
    // Everything before leftStr takes rightInfo, and everything from it to the end takes leftInfo:
    // "abc123" with leftStr "123" gives "abc" rightInfo and "123" leftInfo.
    styled.addAttributes(rightInfo, {0, split});
    styled.addAttributes(leftInfo, {split, length - split});
    return styled;
}

std::string ToolMethod::turnBankCardId(std::string_view cardId) {
    const std::size_t length = foundation::Utf16::length(cardId);
    std::string masked = "**** **** **** ";
    // A 19-unit card gets 3 more stars, so 15 stars stand before its last four; a 16-unit card
    // gets none.
    if (length > 16) masked.append(length - 16, '*');
    // With four or fewer units the whole id follows the stars.
    const std::size_t tail = length > 4 ? length - 4 : 0;
    masked += foundation::Utf16::suffixFrom(cardId, tail);
    return masked;
}

std::string ToolMethod::starWithCount(std::int64_t count) {
    // Zero and negative counts give the empty string instead of turning into a huge size_t length.
    return count > 0 ? std::string(static_cast<std::size_t>(count), '*') : std::string();
}

void ToolMethod::getQiNiuToken() {
    api::WebClient::sharedClient().getQiniuConfig(
        [](const api::WebClient::Task&, const api::QiniuTokenModel&) {},
        [](const std::optional<std::string>&) {});
}

std::string ToolMethod::getDeviceInfo() { return DeviceModelName::current(); }

std::string ToolMethod::deviceNameForMachine(std::string_view machine) {
    return DeviceModelName::forMachine(machine);
}

float ToolMethod::getLblTextWidth(const std::shared_ptr<ui::Button>& button, double fontSize) {
    if (!button) return 0.0f;
    // As a side effect the font is set on the button's title label, and then the normal-state
    // title is measured in it; a missing title measures as "".
    const ui::Font font = ui::Font::systemFont(fontSize);
    button->titleLabel()->setFont(font);
    const std::string title = button->titleForState(ui::ControlState::Normal).value_or("");
    return static_cast<float>(ui::TextMeasurer::width(title, font));
}

void ToolMethod::settingNavbarTitle(const std::shared_ptr<ui::ViewController>& controller,
                                    const std::string& title) {
    if (!controller) return;
    auto label = ui::Label::make(ui::Rect{{0, 0}, {40, 30}});
    label->setText(title);
    label->setTextColor(ui::Color::black());
    controller->navigationItem()->setTitleView(label);
}

std::shared_ptr<ui::ViewController> ToolMethod::getSuperviewController(
    const std::shared_ptr<ui::View>& view) {
    // A null view gives null; otherwise the lookup is left to
    // ViewFrameChange::belongViewController.
    return view ? ViewFrameChange::belongViewController(*view) : nullptr;
}

bool ToolMethod::isidCardNumber(std::optional<std::string_view> text) {
    // Unlike StringUtil::validateIdentity, spaces are not removed first, so an id number typed
    // with a space fails.
    return text && !text->empty() &&
           foundation::Regex::fullMatch(StringUtil::kIdentityPattern, *text);
}

bool ToolMethod::isPassMount(std::optional<std::string_view> text) {
    // A positive whole number without a leading zero: "250" passes, while "0", "05" and "1.5"
    // fail.
    return text && foundation::Regex::fullMatch("^([1-9][0-9]*)$", *text);
}

bool ToolMethod::checkNickNameText(std::optional<std::string_view> text) {
    // Uses the pattern of StringUtil::canBeNickName but matches the text as typed, so a space
    // makes it fail.
    return text && foundation::Regex::fullMatch(StringUtil::kNickNamePattern, *text);
}

}  // namespace shell

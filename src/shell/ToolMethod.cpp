#include "shell/ToolMethod.h"

#include <array>

#include "api/WebClient.h"
#include "foundation/Regex.h"
#include "foundation/Settings.h"
#include "foundation/Utf16.h"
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

struct DeviceModel {
    std::array<std::string_view, 4> machines;  // unused places stay empty
    std::string_view name;
};

// Searched from the top; the first row that lists the identifier names it.
const std::array<DeviceModel, 28> kDeviceModels = {{
    {{"iPhone1,1"}, "iPhone 2G"},
    {{"iPhone1,2"}, "iPhone 3G"},
    {{"iPhone2,1"}, "iPhone 3GS"},
    {{"iPhone3,1", "iPhone3,2", "iPhone3,3"}, "iPhone 4"},
    {{"iPhone4,1"}, "iPhone 4S"},
    {{"iPhone5,1", "iPhone5,2"}, "iPhone 5"},
    {{"iPhone5,3", "iPhone5,4"}, "iPhone 5c"},
    {{"iPhone6,1", "iPhone6,2"}, "iPhone 5s"},
    {{"iPhone7,1"}, "iPhone 6 Plus"},
    {{"iPhone7,2"}, "iPhone 6"},
    {{"iPhone8,1"}, "iPhone 6s"},
    {{"iPhone8,2"}, "iPhone 6s Plus"},
    {{"iPhone9,1"}, "iPhone 7 Plus"},
    {{"iPhone9,2"}, "iPhone 7"},
    {{"iPhone8,4"}, "iPhone SE"},
    {{"iPod1,1"}, "iPod Touch 1G"},
    {{"iPod2,1"}, "iPod Touch 2G"},
    {{"iPod3,1"}, "iPod Touch 3G"},
    {{"iPod4,1"}, "iPod Touch 4G"},
    {{"iPod5,1"}, "iPod Touch 5G"},
    {{"iPad1,1"}, "iPad 1G"},
    {{"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad 2"},
    {{"iPad2,5", "iPad2,6", "iPad2,7"}, "iPad Mini 1G"},
    {{"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad 3"},
    {{"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad 4"},
    {{"iPad4,1", "iPad4,2", "iPad4,3"}, "iPad Air"},
    {{"iPad4,4", "iPad4,5", "iPad4,6"}, "iPad Mini 2G"},
    {{"i386", "x86_64"}, "iPhone Simulator"},
}};

}  // namespace

double ToolMethod::getLabelWidthWithString(std::string_view text, double fontSize) {
    return ui::TextMeasurer::width(text, ui::Font::systemFont(fontSize, kLabelWidthFontWeight));
}

namespace {

// The layout of getHeightWithText: wrapped from the line-fragment origin, the font's leading
// counted, no height limit.
ui::TextMeasurer::LayoutOptions heightLayout(double maxWidth) {
    ui::TextMeasurer::LayoutOptions options;
    options.maxWidth = maxWidth;
    options.maxHeight = kUnlimitedHeight;
    options.usesFontLeading = true;
    return options;
}

}  // namespace

double ToolMethod::getHeightWithText(std::string_view text, double maxWidth, const ui::Font& font) {
    return ui::TextMeasurer::sizes(text, {{font, heightLayout(maxWidth)}}).front().height;
}

ui::Size ToolMethod::getHeightAndLabelWidthWithText(std::string_view text, double maxWidth, const ui::Font& font,
                                                     double labelFontSize) {
    const auto measured = ui::TextMeasurer::sizes(
        text, {{font, heightLayout(maxWidth)},
               {ui::Font::systemFont(labelFontSize, kLabelWidthFontWeight), ui::TextMeasurer::LayoutOptions{}}});
    return {measured[1].width, measured[0].height};
}

std::shared_ptr<ui::ShapeLayer> ToolMethod::drawLineWithFrame(const ui::Rect& frame,
                                                              const std::shared_ptr<ui::View>& view,
                                                              const ui::Color& color) {
    if (!view) return nullptr;
    auto line = ui::ShapeLayer::make();
    line->setFrame(frame);
    ui::Path path;
    path.moveTo({0, 0});
    path.lineTo({frame.size.width, 0});
    line->setPath(path);
    line->setStrokeColor(color);
    line->setLineWidth(1);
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
        styled.addAttributes(rightInfo, {0, length});
        return styled;
    }
    styled.addAttributes(rightInfo, {0, split});
    styled.addAttributes(leftInfo, {split, length - split});
    return styled;
}

std::string ToolMethod::turnBankCardId(std::string_view cardId) {
    const std::size_t length = foundation::Utf16::length(cardId);
    std::string masked = "**** **** **** ";
    if (length > 16) masked.append(length - 16, '*');
    const std::size_t tail = length > 4 ? length - 4 : 0;
    masked += foundation::Utf16::suffixFrom(cardId, tail);
    return masked;
}

std::string ToolMethod::starWithCount(std::int64_t count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), '*') : std::string();
}

void ToolMethod::getQiNiuToken() {
    api::WebClient::sharedClient().getQiniuConfig(
        [](const api::WebClient::Task&, const api::QiniuTokenModel&) {},
        [](const std::optional<std::string>&) {});
}

std::string ToolMethod::getDeviceInfo() {
    return deviceNameForMachine(foundation::Settings::shared().get("device.machine"));
}

std::string ToolMethod::deviceNameForMachine(std::string_view machine) {
    for (const auto& model : kDeviceModels) {
        for (std::string_view known : model.machines) {
            if (!known.empty() && known == machine) return std::string(model.name);
        }
    }
    return std::string(machine);
}

float ToolMethod::getLblTextWidth(const std::shared_ptr<ui::Button>& button, double fontSize) {
    if (!button) return 0.0f;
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
    return view ? ViewFrameChange::belongViewController(*view) : nullptr;
}

bool ToolMethod::isidCardNumber(std::optional<std::string_view> text) {
    return text && !text->empty() &&
           foundation::Regex::fullMatch(StringUtil::kIdentityPattern, *text);
}

bool ToolMethod::isPassMount(std::optional<std::string_view> text) {
    return text && foundation::Regex::fullMatch("^([1-9][0-9]*)$", *text);
}

bool ToolMethod::checkNickNameText(std::optional<std::string_view> text) {
    return text && foundation::Regex::fullMatch(StringUtil::kNickNamePattern, *text);
}

}  // namespace shell

/*
 * Builds the income block from a layout that is registered on first load, then fills it with three
 * incomes. registerLayout describes three equal columns, each a fixed caption over an amount label
 * exposed as a named outlet. load registers that layout when needed and then makes the view from
 * it. setDatas writes each amount, followed by its unit, into the matching outlet through
 * setUpAttStr.
 */
#include "live/EndLiveTitleView.h"

#include <utility>

#include "shell/ColorHex.h"
#include "shell/ViewFrameChange.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/LayoutRegistry.h"

namespace live {

namespace {

constexpr double kCaptionTop = 22;
constexpr double kCaptionHeight = 16;
constexpr double kAmountTop = 48;
constexpr double kAmountHeight = 26;
constexpr double kCaptionFontSize = 12;

}  // namespace

std::shared_ptr<EndLiveTitleView> EndLiveTitleView::load() {
    // Registering only when the layout is absent lets every later load reuse the same layout.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<EndLiveTitleView>();
}

void EndLiveTitleView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto block = b.topLevel(foundation::Object::create<EndLiveTitleView>(ui::Rect{0, 0, kWidth, kHeight}));
        block->setBackgroundColor(ui::Color::clear());
        // Each column is 260 / 3 ≈ 86.7 wide; the amount row (48 to 74) sits under the caption row
        // (22 to 38), inside the 95-high block.
        const double column = kWidth / 3;
        const char* captions[] = {"门票收入", "任务奖励", "现金收入"};
        const char* outlets[] = {"ticketIncomeLabel", "rewardLabel", "cashLabel"};
        for (int i = 0; i < 3; ++i) {
            auto caption = b.add(ui::Label::make({column * i, kCaptionTop, column, kCaptionHeight}));
            caption->setText(std::string(captions[i]));
            caption->setFont(ui::Font::systemFont(kCaptionFontSize));
            caption->setTextColor(shell::ColorHex::hexStringToColor(kUnitColor));
            caption->setTextAlignment(ui::TextAlignment::Center);
            block->addSubview(caption);
            auto amount = b.add(ui::Label::make({column * i, kAmountTop, column, kAmountHeight}));
            amount->setTextAlignment(ui::TextAlignment::Center);
            // Long amounts shrink to stay inside their column instead of being cut off.
            amount->setAdjustsFontSizeToFitWidth(true);
            block->addSubview(amount);
            // These names must match the ones the outlet accessors look up.
            b.namedOutlet(block, outlets[i], amount);
        }
    });
}

EndLiveTitleView::EndLiveTitleView(const ui::Rect& frame) : ui::View(frame) {}

void EndLiveTitleView::setDatas(std::vector<std::string> datas) {
    datas_ = std::move(datas);
    // Missing entries read as empty, so {"12"} gives "12Q码", "Q码" and "元", and the last two
    // columns show only the unit.
    const auto text = [this](std::size_t i) { return i < datas_.size() ? datas_[i] : std::string(); };
    setUpAttStr(ticketIncomeLabel(), text(0), kPrepaidUnit);
    setUpAttStr(rewardLabel(), text(1), kPrepaidUnit);
    setUpAttStr(cashLabel(), text(2), kCashUnit);
}

void EndLiveTitleView::setUpAttStr(const std::shared_ptr<ui::Label>& label, const std::string& amount,
                                   const std::string& unit) {
    // An absent label leaves nothing to style, so the call does nothing.
    if (!label) return;
    ui::TextAttributes amountStyle;
    amountStyle.color = shell::ColorHex::hexStringToColor(kAmountColor);
    amountStyle.font = ui::Font::systemFont(kAmountFontSize);
    ui::TextAttributes unitStyle;
    unitStyle.color = shell::ColorHex::hexStringToColor(kUnitColor);
    unitStyle.font = ui::Font::systemFont(kUnitFontSize);
    ui::AttributedString text(amount, amountStyle);
    // The unit follows the amount with no space: "150" and "元" give "150元".
    text.append(ui::AttributedString(unit, unitStyle));
    label->setAttributedText(text);
}

}  // namespace live

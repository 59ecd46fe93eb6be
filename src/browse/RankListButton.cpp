/*
 * Builds the four-column row of rank buttons through the shared layout registry and passes their
 * taps to rankListButtonClick. registerLayout describes the row under kLayoutName. load registers
 * it on first use and then asks the registry for an instance, whose buttons and titles are found
 * again by id. Each button's TouchUpInside goes to the "buttonClick:" action defined in the
 * constructor, which turns the tag back into an index.
 */
#include "browse/RankListButton.h"

#include <string>

#include "shell/ColorHex.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutRegistry.h"

namespace browse {

namespace {

constexpr double kImageSide = 50;

std::string idOf(std::size_t index) { return "rankButton" + std::to_string(index); }
std::string titleIdOf(std::size_t index) { return "rankTitle" + std::to_string(index); }

}  // namespace

void RankListButton::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // This frame is only a starting size; layoutSubviews places the children from the actual
        // bounds.
        auto row = b.topLevel(foundation::Object::create<RankListButton>(ui::Rect{0, 0, 320, 105}));
        row->setBackgroundColor(ui::Color::white());
        for (std::size_t i = 0; i < kCount; ++i) {
            auto button = b.add(ui::Button::make(ui::Button::Type::Custom));
            button->setTag(kFirstTag + static_cast<long>(i));
            button->setImage(ui::Image::named(kImages[i]));
            row->addSubview(button);
            b.namedOutlet(row, idOf(i), button);
            auto title = b.add(ui::Label::make());
            title->setText(std::string(kTitles[i]));
            title->setTextColor(shell::ColorHex::hexStringToColor("282828"));
            title->setFont(ui::Font::systemFont(13));
            title->setTextAlignment(ui::TextAlignment::Center);
            row->addSubview(title);
            b.outlet(row, titleIdOf(i), title);
            b.action(button, ui::ControlEvent::TouchUpInside, row, "buttonClick:");
        }
    });
}

void RankListButton::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::shared_ptr<RankListButton> RankListButton::load() {
    // Registration is lazy, and after unregisterLayout the next load registers the layout again.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return ui::LayoutRegistry::shared().load<RankListButton>(kLayoutName);
}

RankListButton::RankListButton(const ui::Rect& frame) : ui::View(frame) {
    // This name must equal the one registerLayout wires to each button.
    defineAction("buttonClick:", [this](ui::Control& sender) { buttonClick(sender); });
}

std::shared_ptr<ui::Button> RankListButton::button(std::size_t index) const {
    // Any index past the last column gives null, with no lookup.
    return index < kCount ? outlet<ui::Button>(idOf(index)) : nullptr;
}

void RankListButton::buttonClick(ui::Control& sender) {
    // With no handler set, a tap does nothing. A button tagged 72503 reports index 2.
    if (rankListButtonClick) rankListButtonClick(sender.tag() - kFirstTag);
}

void RankListButton::layoutSubviews() {
    ui::View::layoutSubviews();
    // Four equal columns, the picture above the name.
    const double width = bounds().size.width / kCount;
    for (std::size_t i = 0; i < kCount; ++i) {
        // At 320 pt each column is 80 pt wide, and the 50-pt picture starts 15 pt into its column.
        // The name lies 8 pt under the picture, at y 72, across the whole column.
        const double x = width * static_cast<double>(i);
        if (auto b = button(i)) b->setFrame({x + (width - kImageSide) / 2, 14, kImageSide, kImageSide});
        if (auto title = outlet<ui::Label>(titleIdOf(i))) title->setFrame({x, 14 + kImageSide + 8, width, 18});
    }
}

}  // namespace browse

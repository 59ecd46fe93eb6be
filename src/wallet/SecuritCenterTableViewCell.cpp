/*
 * Builds the security-centre row from a registered layout: a white cell with a light grey shadow
 * and three labels laid out side by side in its content view. registerLayout builds the cell with
 * the reuse identifier derived from kLayoutName and registers the labels as outlets. setTexts
 * fills all three labels at once.
 */
#include "wallet/SecuritCenterTableViewCell.h"

#include <utility>

#include "shell/ColorHex.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"

namespace wallet {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// The same 15-point inset is used at the left of the title and the right of the value.
constexpr double kMargin = 15;

}  // namespace

SecuritCenterTableViewCell::SecuritCenterTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void SecuritCenterTableViewCell::setTexts(const std::string& title, const std::string& des, const std::string& right) {
    // A label missing from the layout is skipped, and the other texts are still set.
    if (auto label = lblTitle()) label->setText(title);
    if (auto label = lblDes()) label->setText(des);
    if (auto label = lblRight()) label->setText(right);
}

void SecuritCenterTableViewCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell =
            b.topLevel(foundation::Object::create<SecuritCenterTableViewCell>(Style::Default, reuseIdentifier()));
        // The cell height is kHeight (55), and all three labels are centred vertically in it.
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        cell->setBackgroundColor(ui::Color::white());
        cell->layer()->setShadowColor(ui::Color::gray());
        cell->layer()->setShadowOpacity(kShadowOpacity);
        cell->layer()->setShadowRadius(kShadowRadius);
        cell->layer()->setShadowOffset({1, 1});
        auto title = ui::Label::make();
        title->setFont(ui::Font::systemFont(15));
        title->setTextColor(shell::ColorHex::hexStringToColor("2b2b2b"));
        auto des = ui::Label::make();
        des->setFont(ui::Font::systemFont(12));
        des->setTextColor(ui::Color::gray());
        auto right = ui::Label::make();
        right->setFont(ui::Font::systemFont(14));
        right->setTextColor(ui::Color::gray());
        right->setTextAlignment(ui::TextAlignment::Right);
        b.outletSubviews(cell, *cell->contentView(), {{"lblTitle", title},
                                                      {"lblDes", des},
                                                      {"lblRight", right}});
        LayoutConstraintMaker::make(title, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kMargin);
            make.centerY().equalToSuperview();
            make.width().equalTo(80);
            make.height().equalTo(22);
        });
        LayoutConstraintMaker::make(des, [&](LayoutConstraintMaker& make) {
            // The note starts at the title's right edge with no gap. Both are fixed at 80 points,
            // so long texts are cut rather than pushing the value label.
            make.left().equalTo(title, LayoutAttribute::Right);
            make.centerY().equalToSuperview();
            make.width().equalTo(80);
            make.height().equalTo(18);
        });
        LayoutConstraintMaker::make(right, [&](LayoutConstraintMaker& make) {
            make.right().equalTo(-kMargin);
            make.centerY().equalToSuperview();
            // The value takes whatever width remains. In a row 375 points wide: title 15–95, note
            // 95–175, value 185–360, right-aligned.
            make.left().equalTo(des, LayoutAttribute::Right).offset(10);
            make.height().equalTo(22);
        });
    });
}

// Removes the layout; building this cell from the layout afterwards needs registerLayout again.
void SecuritCenterTableViewCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

}  // namespace wallet

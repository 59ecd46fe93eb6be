/*
 * Builds the wallet-home row in two parts: a layout builder that creates the cell with an icon and
 * a multi-line label, and the styled title-and-value text that fills that label. The table finds
 * the builder by kLayoutName, so registerLayout has to have run before a cell is dequeued;
 * unregisterLayout removes the builder by that name.
 */
#include "wallet/MyPurseTableViewCell.h"

#include <utility>

#include "shell/BaseViewController.h"
#include "ui/Font.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"

namespace wallet {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

constexpr double kMargin = 15;
constexpr double kPurseIconSide = 40;

}  // namespace

MyPurseTableViewCell::MyPurseTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

ui::AttributedString MyPurseTableViewCell::getAttributedTextWithTitle(const std::string& title,
                                                                    const std::string& money) {
    ui::TextAttributes spacing;
    spacing.lineSpacing = kLineSpacing;
    ui::AttributedString text(title + "\n" + money, spacing);
    ui::TextAttributes titleStyle;
    titleStyle.font = ui::Font::systemFont(kTitleFontSize);
    titleStyle.color = ui::Color::black();
    text.addAttributesToFirstOccurrence(title, titleStyle);
    ui::TextAttributes moneyStyle;
    moneyStyle.font = ui::Font::systemFont(kMoneyFontSize);
    moneyStyle.color = shell::BaseViewController::themeColor();
    text.addAttributesToFirstOccurrence(money, moneyStyle);
    return text;
}

void MyPurseTableViewCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The cell gets the same reuse identifier that the controller registers this layout under.
        auto cell = b.topLevel(foundation::Object::create<MyPurseTableViewCell>(Style::Default, reuseIdentifier()));
        // The cell starts at the default table width and the 75-pt row height; the constraints
        // below place the subviews inside that frame.
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        auto icon = ui::ImageView::make();
        icon->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        auto money = ui::Label::make();
        // Unlimited lines let the label show both the title line and the value line.
        money->setNumberOfLines(0);
        // iconImageView() and moneyLabel() look these outlets up by these names, so renaming one
        // here breaks its accessor.
        b.outletSubviews(cell, *cell->contentView(),
                         {{"iconImageView", icon}, {"moneyLabel", money}});
        LayoutConstraintMaker::make(icon, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kMargin);
            make.centerY().equalToSuperview();
            make.size().equalTo(kPurseIconSide);
        });
        LayoutConstraintMaker::make(money, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(icon, LayoutAttribute::Right).offset(kMargin);
            make.right().equalTo(-kMargin);
            make.centerY().equalToSuperview();
            // The label runs from 15 pt right of the icon to 15 pt from the right edge, is
            // vertically centred, and is 65 pt tall (75 - 10).
            make.height().equalTo(kHeight - 10);
        });
    });
}

void MyPurseTableViewCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

}  // namespace wallet

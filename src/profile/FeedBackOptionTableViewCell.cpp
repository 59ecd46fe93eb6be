/*
 * Builds the feedback category row. registerLayout stores a builder that creates the cell with the
 * shared reuse identifier and adds the name label and check image as outlets. The check sits 15 pt
 * from the left with the label after it. awakeFromNib turns off the highlight and starts the cell
 * unselected. setSelected swaps the check image on each change of selection.
 */
#include "profile/FeedBackOptionTableViewCell.h"

#include <utility>

#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"

namespace profile {

namespace {

constexpr double kOptionMargin = 15;
constexpr double kCheckSide = 16;

}  // namespace

FeedBackOptionTableViewCell::FeedBackOptionTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void FeedBackOptionTableViewCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<FeedBackOptionTableViewCell>(Style::Default, reuseIdentifier()));
        auto name = ui::Label::make();
        name->setFont(ui::Font::systemFont(15));
        name->setTextColor(ui::Color::white(0.2));
        auto check = ui::ImageView::make();
        b.outletSubviews(cell, *cell->contentView(), {{"lblName", name}, {"imgCheck", check}});
        ui::LayoutConstraintMaker::make(check, [](ui::LayoutConstraintMaker& make) {
            make.left().equalTo(kOptionMargin);
            make.centerY().equalToSuperview();
            make.size().equalTo(kCheckSide);
        });
        ui::LayoutConstraintMaker::make(name, [&check](ui::LayoutConstraintMaker& make) {
            // The label starts 10 pt right of the check, ends 15 pt from the right edge and takes
            // the row's full height.
            make.left().equalTo(check, ui::LayoutAttribute::Right).offset(10);
            make.right().equalTo(-kOptionMargin);
            make.verticalEdges().equalToSuperview();
        });
    });
}

void FeedBackOptionTableViewCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void FeedBackOptionTableViewCell::awakeFromNib() {
    setSelectionStyle(SelectionStyle::None);
    // Starting unselected makes a fresh cell show the "FeedBackNoSelect" image before the table
    // selects any row.
    setSelected(false);
}

void FeedBackOptionTableViewCell::setSelected(bool selected, bool animated) {
    // The base call comes first so the cell's selected state and its image agree.
    ui::TableViewCell::setSelected(selected, animated);
    if (auto check = imgCheck()) check->setImage(ui::Image::named(selected ? kSelectedImage : kUnselectedImage));
}

}  // namespace profile

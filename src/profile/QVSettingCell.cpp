/*
 * Builds the "QVSettingCell" layout: a cell of the default width and kHeight tall, with a 15-pt
 * dark title pinned to the left and a 13-pt lighter, right-aligned detail pinned to the right.
 * Both labels fill the cell's height, and awakeFromNib turns selection highlighting off.
 */
#include "profile/QVSettingCell.h"

#include <utility>

#include "ui/Font.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"

namespace profile {

namespace {

constexpr double kMargin = 15;

}  // namespace

QVSettingCell::QVSettingCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void QVSettingCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The cell is created with kReuseIdentifier, so a table that registers this layout
        // dequeues it under "QVSettingCellId".
        auto cell = b.topLevel(foundation::Object::create<QVSettingCell>(Style::Default, kReuseIdentifier));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        auto title = ui::Label::make();
        title->setFont(ui::Font::systemFont(15));
        title->setTextColor(ui::Color::white(0.2));
        auto sub = ui::Label::make();
        sub->setFont(ui::Font::systemFont(13));
        sub->setTextColor(ui::Color::white(0.6));
        sub->setTextAlignment(ui::TextAlignment::Right);
        // Both labels go into the content view, so the constraints below measure from its edges,
        // not the cell's.
        b.outletSubviews(cell, *cell->contentView(), {{"titleLabel", title}, {"subLabel", sub}});
        ui::LayoutConstraintMaker::make(title, [](ui::LayoutConstraintMaker& make) {
            // The title has a fixed 160-pt width starting kMargin in from the left edge. It takes
            // the full row height, so its text centres vertically.
            make.left().equalTo(kMargin);
            make.verticalEdges().equalToSuperview();
            make.width().equalTo(160);
        });
        ui::LayoutConstraintMaker::make(sub, [](ui::LayoutConstraintMaker& make) {
            // The detail has a fixed 140-pt width ending kMargin in from the right edge. Its right
            // alignment keeps short values against that edge.
            make.right().equalTo(-kMargin);
            make.verticalEdges().equalToSuperview();
            make.width().equalTo(140);
        });
    });
}

void QVSettingCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

// Selection style is set here rather than in the constructor because this runs once the layout has
// built the cell.
void QVSettingCell::awakeFromNib() { setSelectionStyle(SelectionStyle::None); }

}  // namespace profile

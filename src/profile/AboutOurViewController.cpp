/*
 * Shows a fixed table of four titles under a title bar. initUIView styles the table from the
 * layout's outlet and hands it this screen as data source and delegate. The data source then
 * creates or reuses cells and fills each row's text from kDatas. Row count and row height come
 * from the header's constants.
 */
#include "profile/AboutOurViewController.h"

#include "shell/ToolMethod.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "widgets/ProfileLayout.h"

namespace profile {

namespace {

// Shared by the table and every cell, so the rows blend into the page.
ui::Color pageColor() { return ui::Color::white(0.9804); }
ui::Color lineColor() { return ui::Color::white(0.8745); }

}  // namespace

void AboutOurViewController::registerLayout() { ProfileLayout::registerTableLayout(kLayoutName); }

std::shared_ptr<ui::TableView> AboutOurViewController::tableView() const { return outlet<ui::TableView>("tableView"); }

void AboutOurViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    auto table = tableView();
    // Without the outlet only the title is set: the table is neither styled nor connected.
    if (!table) return;
    table->setBackgroundColor(pageColor());
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setTableHeaderView(ui::View::make(ui::Rect{}));
    table->setTableFooterView(ui::View::make(ui::Rect{}));
    // The same weak reference to this screen serves as both data source and delegate.
    auto self = weakSelf<AboutOurViewController>();
    table->setDataSource(self);
    table->setTableDelegate(self);
}

std::shared_ptr<ui::TableViewCell> AboutOurViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    // A reused cell already carries the styling and bottom line applied below; only a newly made
    // cell gets them.
    auto cell = table.dequeueReusableCell(kCellId);
    if (!cell) {
        cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kCellId);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(pageColor());
        cell->contentView()->setBackgroundColor(pageColor());
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
        // With kRowHeight 40 the line drawn below sits at y 39, is one point tall and spans the
        // main screen's width.
        cell->textLabel()->setFont(ui::Font::systemFont(14));
        // Drawn once per cell: a reused cell keeps its line.
        shell::ToolMethod::drawLineWithFrame({0, kRowHeight - 1, ui::Screen::main().size().width, 1}, cell,
                                             lineColor());
    }
    const auto row = static_cast<std::size_t>(path.row);
    // A row number past the four titles gets empty text rather than reading outside the array.
    cell->textLabel()->setText(row < kDatas.size() ? kDatas[row] : "");
    return cell;
}

}  // namespace profile

/*
 * Shows the trade-password menu: a plain table filling the view whose rows are the given titles.
 * The controller is both the table's data source and its delegate, sharing datas_ between the row
 * count and the cells. Selecting row 0 pushes the reset screen; any other row pushes the find-back
 * screen, but only while the menu is on top of its stack.
 */
#include "wallet/DealPSWManagerController.h"

#include <utility>

#include "shell/ColorHex.h"
#include "ui/Font.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "wallet/QVFindBackDealPSWViewController.h"
#include "wallet/QVResetDealPSWViewController.h"

namespace wallet {

namespace {

using ui::LayoutConstraintMaker;

// Row 0 is the only row with a screen of its own; every other index pushes find-back.
constexpr long kResetRow = 0;

// Used for both the view and the table, so no seam shows between them.
ui::Color background() { return shell::ColorHex::hexStringToColor("#F7F7F7"); }

}  // namespace

DealPSWManagerController::DealPSWManagerController(std::vector<std::string> titles, std::string title)
    : datas_(std::move(titles)), title_(std::move(title)) {}

void DealPSWManagerController::initUIView() {
    navigationItem()->setTitle(title_);
    view()->setBackgroundColor(background());

    // Starts at the view's bounds; the constraints below keep it filling the view afterwards.
    tableView_ = ui::TableView::make(view()->bounds(), ui::TableView::Style::Plain);
    tableView_->setAccessibilityIdentifier("tableView");
    tableView_->setBackgroundColor(background());
    tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView_->setTableFooterView(ui::View::make(ui::Rect{}));
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    // Passed as a weak pointer, so the table does not own the controller.
    auto self = weakSelf<DealPSWManagerController>();
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    view()->addSubview(tableView_);
    LayoutConstraintMaker::make(tableView_, [](LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });
}

std::shared_ptr<ui::TableViewCell> DealPSWManagerController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    // A new cell is built and styled only when none can be reused, so the styling and the bottom
    // line are added once per cell.
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->contentView()->setBackgroundColor(ui::Color::white());
        cell->textLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
        cell->textLabel()->setTextColor(shell::ColorHex::hexStringToColor("#282828"));
        auto line = ui::View::make();
        line->setBackgroundColor(ui::Color::rgb(223 / 255.0, 223 / 255.0, 223 / 255.0));
        cell->addSubview(line);
        LayoutConstraintMaker::make(line, [](LayoutConstraintMaker& make) {
            make.horizontalEdges().equalToSuperview();
            make.bottom().equalToSuperview();
            make.height().equalTo(kLineHeight);
        });
    }
    // A negative row wraps to a huge value and falls into the empty-text case below.
    const auto row = static_cast<std::size_t>(path.row);
    // An index past the titles gets empty text instead of reading past the end.
    cell->textLabel()->setText(row < datas_.size() ? datas_[row] : std::string());
    return cell;
}

void DealPSWManagerController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Deselected first, so the row clears even when the guard below returns.
    table.deselectRow(path, true);
    auto nav = navigationController();
    // Never from under another screen.
    if (!nav || nav->topViewController().get() != this) return;
    if (path.row == kResetRow) {
        nav->pushViewController(QVResetDealPSWViewController::make(), true);
    } else {
        nav->pushViewController(QVFindBackDealPSWViewController::make(), true);
    }
}

}  // namespace wallet

/*
 * Shows the given titles as a fixed table of kRowCount rows, under the given navigation title. A
 * tap deselects the row and hands its index to chooseRow: the first row runs backBlock, the second
 * pushes a fresh host list. The row count does not depend on how many titles were given, so a row
 * with no title shows an empty text.
 */
#include "tasks/ChooseHostOptionsController.h"

#include <utility>

#include "shell/ColorHex.h"
#include "tasks/ChooseHostViewController.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace tasks {

std::shared_ptr<ChooseHostOptionsController> ChooseHostOptionsController::initWithTitles(std::vector<std::string> titles,
                                                                                         std::string title) {
    // Creates the controller through the object factory, moving the titles and title in.
    return foundation::Object::create<ChooseHostOptionsController>(std::move(titles), std::move(title));
}

ChooseHostOptionsController::ChooseHostOptionsController(std::vector<std::string> titles, std::string title)
    : datas_(std::move(titles)), title_(std::move(title)) {}

ChooseHostOptionsController::~ChooseHostOptionsController() = default;

void ChooseHostOptionsController::initUIView() {
    shell::BaseViewController::initUIView();
    navigationItem()->setTitle(title_);
    const ui::Color background = shell::ColorHex::hexStringToColor(kBackgroundColor);
    view()->setBackgroundColor(background);

    // Sized from the view's bounds first, then pinned to all four edges of its superview.
    tableView_ = ui::TableView::make(view()->bounds());
    tableView_->setAccessibilityIdentifier("chooseHostOptions");
    tableView_->setBackgroundColor(background);
    tableView_->setTableFooterView(ui::View::make());
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    // Zero insets here and in willDisplayCell let the separators run the full width of the table.
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    // Registered through weakSelf, so the table does not own its controller.
    tableView_->setDataSource(weakSelf<ChooseHostOptionsController>());
    tableView_->setTableDelegate(weakSelf<ChooseHostOptionsController>());
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });
}

void ChooseHostOptionsController::chooseRow(long row) {
    if (row == kAnyHostRow) {
        if (backBlock) {
            // Copied: the block may replace itself.
            const auto block = backBlock;
            // The block is called through the copy, so the call is still valid if backBlock is
            // reassigned while it runs.
            block();
        }
        return;
    }
    if (row == kFollowedRow) {
        // A new host list on every tap; with no navigation controller nothing happens.
        if (auto nav = navigationController()) nav->pushViewController(ChooseHostViewController::make(), true);
    }
}

// --- table ----------------------------------------------------------------------------------------

long ChooseHostOptionsController::numberOfRowsInSection(ui::TableView&, long) { return kRowCount; }

std::shared_ptr<ui::TableViewCell> ChooseHostOptionsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell(kCellId);
    // Makes a new cell when none can be reused.
    if (!cell) cell = ui::TableViewCell::make(ui::TableViewCell::Style::Default, kCellId);
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->contentView()->setBackgroundColor(ui::Color::white());
    const auto row = static_cast<std::size_t>(path.row);
    // Rows past the end of the titles get an empty text, e.g. with one title the second row is
    // blank.
    cell->textLabel()->setText(row < datas_.size() ? datas_[row] : std::string());
    cell->textLabel()->setFont(ui::Font::systemFont(kFontSize));
    cell->textLabel()->setTextColor(shell::ColorHex::hexStringToColor(kTitleColor));
    return cell;
}

std::optional<double> ChooseHostOptionsController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void ChooseHostOptionsController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void ChooseHostOptionsController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Deselects first, so the row does not stay highlighted whatever chooseRow then does.
    table.deselectRow(path, true);
    chooseRow(path.row);
}

}  // namespace tasks

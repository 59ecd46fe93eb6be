/*
 * Runs the settings list and clears the image cache. The table's rows are QVSettingCell instances
 * dequeued from the registered layout. A tap on row 0 builds an RLKAlertView sheet whose buttons
 * call enterClear or cancel by name through the actions table filled in didCreate. Taps on other
 * rows push a new screen. The sheet presenter is kept in alertController_ so that cancel, and
 * enterClear through it, can dismiss it afterwards.
 */
#include "profile/SettingViewController.h"

#include "api/CacheHelper.h"
#include "profile/AboutOurViewController.h"
#include "profile/FeedBackViewController.h"
#include "profile/QVSettingCell.h"
#include "shell/AppImageLoader.h"
#include "shell/ScreenRegistry.h"
#include "ui/AlertPresenter.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "webimage/WebImageLoader.h"
#include "widgets/RLKAlertView.h"

namespace profile {

void SettingViewController::didCreate() {
    shell::BaseViewController::didCreate();
    // These names must match the action names handed to alertViewWithTitles in askToClear. The
    // sheet invokes its buttons through this table, so a renamed entry leaves that button doing
    // nothing.
    actions_ = {{"enterClear", weakly(&SettingViewController::enterClear)},
                {"cancel", weakly(&SettingViewController::cancel)}};
}

// This reads the loader each time it is called. Row 0 and enterClear therefore always see the
// current size, never a stored one.
std::uint64_t SettingViewController::diskCacheSize() { return shell::AppImageLoader::shared()->diskCacheSize(); }

void SettingViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    tableView_ = ui::TableView::make(view()->bounds());
    tableView_->setAccessibilityIdentifier("settingList");
    tableView_->setTableFooterView(ui::View::make(ui::Rect{}));
    // Registering the layout under the cell's reuse identifier makes dequeueReusableCell return
    // QVSettingCell instances built from the "QVSettingCell" layout.
    tableView_->registerLayout(QVSettingCell::kLayoutName, QVSettingCell::reuseIdentifier());
    // Zero insets and margins on the table and, in willDisplayCell, on each cell let separators
    // run edge to edge.
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    auto self = weakSelf<SettingViewController>();
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_,
                                    [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });
}

std::shared_ptr<ui::TableViewCell> SettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    // If the dequeued cell is not a QVSettingCell, a plain cell is returned, so the row still
    // draws, only empty.
    auto cell = std::dynamic_pointer_cast<QVSettingCell>(table.dequeueReusableCell(QVSettingCell::reuseIdentifier(), path));
    if (!cell) return ui::TableViewCell::make();
    const auto row = static_cast<std::size_t>(path.row);
    // A row past kTitleArray gets an empty title rather than an out-of-range read.
    if (auto title = cell->titleLabel()) title->setText(row < kTitleArray.size() ? kTitleArray[row] : "");
    if (auto sub = cell->subLabel()) {
        // Only row 0 shows a detail, the byte count converted to readable text. Other rows are set
        // to "" so a reused cell does not keep the cache size from row 0.
        sub->setText(row == 0 ? shell::CacheHelper::convertFileSize(static_cast<std::int64_t>(diskCacheSize())) : "");
    }
    // Row 0 acts in place and gets no disclosure arrow; rows 1 to 3 open another screen and show
    // one.
    cell->setAccessoryType(row == 0 ? ui::TableViewCell::AccessoryType::None
                                    : ui::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

std::optional<double> SettingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVSettingCell::kHeight;
}

void SettingViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void SettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    std::shared_ptr<ui::ViewController> next;
    // Row 0 returns early because it opens a sheet instead of pushing. Rows beyond 3 return
    // without doing anything.
    switch (path.row) {
        case 0:
            askToClear();
            return;
        case 1:
            next = shell::ScreenRegistry::make(shell::ScreenRegistry::kBlackList);
            break;
        case 2:
            next = AboutOurViewController::make();
            break;
        case 3:
            next = FeedBackViewController::make();
            break;
        default:
            return;
    }
    // The push needs a navigation controller. Without one, the row is deselected and nothing
    // opens.
    if (auto nav = navigationController()) nav->pushViewController(next, true);
}

void SettingViewController::askToClear() {
    auto self = weakSelf<SettingViewController>();
    auto sheet = widgets::RLKAlertView::alertViewWithTitles({kConfirmTitle, kCancelTitle},
                                                             {self, {"enterClear", "cancel"}}, widgets::RLKAlertView::kSheet);
    // Each tap creates a new presenter and replaces the stored one. cancel therefore dismisses
    // only the sheet shown most recently.
    alertController_ = ui::AlertPresenter::make(sheet, ui::AlertPresenter::Style::ActionSheet, true);
    alertController_->present(sharedSelf<SettingViewController>(), true);
}

void SettingViewController::enterClear() {
    // If the disk cache is already empty, there is no clearing, toast or reload; the sheet just
    // closes.
    if (diskCacheSize() != 0) {
        showWaiting();
        auto loader = shell::AppImageLoader::shared();
        // The clearing calls return before hideWaiting, so the overlay wraps work done on the main
        // thread.
        loader->clearDisk();
        loader->clearMemory();
        hideWaiting();
        showSuccess(std::string(kClearedText));
        // Reloading redraws row 0, which reads diskCacheSize again and shows the cleared size.
        if (tableView_) tableView_->reloadData();
    }
    cancel();
}

void SettingViewController::cancel() {
    // This does nothing before the first sheet, when no presenter is stored yet.
    if (alertController_) alertController_->dismiss(true);
}

}  // namespace profile

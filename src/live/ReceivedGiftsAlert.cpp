/*
 * Loads a room's received gifts from the server and lists them in a table that is made on first
 * use, with this view as its data source and delegate. setRoomId sends the request with handlers
 * bound weakly to the view. onRecords appends the records to datas_, makes the table if needed and
 * reloads it; onFailed toasts a non-empty message. Both handlers check closed() first, so a late
 * reply on a dismissed sheet changes nothing.
 */
#include "live/ReceivedGiftsAlert.h"

#include "api/WebClient.h"
#include "live/ReceivedGiftsCell.h"
#include "live/RoomGifts.h"
#include "ui/Color.h"
#include "ui/LayoutRegistry.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/ToastView.h"

namespace live {

ReceivedGiftsAlert::ReceivedGiftsAlert(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::white());
}

void ReceivedGiftsAlert::setRoomId(const std::string& roomId) {
    roomId_ = roomId;
    // Each call sends a new request. Replies are appended to datas_ rather than replacing it, so
    // calling this twice for one room lists its gifts twice.
    api::WebClient::sharedClient().getRevGiftListInroom(roomId, weakly(&ReceivedGiftsAlert::onRecords),
                                                        weakly(&ReceivedGiftsAlert::onFailed));
}

// The sheet counts as open only while RoomGifts still reports this view as its shown dialog.
bool ReceivedGiftsAlert::closed() const { return !RoomGifts::isShownDialog(*this); }

void ReceivedGiftsAlert::onRecords(const std::vector<GiftInRoomRecord>& records) {
    if (closed()) return;
    // Appended in arrival order, so the rows keep the server's order.
    datas_.insert(datas_.end(), records.begin(), records.end());
    makeTable();
    tableView_->reloadData();
}

void ReceivedGiftsAlert::onFailed(const std::optional<std::string>& message) {
    if (closed() || !message || message->empty()) return;
    ui::ToastView::makeToast(sharedSelf<ReceivedGiftsAlert>(), *message);
}

void ReceivedGiftsAlert::makeTable() {
    // The table is made once; later replies only reload it.
    if (tableView_) return;
    // The cell layout is registered on demand, before the table needs it.
    if (!ui::LayoutRegistry::shared().contains(ReceivedGiftsCell::kLayoutName)) ReceivedGiftsCell::registerLayout();
    tableView_ = ui::TableView::make(bounds());
    tableView_->setAccessibilityIdentifier("receivedGifts");
    tableView_->registerLayout(ReceivedGiftsCell::kLayoutName, ReceivedGiftsCell::reuseIdentifier());
    // Weak links, so the table does not keep the sheet alive.
    tableView_->setDataSource(weakSelf<ReceivedGiftsAlert>());
    tableView_->setTableDelegate(weakSelf<ReceivedGiftsAlert>());
    tableView_->setAllowsSelection(false);
    tableView_->setSeparatorInset({0, 0, 0, 0});
    tableView_->setLayoutMargins({0, 0, 0, 0});
    // Empty header and footer views: no separators after the last row.
    tableView_->setTableHeaderView(ui::View::make());
    tableView_->setTableFooterView(ui::View::make());
    addSubview(tableView_);
}

long ReceivedGiftsAlert::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(datas_.size()); }

std::shared_ptr<ui::TableViewCell> ReceivedGiftsAlert::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell(ReceivedGiftsCell::reuseIdentifier(), path);
    auto row = std::dynamic_pointer_cast<ReceivedGiftsCell>(cell);
    // A cell of another type, or a row outside datas_, is returned unfilled.
    if (row && path.row >= 0 && static_cast<std::size_t>(path.row) < datas_.size()) {
        row->setSeparatorInset({0, 0, 0, 0});
        row->setLayoutMargins({0, 0, 0, 0});
        row->setRecord(datas_[static_cast<std::size_t>(path.row)]);
    }
    return cell;
}

// There is one section, so the title and both heights ignore the section and row they are given.
std::optional<std::string> ReceivedGiftsAlert::titleForHeaderInSection(ui::TableView&, long) { return kHeaderTitle; }

std::optional<double> ReceivedGiftsAlert::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> ReceivedGiftsAlert::heightForHeaderInSection(ui::TableView&, long) { return kHeaderHeight; }

}  // namespace live

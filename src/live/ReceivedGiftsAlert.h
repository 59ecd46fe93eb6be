#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/live/GiftInRoomRecord.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/View.h"

namespace ui {
class TableView;
}

namespace live {

// The host's sheet of the gifts received in the room: one section headed "收到的礼物" with a row
// (ReceivedGiftsCell) per record, as the server lists them. Setting the room loads the list
// once; the table is made when the first reply arrives, so the sheet is empty until then. A
// failed load toasts on the sheet. A reply that finds the sheet gone or closed (out of its
// window) changes nothing. Main thread only.
class ReceivedGiftsAlert : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    QV_VIEW_CLASS(ReceivedGiftsAlert, ui::View)

public:
    static constexpr const char* kHeaderTitle = "收到的礼物";
    static constexpr double kHeaderHeight = 45;
    static constexpr double kRowHeight = 64;

    explicit ReceivedGiftsAlert(const ui::Rect& frame = {});

    // Stores the room and asks the server for its gifts at once.
    void setRoomId(const std::string& roomId);
    const std::optional<std::string>& roomId() const { return roomId_; }

    const std::vector<GiftInRoomRecord>& datas() const { return datas_; }
    // Null until the first reply.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, long section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, long section) override;

private:
    void onRecords(const std::vector<GiftInRoomRecord>& records);
    void onFailed(const std::optional<std::string>& message);
    void makeTable();
    bool closed() const;

    std::optional<std::string> roomId_;
    std::vector<GiftInRoomRecord> datas_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace live

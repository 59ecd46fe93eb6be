#pragma once

// TaskHallCell: one want order of the task hall (158 points high, no selection style): the
// publisher's picture as a square (channelImageView, default avatar until it loads), the
// channel and under it the order's tags as chips, "奖励:<reward>" and "门票:<ticket>",
// "点播时间：<time>", the want mark ("wantSee-select" marked, "wantSee" not) with
// "<count>人想看", the share picture and the grab button.
//
// Tags: the chips of the order shown before are removed, then one TagLabel per tag, 18 points
// high and as wide as its name on one line in the 13-point system font plus 10, the top at the
// channel label's bottom; the first starts at the channel label's left edge and each next one
// at the previous one's start plus its name's width plus 20 (orders carry at most two).
//
// The row only reports: a tap on the share picture sends action kShare, on the want mark
// kWant, the grab button kGrab, to cellAction; the hall decides.
//
// Built from the interface layout "TaskHallCell" (registerLayout; tables register it under
// kReuseIdentifier); its outlets carry their names as accessibility ids. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/tasks/TaskInfo.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

namespace widgets {
class TagLabel;
}

namespace tasks {

class TaskHallCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(TaskHallCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "TaskHallCell";
    static constexpr const char* kReuseIdentifier = "TaskHallCellID";
    static constexpr double kRowHeight = 158;
    static constexpr const char* kWantImage = "wantSee";
    static constexpr const char* kWantedImage = "wantSee-select";
    static constexpr const char* kShareImage = "taskShare";
    static constexpr const char* kGrabTitle = "抢单";
    // Actions reported to cellAction.
    static constexpr int kShare = 0;
    static constexpr int kWant = 1;
    static constexpr int kGrab = 2;
    // Tag chips.
    static constexpr double kTagHeight = 18;
    static constexpr double kTagFontSize = 13;
    static constexpr double kTagPadding = 10;
    static constexpr double kTagStepExtra = 20;
    static constexpr long kTagBase = 1000;

    static void registerLayout();
    static void unregisterLayout();
    // A row of `table`, dequeued (the table registers the layout) or loaded.
    static std::shared_ptr<TaskHallCell> cellWithTableView(ui::TableView& table);

    explicit TaskHallCell(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> channelImageView() const;
    std::shared_ptr<ui::Label> channelLabel() const;
    std::shared_ptr<ui::Label> rewardLabel() const;
    std::shared_ptr<ui::Label> ticketLabel() const;
    std::shared_ptr<ui::Label> timeLabel() const;
    std::shared_ptr<ui::Label> countLabel() const;
    std::shared_ptr<ui::ImageView> wantImageView() const;
    std::shared_ptr<ui::ImageView> shareImageView() const;
    std::shared_ptr<ui::Button> grabButton() const;
    const std::vector<std::shared_ptr<widgets::TagLabel>>& tagLabels() const { return tagLabels_; }

    const std::optional<TaskInfo>& taskInfo() const { return taskInfo_; }
    void setTaskInfo(const TaskInfo& order);

    std::function<void(int action)> cellAction;
    // Sends `action` to cellAction when set.
    void sendAction(int action);

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    std::optional<TaskInfo> taskInfo_;
    std::vector<std::shared_ptr<widgets::TagLabel>> tagLabels_;
};

}  // namespace tasks

#pragma once

// TaskListAlertCell: one order of the host's in-room task list (60 points high): the
// publisher's round avatar, name and reward (as sent), "<channel>  <content>" (two spaces),
// and the row's buttons at the right, each with 5-point corners, a 0.5-point theme-red border
// and a 14-point title, centred vertically:
//
//   type 0 (accepted): rightButton 65 x 25, "直播中" for oStatus "1", "已完成" for "3", no title
//          otherwise; disabled;
//   type 1 (waiting):  rightButton 50 x 25 "接受" and subRightButton, the same size 10 points
//          to its left, "拒绝", both theme red and enabled;
//   type 2 (the hall): rightButton 50 x 25 "抢单" in "282828", enabled.
//
// rightButton's right edge is 10 points from the screen's right edge. detailLabel keeps clear
// of the buttons: its right edge lies at the leftmost button's x (detailLabelRight, the
// distance from the row's right edge, = screen width - that x; the layout handle holds it
// negated, as the label's right = the row's width + constant).
//
// The pop-up sets taskInfo, then cellType (which fills the row). rightButtonAction calls
// cellAction with (cellType, 1), subRightButtonAction with (cellType, 2); without a cellAction
// nothing happens.
//
// Built from the interface layout "TaskListAlertCell" (registerLayout; tables register it
// under its cellReuseIdentifier, "TaskListAlertCellId"); the outlets carry their names as
// accessibility ids, the buttons are made in code on first use. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "models/tasks/HroomTaskOutroom.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace tasks {

class TaskListAlertCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(TaskListAlertCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "TaskListAlertCell";
    static constexpr double kRowHeight = 60;
    static constexpr int kAcceptedType = 0;
    static constexpr int kWaitingType = 1;
    static constexpr int kHallType = 2;
    static constexpr const char* kAcceptTitle = "接受";
    static constexpr const char* kRefuseTitle = "拒绝";
    static constexpr const char* kGrabTitle = "抢单";
    static constexpr const char* kGrabColor = "282828";
    static constexpr double kStateButtonWidth = 65;
    static constexpr double kButtonWidth = 50;
    static constexpr double kButtonHeight = 25;
    static constexpr double kButtonRightInset = 10;
    static constexpr double kButtonGap = 10;
    static constexpr double kButtonCornerRadius = 5;
    static constexpr double kButtonBorderWidth = 0.5;
    static constexpr double kButtonTitleSize = 14;

    using CellAction = std::function<void(int cellType, int button)>;

    static void registerLayout();
    static void unregisterLayout();
    static std::string reuseId();

    explicit TaskListAlertCell(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> avatarImageView() const;
    std::shared_ptr<ui::Label> nameLabel() const;
    std::shared_ptr<ui::Label> QValueLabel() const;
    std::shared_ptr<ui::Label> detailLabel() const;
    std::shared_ptr<ui::LayoutConstraint> detailLabelRight() const;
    // The distance detailLabelRight keeps between the label's right edge and the row's.
    double detailLabelRightDistance() const;
    // Made on first use.
    const std::shared_ptr<ui::Button>& rightButton();
    const std::shared_ptr<ui::Button>& subRightButton();

    const HroomTaskOutroom& taskInfo() const { return taskInfo_; }
    void setTaskInfo(const HroomTaskOutroom& task) { taskInfo_ = task; }
    int cellType() const { return cellType_; }
    // Shows taskInfo as a row of `type`.
    void setCellType(int type);
    void setCellAction(CellAction action) { cellAction_ = std::move(action); }
    const CellAction& cellAction() const { return cellAction_; }

    void rightButtonAction();
    void subRightButtonAction();

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> makeButton();
    void placeButtons();
    void report(int button);

    HroomTaskOutroom taskInfo_;
    int cellType_ = kAcceptedType;
    CellAction cellAction_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Button> subRightButton_;
};

}  // namespace tasks

#pragma once

// ViewerCell: one of the viewer's own orders (140 points high): the channel, the state in the
// viewers' words (TaskVocabulary: 订单已完成 / 退款申请中 / 申请成功 / 申请失败), "门票：<ticketAmt>",
// "奖励：<rewardAmt>", "指定主播：<pname>" ("不限" for an order without one) and
// "发起时间：<sDate>", every value as the server sent it; under them a bar of buttons
// (ViewerCellBottomView) that the screen sets per order. The cell keeps no reference to its
// order. No selection style.
//
// Built from the interface layout "ViewerCell" (registerLayout, from the registration
// function), which the viewer screen's two tables register under their own identifiers.
// Outlets ticketLabel, rewardLabel, specifiLabel, timeLabel, sourceLabel and liveTypeLabel
// carry their names as accessibility ids.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "models/tasks/VRoomTaskOutroom.h"
#include "tasks/ViewerCellBottomView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace tasks {

class ViewerCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(ViewerCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "ViewerCell";
    static constexpr double kHeight = 140;
    // The bar starts this far below the time line.
    static constexpr double kBarGap = 18;
    static constexpr const char* kTicketFormat = "门票：%@";
    static constexpr const char* kRewardFormat = "奖励：%@";
    static constexpr const char* kSpecifiFormat = "指定主播：%@";
    static constexpr const char* kAnyHost = "不限";
    static constexpr const char* kTimeFormat = "发起时间：%@";

    static void registerLayout();
    static void unregisterLayout();

    explicit ViewerCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> ticketLabel() const { return outlet<ui::Label>("ticketLabel"); }
    std::shared_ptr<ui::Label> rewardLabel() const { return outlet<ui::Label>("rewardLabel"); }
    std::shared_ptr<ui::Label> specifiLabel() const { return outlet<ui::Label>("specifiLabel"); }
    std::shared_ptr<ui::Label> timeLabel() const { return outlet<ui::Label>("timeLabel"); }
    std::shared_ptr<ui::Label> sourceLabel() const { return outlet<ui::Label>("sourceLabel"); }
    std::shared_ptr<ui::Label> liveTypeLabel() const { return outlet<ui::Label>("liveTypeLabel"); }
    const std::shared_ptr<ViewerCellBottomView>& bottomView() const { return bottomView_; }

    // Fills the texts from an order.
    void configModel(const VRoomTaskOutroom& order);
    // Replaces the row's button bar: x 0, from 18 points below the time line to the row's
    // bottom, the screen's width.
    void configButtons(const std::vector<std::string>& titles, ViewerCellBottomView::Click click);

    void awakeFromNib() override;

private:
    std::shared_ptr<ViewerCellBottomView> bottomView_;
};

}  // namespace tasks

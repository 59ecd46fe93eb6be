#pragma once

// HostCell: the card of one order in the host's order lists (92 points high): the viewer's
// round avatar, name, the order's content, reward, ticket price and time as the server sent
// them (the amounts after the layout's captions "奖励：" and "门票："), and its state in the
// hosts' words (TaskVocabulary: 已同意 / 已拒绝 / 订单已完成 / 订单过期). No selection style;
// its content view clips.
//
// Built from the interface layout "HostCell" (registerLayout, from the registration
// function), which the host screen's two tables register under their own identifiers.
// Outlets avatarImageView, nameLabel, contentLabel, rewardLabel, ticketLabel, timeLabel and
// statusLabel carry their names as accessibility ids.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "models/tasks/HroomTaskOutroom.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace tasks {

class HostCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(HostCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "HostCell";
    static constexpr double kHeight = 92;

    static void registerLayout();
    static void unregisterLayout();

    explicit HostCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::ImageView> avatarImageView() const { return outlet<ui::ImageView>("avatarImageView"); }
    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }
    std::shared_ptr<ui::Label> contentLabel() const { return outlet<ui::Label>("contentLabel"); }
    std::shared_ptr<ui::Label> rewardLabel() const { return outlet<ui::Label>("rewardLabel"); }
    std::shared_ptr<ui::Label> ticketLabel() const { return outlet<ui::Label>("ticketLabel"); }
    std::shared_ptr<ui::Label> timeLabel() const { return outlet<ui::Label>("timeLabel"); }
    std::shared_ptr<ui::Label> statusLabel() const { return outlet<ui::Label>("statusLabel"); }

    const std::optional<HroomTaskOutroom>& taskInfo() const { return taskInfo_; }
    void setTaskInfo(const HroomTaskOutroom& order);

    void awakeFromNib() override;

private:
    std::optional<HroomTaskOutroom> taskInfo_;
};

}  // namespace tasks

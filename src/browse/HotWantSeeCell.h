#pragma once

// HotWantSeeCell: one row of the home list of the most wanted want orders (125 pt high): the
// sender's picture on the left; on the right the title (two lines at most), the tags as chips
// (four a row at 55-pt steps, a fifth and later on a second row 25 pt lower), the reward and
// the ticket price, the expected ticket income, the start time, the number of users who marked
// the order and the mark button ("rate-4" marked, "rate-0" not).
//
// The row only shows an order and reports taps on its button through reservationBlock; the
// list does the server call and reloads the row. setHotSee refills everything: the chips of
// the order shown before are removed and one chip per tag is made (view tags 1000 + i), placed
// by the next layout pass.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "models/tasks/TaskInfo.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "widgets/RLKLabel.h"
#include "widgets/TagLabel.h"

namespace ui {
class TableView;
}

namespace browse {

class HotWantSeeCell : public ui::TableViewCell {
    QV_VIEW_CLASS(HotWantSeeCell, ui::TableViewCell)

public:
    static constexpr const char* kReuseIdentifier = "HotWantSeeCellId";
    static constexpr long kChipTagBase = 1000;
    static constexpr const char* kMarkedImage = "rate-4";
    static constexpr const char* kUnmarkedImage = "rate-0";
    static constexpr const char* kTextColor = "282828";
    static constexpr double kTextSize = 10;
    static constexpr double kTitleSize = 13;
    static constexpr double kChipSize = 11;
    // Layout, in points.
    static constexpr double kPictureWidth = 120;
    static constexpr double kPictureInset = 15;
    static constexpr double kTextLeft = 130;
    static constexpr double kTitleRightInset = 10;
    static constexpr double kTitleHeight = 35;
    static constexpr double kChipWidth = 50;
    static constexpr double kChipHeight = 20;
    static constexpr double kChipStep = 55;
    static constexpr long kChipsPerRow = 4;
    static constexpr double kFirstChipRowBelowTitleTop = 35;
    static constexpr double kSecondChipRowBelowTitleTop = 60;
    static constexpr double kRewardBelowTitle = 30;
    static constexpr double kCountRightInset = 15;
    static constexpr double kButtonSide = 15;

    // A row of `table` with the identifier, dequeued or made; selection style none.
    static std::shared_ptr<HotWantSeeCell> cellWithTableView(ui::TableView& table);

    static std::shared_ptr<HotWantSeeCell> make() {
        return foundation::Object::create<HotWantSeeCell>(Style::Default, std::string(kReuseIdentifier));
    }
    HotWantSeeCell(Style style, std::string reuseIdentifier);

    // Chips made by every row so far (the benchmark's count).
    static long chipsMade();

    const std::optional<tasks::TaskInfo>& hotSee() const { return hotSee_; }
    void setHotSee(const tasks::TaskInfo& order);

    std::function<void()> reservationBlock;
    // The button's action; calls reservationBlock when set.
    void reservationAction();

    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<widgets::RLKLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& orderedLabel() const { return orderedLabel_; }
    const std::shared_ptr<ui::Button>& collectButton() const { return collectButton_; }
    const std::shared_ptr<ui::Label>& quenvoxAmtLabel() const { return quenvoxAmtLabel_; }
    const std::shared_ptr<ui::Label>& ticketAmtLabel() const { return ticketAmtLabel_; }
    const std::shared_ptr<ui::Label>& ticketIncomeLabel() const { return ticketIncomeLabel_; }
    const std::vector<std::shared_ptr<widgets::TagLabel>>& chips() const { return chips_; }

    void layoutSubviews() override;
    void setUpAllSubViewLayout();

protected:
    void didCreate() override;

private:
    std::optional<tasks::TaskInfo> hotSee_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<widgets::RLKLabel> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> orderedLabel_;
    std::shared_ptr<ui::Button> collectButton_;
    std::shared_ptr<ui::Label> quenvoxAmtLabel_;
    std::shared_ptr<ui::Label> ticketAmtLabel_;
    std::shared_ptr<ui::Label> ticketIncomeLabel_;
    std::vector<std::shared_ptr<widgets::TagLabel>> chips_;
};

}  // namespace browse

#pragma once

// UserInfoCell: a row of the profile pages (the own profile and another user's), in one of
// five layouts. Made in code (no layout file) with the default cell style; the subviews are
// made on first use and added to the content view.
//
//     auto cell = UserInfoCell::cellWithTableView(table, "cellId15");
//     cell->setLeftDatas({"标签"});
//     cell->setRightDatas({"唱歌", "聊天"});
//     cell->setCellType(UserInfoCell::kTags);     // lays the cell out from the data
//
// Layouts, S the screen width and H the content view's height (placed again whenever the cell
// is laid out, so a row shows at its own height):
//   kHead (0)        the icon named by the first left entry (15 x 15, round) at x 15, centred
//                    1 pt above the middle; the second left entry beside it, dark
//   kText (1)        the first left entry at x 15 (65 wide); the first right entry right
//                    aligned up to S - 15; both centred 1 pt above the middle
//   kCover (2)       the first left entry; the picture of the first right entry (an address,
//                    not rounded, placeholder "defaultManIcon"), 45 x 45 up to S - 10; both
//                    centred at y 31
//   kTags (3)        the right entries as tag chips (TagLabel), right to left from S - 10,
//                    10 pt apart, four on the first line and the rest on a second; the chip
//                    width is the name's width at 14 pt (ToolMethod) + 10
//   kEvaluation (4)  "%@(%@条)" of the first left and the first right entry; five stars
//                    showing the last right entry read as a number (a fraction of 1)
//
// Every setCellType first sets lastTagLabelX back to 0 and removes the chips of the last
// layout. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "widgets/QFStarRateView.h"
#include "widgets/TagLabel.h"

namespace ui {
class TableView;
}

namespace profile {

class UserInfoCell : public ui::TableViewCell {
    QV_VIEW_CLASS(UserInfoCell, ui::TableViewCell)

public:
    static constexpr long kHead = 0;
    static constexpr long kText = 1;
    static constexpr long kCover = 2;
    static constexpr long kTags = 3;
    static constexpr long kEvaluation = 4;

    static constexpr double kMargin = 15;
    static constexpr double kFontSize = 13;
    static constexpr double kIconSide = 15;
    static constexpr double kIconGap = 10;
    static constexpr double kHeadTitleWidth = 60;
    static constexpr double kTextTitleWidth = 65;
    static constexpr double kCoverSide = 45;
    static constexpr double kCoverRightMargin = 10;
    static constexpr double kCoverCentreY = 31;
    static constexpr double kEvaluationTitleWidth = 120;
    static constexpr const char* kEvaluationFormat = "%@(%@条)";
    static constexpr const char* kPlaceholderImage = "defaultManIcon";
    // The star row: (S - kStarsRightInset, 10, 100, 20), 0.3 until a score is set.
    static constexpr double kStarsRightInset = 115;
    static constexpr double kStarsTop = 10;
    static constexpr double kStarsWidth = 100;
    static constexpr double kStarsHeight = 20;
    static constexpr double kStarsInitialScore = 0.3;
    // The tag row.
    static constexpr std::size_t kTagsPerLine = 4;
    static constexpr double kOneLineTagRowHeight = 42;
    static constexpr double kTwoLineTagRowHeight = 74;
    static constexpr double kChipGap = 10;
    static constexpr double kChipTop = 10;
    static constexpr double kChipPadding = 10;
    static constexpr double kSecondLineChipHeight = 22.5;

    static ui::Color titleColor() { return ui::Color::rgb(156 / 255.0, 156 / 255.0, 156 / 255.0); }
    static ui::Color headTitleColor() { return ui::Color::rgb(30 / 255.0, 30 / 255.0, 30 / 255.0); }
    static ui::Color valueColor() { return ui::Color::rgb(32 / 255.0, 32 / 255.0, 32 / 255.0); }

    // A cell of `cellId` from the table's pool, or a new one with that identifier.
    static std::shared_ptr<UserInfoCell> cellWithTableView(ui::TableView& table, const std::string& cellId);
    // The height of a tag row showing `tags` tags: one line for up to four, two beyond.
    static double tagRowHeight(std::size_t tags);

    explicit UserInfoCell(Style style = Style::Default, std::string reuseIdentifier = {});

    long cellType() const { return cellType_; }
    const std::vector<std::string>& leftDatas() const { return leftDatas_; }
    void setLeftDatas(std::vector<std::string> datas) { leftDatas_ = std::move(datas); }
    const std::vector<std::string>& rightDatas() const { return rightDatas_; }
    void setRightDatas(std::vector<std::string> datas) { rightDatas_ = std::move(datas); }
    // Lays the cell out from the data in layout `type` (0-4; any other shows nothing).
    void setCellType(long type);

    // x of the last chip placed on the current line; 0 at the start of a line.
    double lastTagLabelX() const { return lastTagLabelX_; }

    // The subviews, null until a layout has used them.
    const std::shared_ptr<ui::ImageView>& leftIcon() const { return leftIcon_; }
    const std::shared_ptr<ui::Label>& leftTitleLabel() const { return leftTitleLabel_; }
    const std::shared_ptr<ui::Label>& rightTitleLabel() const { return rightTitleLabel_; }
    const std::shared_ptr<ui::ImageView>& rightImageView() const { return rightImageView_; }
    const std::shared_ptr<widgets::QFStarRateView>& starView() const { return starView_; }
    // The chips of the tag layout, in the order of the right entries.
    std::vector<std::shared_ptr<widgets::TagLabel>> tagLabels() const;

    void layoutSubviews() override;

private:
    ui::Label& ensureLeftTitle();
    ui::Label& ensureRightTitle();
    ui::ImageView& ensureLeftIcon();
    ui::ImageView& ensureRightImage();
    widgets::QFStarRateView& ensureStars();
    void addTagChips();
    // Places the labels, icon and picture of the current layout for the content view's height.
    void placeViews();

    long cellType_ = -1;
    std::vector<std::string> leftDatas_;
    std::vector<std::string> rightDatas_;
    double lastTagLabelX_ = 0;
    std::shared_ptr<ui::ImageView> leftIcon_;
    std::shared_ptr<ui::Label> leftTitleLabel_;
    std::shared_ptr<ui::Label> rightTitleLabel_;
    std::shared_ptr<ui::ImageView> rightImageView_;
    std::shared_ptr<widgets::QFStarRateView> starView_;
};

}  // namespace profile

/*
 * Builds and fills the list row for one want order. didCreate makes the picture, the title, five
 * small labels and the mark button once. setHotSee copies an order's texts into them and rebuilds
 * one chip per tag, and layoutSubviews places everything at fixed offsets from the title's frame.
 * The small labels are sized from their own text at layout time, so setHotSee ends by asking for a
 * layout. Taps on the button reach reservationAction, which only forwards them to the
 * reservationBlock the list last set.
 */
#include "browse/HotWantSeeCell.h"

#include <atomic>
#include <cmath>

#include "foundation/Format.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/TableView.h"

namespace browse {

namespace {

// Shared by all rows: setHotSee adds one per chip and chipsMade reads it. Nothing here resets it.
// A relaxed add is enough because only the total is read.
std::atomic<long> chipsMadeCount{0};

// Makes one of the five small labels with the kTextSize system font and an accessibility id. The
// color is set only when one is given, so nullopt leaves the label's default color.
std::shared_ptr<ui::Label> smallLabel(const char* id, std::optional<ui::Color> color) {
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(HotWantSeeCell::kTextSize));
    if (color) label->setTextColor(*color);
    label->setAccessibilityIdentifier(id);
    return label;
}

// The label's text size, with negatives clamped to zero and then rounded up to whole points. For
// example, 52.3 x 11.9 becomes 53 x 12, so the frame is never narrower than the text.
ui::Size textSize(const ui::Label& label) {
    const ui::Size s = label.intrinsicContentSize();
    return {std::ceil(std::max(0.0, s.width)), std::ceil(std::max(0.0, s.height))};
}

}  // namespace

std::shared_ptr<HotWantSeeCell> HotWantSeeCell::cellWithTableView(ui::TableView& table) {
    // The cast gives null when the queue is empty or returns another cell type, and then a fresh
    // row is made. The selection style is set on both paths.
    auto cell = std::dynamic_pointer_cast<HotWantSeeCell>(table.dequeueReusableCell(kReuseIdentifier));
    if (!cell) cell = make();
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

HotWantSeeCell::HotWantSeeCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

long HotWantSeeCell::chipsMade() { return chipsMadeCount.load(); }

// The base class runs first so that contentView exists, since every subview here is added to it.
void HotWantSeeCell::didCreate() {
    ui::TableViewCell::didCreate();
    const auto& content = contentView();
    const ui::Color dark = shell::ColorHex::hexStringToColor(kTextColor);

    iconImageView_ = ui::ImageView::make();
    iconImageView_->setContentMode(ui::View::ContentMode::ScaleAspectFill);
    // Aspect-fill overflows the frame in one dimension; masking cuts the picture to its frame.
    iconImageView_->layer()->setMasksToBounds(true);
    iconImageView_->setAccessibilityIdentifier("iconImageView");
    content->addSubview(iconImageView_);

    titleLabel_ = widgets::RLKLabel::labelWithAlignmentType(widgets::RLKLabel::TopLeft);
    titleLabel_->setFont(ui::Font::systemFont(kTitleSize));
    // At most two lines, because the title frame is a fixed 35 pt and the first chip row starts 35
    // pt below the title's top.
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setAccessibilityIdentifier("titleLabel");
    content->addSubview(titleLabel_);

    quenvoxAmtLabel_ = smallLabel("quenvoxAmtLabel", dark);
    ticketAmtLabel_ = smallLabel("ticketAmtLabel", dark);
    ticketIncomeLabel_ = smallLabel("ticketIncomeLabel", ui::Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
    timeLabel_ = smallLabel("timeLabel", std::nullopt);
    orderedLabel_ = smallLabel("orderedLabel", std::nullopt);
    orderedLabel_->setTextAlignment(ui::TextAlignment::Right);
    for (const auto& label : {quenvoxAmtLabel_, ticketAmtLabel_, ticketIncomeLabel_, timeLabel_, orderedLabel_}) {
        content->addSubview(label);
    }

    collectButton_ = ui::Button::make(ui::Button::Type::Custom);
    collectButton_->setBackgroundImage(ui::Image::named(kUnmarkedImage));
    collectButton_->setAccessibilityIdentifier("collectButton");
    // The action goes to this cell, so a reused row keeps its wiring and only reservationBlock
    // changes with each order.
    collectButton_->addTarget(sharedSelf<HotWantSeeCell>(), &HotWantSeeCell::reservationAction,
                              ui::ControlEvent::TouchUpInside);
    content->addSubview(collectButton_);
}

void HotWantSeeCell::setHotSee(const tasks::TaskInfo& order) {
    // The optional text fields of a missing order show as empty text.
    hotSee_ = order;
    titleLabel_->setText(order.taskTitle.value_or(""));
    shell::ImageViewAvatar::setHeaderNoCircle(iconImageView_, order.savatar.value_or(""));
    timeLabel_->setText(order.taskBeginDate.value_or(""));
    // Server texts are arguments, never the format.
    orderedLabel_->setText(foundation::Format::format("%zd人预约", order.reservationCount));
    quenvoxAmtLabel_->setText(foundation::Format::format("悬赏:%@", order.quenvoxAmt.value_or("")));
    ticketAmtLabel_->setText(foundation::Format::format("门票:%@", order.ticketAmt.value_or("")));
    ticketIncomeLabel_->setText(foundation::Format::format("预计门票收益:%@", order.expectTicketIncome.value_or("")));
    // Set on every call, so a reused row never keeps the previous order's marked image.
    collectButton_->setBackgroundImage(ui::Image::named(order.reservationed ? kMarkedImage : kUnmarkedImage));

    // Old chips leave the view tree before the vector drops them. Otherwise a reused row would
    // keep the earlier order's chips under the new ones.
    for (const auto& chip : chips_) chip->removeFromSuperview();
    chips_.clear();
    for (std::size_t i = 0; i < order.tags.size(); ++i) {
        auto chip = widgets::TagLabel::make();
        chip->setText(order.tags[i].tagName.value_or(""));
        chip->setFont(ui::Font::systemFont(kChipSize));
        chip->setTextAlignment(ui::TextAlignment::Center);
        // Chip i gets view tag 1000 + i, so the first three tags are 1000, 1001 and 1002.
        chip->setTag(kChipTagBase + static_cast<long>(i));
        contentView()->addSubview(chip);
        chips_.push_back(std::move(chip));
        chipsMadeCount.fetch_add(1, std::memory_order_relaxed);
    }
    setNeedsLayout();
}

void HotWantSeeCell::reservationAction() {
    if (!reservationBlock) return;
    // A copy: the block may reload this row (and so replace the block) while it runs.
    const auto block = reservationBlock;
    block();
}

void HotWantSeeCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    setUpAllSubViewLayout();
}

void HotWantSeeCell::setUpAllSubViewLayout() {
    const ui::Rect content = contentView()->bounds();
    const double width = content.width();
    const double height = content.height();

    // The picture fills the left column, inset 15 pt at the top and bottom. A 125-pt row gives a
    // 120 x 95 picture at y 15. The height is clamped to zero below 30 pt.
    iconImageView_->setFrame({0, kPictureInset, kPictureWidth, std::max(0.0, height - 2 * kPictureInset)});
    // The title starts at x 130, 3 pt above the picture's top (y 12), and ends 10 pt from the
    // right edge. On a 375-pt width it is 235 pt wide.
    const ui::Rect title{kTextLeft, kPictureInset - 3, std::max(0.0, width - kTextLeft - kTitleRightInset),
                         kTitleHeight};
    titleLabel_->setFrame(title);

    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const long index = static_cast<long>(i);
        // Indices 0 to 3 fill the first chip row, and later indices use column index - 4 on the
        // second row. Chip 5 lands at x 130 + 55 = 185, y 12 + 60 = 72.
        const bool firstRow = index < kChipsPerRow;
        const long column = firstRow ? index : index - kChipsPerRow;
        chips_[i]->setFrame({title.minX() + kChipStep * static_cast<double>(column),
                             title.minY() + (firstRow ? kFirstChipRowBelowTitleTop : kSecondChipRowBelowTitleTop),
                             kChipWidth, kChipHeight});
    }

    const ui::Size reward = textSize(*quenvoxAmtLabel_);
    // The reward line starts at y 12 + 35 + 30 = 77, and the ticket price follows directly to its
    // right.
    quenvoxAmtLabel_->setFrame({title.minX(), title.maxY() + kRewardBelowTitle, reward.width, reward.height});
    const ui::Size ticket = textSize(*ticketAmtLabel_);
    ticketAmtLabel_->setFrame({quenvoxAmtLabel_->frame().maxX(), quenvoxAmtLabel_->frame().minY(), ticket.width,
                               ticket.height});
    const ui::Size income = textSize(*ticketIncomeLabel_);
    // The income line and then the time line stack under the ticket line with no gap, each at the
    // title's left.
    ticketIncomeLabel_->setFrame({title.minX(), ticketAmtLabel_->frame().maxY(), income.width, income.height});
    const ui::Size time = textSize(*timeLabel_);
    timeLabel_->setFrame({title.minX(), ticketIncomeLabel_->frame().maxY(), time.width, time.height});
    const ui::Size count = textSize(*orderedLabel_);
    // The count sits 15 pt from the right edge, and its bottom lines up with the time label's
    // bottom.
    orderedLabel_->setFrame({width - kCountRightInset - count.width, timeLabel_->frame().maxY() - count.height,
                             count.width, count.height});
    // The button is a 15-pt square whose right edge meets the count's right edge, with its top on
    // the reward line.
    collectButton_->setFrame({orderedLabel_->frame().maxX() - kButtonSide, quenvoxAmtLabel_->frame().minY(),
                              kButtonSide, kButtonSide});
}

}  // namespace browse

/*
 * Builds and fills one row of a viewer's order list. registerLayout stores a builder under
 * "ViewerCell" that creates the cell, places six labels in its content view and binds each to an
 * outlet name. configModel writes an order's texts into those outlets, skipping any outlet the
 * cell lacks. configButtons swaps in a fresh ViewerCellBottomView placed under the time label, so
 * every call rebuilds the bar from the given titles.
 */
#include "tasks/ViewerCell.h"

#include <utility>

#include "foundation/Format.h"
#include "tasks/TaskLayout.h"
#include "tasks/TaskVocabulary.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"

namespace tasks {

namespace {

using ui::LayoutConstraintMaker;

constexpr double kMargin = 15;
constexpr double kLineHeight = 18;
constexpr double kTopRow = 10;
constexpr double kStatusWidth = 120;

}  // namespace

ViewerCell::ViewerCell(Style style, std::string reuseIdentifier) : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void ViewerCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<ViewerCell>());
        // The cell gets the default width and the 140-point row height before its labels are
        // placed, because the labels' positions assume that height.
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        auto content = cell->contentView();
        // The channel and the state on the first line, then the amounts, the wanted host and
        // the time, each on a line of its own; the button bar follows the time line.
        auto channel = TaskLayout::label({kMargin, kTopRow, 160, kLineHeight + 2}, 15, "282828");
        // The x of 0 here is a placeholder; the constraints below move this label to the right
        // edge.
        auto status = TaskLayout::label({0, kTopRow, kStatusWidth, kLineHeight + 2}, 13, "EA4335");
        status->setTextAlignment(ui::TextAlignment::Right);
        // The lines end high enough that the bar below the time line holds its 25-pt buttons
        // with room to spare above the row's bottom edge.
        auto ticket = TaskLayout::label({kMargin, 34, 130, kLineHeight}, 13, "454547");
        auto reward = TaskLayout::label({kMargin + 140, 34, 130, kLineHeight}, 13, "454547");
        auto specifi = TaskLayout::label({kMargin, 52, 260, kLineHeight}, 13, "454547");
        // The time line spans y 70 to 88. The bar therefore starts at 88 + 18 = 106 and is 140 -
        // 106 = 34 points high, which fits a centred 25-point button.
        auto time = TaskLayout::label({kMargin, 70, 260, kLineHeight}, 12, "9C9C9C");
        b.outletSubviews(cell, *content,
                         {{"liveTypeLabel", channel},
                          {"sourceLabel", status},
                          {"ticketLabel", ticket},
                          {"rewardLabel", reward},
                          {"specifiLabel", specifi},
                          {"timeLabel", time}});
        // These constraints pin the state label 15 points in from the right, 10 down, 120 wide and
        // 20 high. It follows the cell's width, unlike the labels placed by frame alone.
        LayoutConstraintMaker::make(status, [](LayoutConstraintMaker& make) {
            make.right().equalTo(-kMargin);
            make.top().equalTo(kTopRow);
            make.width().equalTo(kStatusWidth);
            make.height().equalTo(kLineHeight + 2);
        });
    });
}

void ViewerCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void ViewerCell::awakeFromNib() {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(ui::Color::white());
}

void ViewerCell::configModel(const VRoomTaskOutroom& order) {
    using foundation::Format;
    // The server's texts are arguments, never the format.
    if (auto label = ticketLabel()) label->setText(Format::format(kTicketFormat, order.ticketAmt.value_or("")));
    if (auto label = rewardLabel()) label->setText(Format::format(kRewardFormat, order.rewardAmt.value_or("")));
    // "不限" stands in only when pname is absent; an empty pname shows just "指定主播：".
    if (auto label = specifiLabel()) label->setText(Format::format(kSpecifiFormat, order.pname.value_or(kAnyHost)));
    if (auto label = timeLabel()) label->setText(Format::format(kTimeFormat, order.sDate.value_or("")));
    if (auto label = sourceLabel()) label->setText(viewerOrderStatusText(order.oStatus));
    if (auto label = liveTypeLabel()) label->setText(order.channelName.value_or(""));
}

void ViewerCell::configButtons(const std::vector<std::string>& titles, ViewerCellBottomView::Click click) {
    // The old bar is removed first, so reconfiguring a reused cell never stacks two bars.
    if (bottomView_) bottomView_->removeFromSuperview();
    auto time = timeLabel();
    // Without a time label the bar starts 18 points from the cell's top.
    const double y = (time ? time->frame().maxY() : 0) + kBarGap;
    bottomView_ = ViewerCellBottomView::viewerCellBottomViewWithTitle(
        titles, std::move(click), {0, y, ui::Screen::main().size().width, kHeight - y});
    addSubview(bottomView_);
}

}  // namespace tasks

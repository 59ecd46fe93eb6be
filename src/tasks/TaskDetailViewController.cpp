/*
 * Shows one task order in a fixed nine-row table with a grab button under it. The row titles come
 * from kRowTitles. Their values are derived from taskInfo_ on first use. The table is sized to
 * hold every row and does not scroll, and the button is placed just below it. A tap on the button
 * goes through the login gate, then the own-order check, then the GrabTaskFlow that didCreate
 * makes for this screen.
 */
#include "tasks/TaskDetailViewController.h"

#include <utility>

#include "api/QVAPPSingleton.h"
#include "foundation/Format.h"
#include "tasks/EditTaskCell.h"
#include "tasks/GrabTaskFlow.h"
#include "tasks/TaskVocabulary.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace tasks {

namespace {

// The row titles, in order.
constexpr const char* kRowTitles[TaskDetailViewController::kRowCount] = {
    "奖励", "门票", "悬赏主题", "详细内容", "标签", "性别", "点播时间", "所属频道", "发布人"};

// A missing amount formats the empty text, so "20" reads "20Q码" and none reads "Q码".
std::string amount(const std::optional<std::string>& value) {
    // The server's text is an argument, never the format.
    return foundation::Format::format(TaskDetailViewController::kAmountFormat, value.value_or(""));
}

}  // namespace

std::shared_ptr<TaskDetailViewController> TaskDetailViewController::initWithTaskInfo(const TaskInfo& taskInfo) {
    return foundation::Object::create<TaskDetailViewController>(taskInfo);
}

TaskDetailViewController::TaskDetailViewController(TaskInfo taskInfo) : taskInfo_(std::move(taskInfo)) {}

TaskDetailViewController::~TaskDetailViewController() = default;

void TaskDetailViewController::didCreate() {
    shell::BaseViewController::didCreate();
    // alertController and grabUnlessOwn both reach through grabFlow_, so they rely on didCreate
    // having run.
    grabFlow_ = GrabTaskFlow::make(sharedSelf<shell::BaseViewController>());
}

const std::shared_ptr<ui::AlertPresenter>& TaskDetailViewController::alertController() const {
    return grabFlow_->alertController();
}

const std::vector<std::vector<std::string>>& TaskDetailViewController::leftDatas() {
    if (!leftDatas_) {
        leftDatas_.emplace();
        // Each title becomes a one-element list, matching the list shape the cell takes for
        // values.
        for (const char* title : kRowTitles) leftDatas_->push_back({title});
    }
    return *leftDatas_;
}

const std::vector<std::vector<std::string>>& TaskDetailViewController::rightDatas() {
    if (!rightDatas_) {
        const TaskInfo& t = taskInfo_;
        // The entries must follow kRowTitles' order: index 4 is kTagsRow and index 8 is
        // kPublisherRow. The tags entry is empty because the cell gets the tags through
        // setRightTags, and the publisher entry carries three values.
        rightDatas_ = std::vector<std::vector<std::string>>{
            {amount(t.quenvoxAmt)},
            {amount(t.ticketAmt)},
            {t.taskTitle.value_or("")},
            {t.taskContent.value_or("")},
            {},  // the tags row shows the order's tags
            {taskGenderText(t.gender)},
            {t.taskBeginDate.value_or("")},
            {t.channelName.value_or("")},
            {t.sname.value_or(""), t.savatar.value_or(""), taskLocationText(t.location)},
        };
    }
    return *rightDatas_;
}

int TaskDetailViewController::cellTypeOfRow(long row) {
    if (row == kTagsRow) return EditTaskCell::kTagsType;
    if (row == kPublisherRow) return EditTaskCell::kPublisherType;
    return EditTaskCell::kValueType;
}

// --- views ----------------------------------------------------------------------------------------

void TaskDetailViewController::initUIView() {
    shell::BaseViewController::initUIView();
    setTitle(kTitle);
    const double width = ui::Screen::main().size().width;
    // The height is 44 × 8 + 63 = 415, exactly the sum of the row heights, so the non-scrolling
    // table shows every row.
    const double rowsHeight = kRowHeight * static_cast<double>(kRowCount - 1) + kPublisherRowHeight;

    tableView_ = ui::TableView::make({0, 0, width, rowsHeight}, ui::TableView::Style::Plain);
    tableView_->setAccessibilityIdentifier("taskDetailList");
    tableView_->setTableFooterView(ui::View::make());
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setScrollEnabled(false);
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    tableView_->setDataSource(weakSelf<TaskDetailViewController>());
    tableView_->setTableDelegate(weakSelf<TaskDetailViewController>());
    view()->addSubview(tableView_);

    // The button sits 30 points under the rows at y = 445. On a 375-point screen it is 375 - 30 =
    // 345 wide.
    rushLiveButton_ = ui::Button::make(ui::Button::Type::Custom, {kButtonInset, rowsHeight + kButtonTop,
                                                                 width - 2 * kButtonInset, kButtonHeight});
    rushLiveButton_->setBackgroundColor(themeColor());
    rushLiveButton_->layer()->setCornerRadius(kButtonCornerRadius);
    rushLiveButton_->layer()->setBorderWidth(0);
    rushLiveButton_->setTitle(std::string(kGrabTitle));
    rushLiveButton_->setTitleColor(ui::Color::white());
    rushLiveButton_->setAccessibilityIdentifier("rushLiveButton");
    rushLiveButton_->addTarget(sharedSelf<TaskDetailViewController>(), &TaskDetailViewController::rushLive,
                               ui::ControlEvent::TouchUpInside);
    view()->addSubview(rushLiveButton_);
}

// --- grab -----------------------------------------------------------------------------------------

void TaskDetailViewController::rushLive() {
    // The own-order check and the grab run only as the login gate's continuation, bound weakly to
    // this screen.
    showLoginViewController(weakly(&TaskDetailViewController::grabUnlessOwn));
}

void TaskDetailViewController::grabUnlessOwn() {
    const auto& me = shell::QVAPPSingleton::instance().currentLoginUserId();
    // The `me &&` test keeps a signed-out user, who has no id, from ever matching an order as
    // their own.
    if (me && taskInfo_.sendUserId == me) {
        showToast(kOwnOrderText);
        return;
    }
    grabFlow_->grab(taskInfo_);
}

// --- table ----------------------------------------------------------------------------------------

long TaskDetailViewController::numberOfRowsInSection(ui::TableView&, long /*section*/) {
    // The count always equals the nine titles in leftDatas.
    return static_cast<long>(leftDatas().size());
}

std::shared_ptr<ui::TableViewCell> TaskDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    const auto row = static_cast<std::size_t>(path.row);
    auto cell = EditTaskCell::cellWithTableView(
        table, foundation::Format::format(kCellIdFormat, path.section, path.row));
    cell->setLeftDatas(leftDatas()[row]);
    cell->setRightDatas(rightDatas()[row]);
    // Only the tags row gets chips, since its entry in rightDatas is empty.
    if (path.row == kTagsRow) cell->setRightTags(taskInfo_.tags);
    cell->setCellType(cellTypeOfRow(path.row));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

std::optional<double> TaskDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // These heights must stay in step with rowsHeight in initUIView, or rows get cut off in the
    // non-scrolling table.
    return path.row == kPublisherRow ? kPublisherRowHeight : kRowHeight;
}

void TaskDetailViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Zero insets and margins on each cell, as on the table, let separators run the full width.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

}  // namespace tasks

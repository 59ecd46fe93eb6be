/*
 * Runs the host's in-room task list pop-up: a tab bar above a paged scroll view holding one table
 * per page (accepted, waiting, hall), each page with its own paged list. Refresh and load-more ask
 * getTaskList for the hall, using a fresh model in its first state, or hosterList for the host
 * lists, by list type and room id. Only replies and failures the page's list accepts for its
 * ticket reload the table or toast. Rows are filled from the page's list; taps on waiting and hall
 * rows go to the room's operation with the order's id.
 */
#include "tasks/TaskListAlertView.h"

#include <utility>

#include "api/WebClient.h"
#include "models/tasks/TaskHallListRequestModel.h"
#include "tasks/TaskListAlertCell.h"
#include "tasks/TaskListAlertTopView.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/ToastView.h"

namespace tasks {

namespace {

// A side of zero or less counts as no usable frame, and the view falls back to screen width by
// kDefaultHeight.
ui::Rect sized(const ui::Rect& frame) {
    if (frame.width() > 0 && frame.height() > 0) return frame;
    return {0, 0, ui::Screen::main().size().width, TaskListAlertView::kDefaultHeight};
}

}  // namespace

// Every page starts again at page 2 after a refresh and advances one page per load-more; only the
// hall reads the reply's hasNextPage.
widgets::PagedList::Policy TaskListAlertView::pagingPolicy(int page) {
    // The hosts' lists carry no hasNextPage: a reply holding rows says there may be more.
    return {.pageAfterRefresh = 2,
            .advance = widgets::PagedList::Advance::Always,
            .moreBy = page == kHallPage ? widgets::PagedList::MoreBy::HasNextPage
                                        : widgets::PagedList::MoreBy::NonEmptyReply,
            .atEnd = widgets::PagedList::AtEnd::Hide,
            .onFailure = widgets::PagedList::OnFailure::KeepFooter};
}

TaskListAlertView::TaskListAlertView(const ui::Rect& frame)
    : live::RoomTaskListPopup(sized(frame)) {}

TaskListAlertView::~TaskListAlertView() = default;

// Maps a hall order onto the row model the cell shows: quenvoxAmt becomes the reward and
// taskContent the content. Every other field stays default, including the id.
HroomTaskOutroom TaskListAlertView::displayCopy(const TaskInfo& order) {
    HroomTaskOutroom copy;
    copy.sname = order.sname;
    copy.savatar = order.savatar;
    copy.channelName = order.channelName;
    copy.rewardAmt = order.quenvoxAmt;
    copy.content = order.taskContent;
    return copy;
}

void TaskListAlertView::didCreate() {
    live::RoomTaskListPopup::didCreate();
    setBackgroundColor(ui::Color::white());
    layer()->setCornerRadius(kCornerRadius);
    layer()->setMasksToBounds(true);
    setAccessibilityIdentifier("taskListAlert");

    const double width = bounds().width();
    topView_ = TaskListAlertTopView::load();
    // Without a tab bar the pages are still built, but nothing turns them.
    if (topView_) {
        topView_->setFrame({0, 0, width, TaskListAlertTopView::kHeight});
        // Weak capture: the bar is a subview held by this view, so a strong capture would keep
        // both alive.
        topView_->buttonClickBlock = [weak = weakSelf<TaskListAlertView>()](long index) {
            if (auto self = weak.lock()) self->showPage(index);
        };
        addSubview(topView_);
    }

    const double top = TaskListAlertTopView::kHeight;
    const double screenWidth = ui::Screen::main().size().width;
    bottomScrollView_ = ui::ScrollView::make({0, top, width, bounds().height() - top});
    // Three screen-wide pages side by side, so a 375-point screen gives content 1125 points wide.
    bottomScrollView_->setContentSize(
        {screenWidth * kPageCount, bottomScrollView_->bounds().height()});
    bottomScrollView_->setPagingEnabled(true);
    bottomScrollView_->setShowsHorizontalScrollIndicator(false);
    bottomScrollView_->setShowsVerticalScrollIndicator(false);
    // Only the tabs turn the pages.
    bottomScrollView_->setScrollEnabled(false);
    bottomScrollView_->setAccessibilityIdentifier("bottomScrollView");
    addSubview(bottomScrollView_);

    const ui::Rect pageBounds = bottomScrollView_->bounds();
    for (int i = 0; i < kPageCount; ++i) {
        auto table = ui::TableView::make(
            {pageBounds.width() * i, 0, pageBounds.width(), pageBounds.height()},
            ui::TableView::Style::Plain);
        table->setTableHeaderView(ui::View::make());
        table->setTableFooterView(ui::View::make());
        // All three tables share this view as data source and delegate; pageOf tells them apart.
        table->setDataSource(weakSelf<TaskListAlertView>());
        table->setTableDelegate(weakSelf<TaskListAlertView>());
        table->setTag(kFirstTableTag + i);
        table->setAccessibilityIdentifier("taskListTable" + std::to_string(i));
        table->registerLayout(TaskListAlertCell::kLayoutName, TaskListAlertCell::reuseId());
        bottomScrollView_->addSubview(table);

        auto weak = weakSelf<TaskListAlertView>();
        // Each control captures its page index, so refresh and load-more reach that page's list.
        auto header = ui::RefreshControl::installHeader(table, className(), [weak, i] {
            if (auto self = weak.lock()) self->loadNewDatas(i);
        });
        header->stateLabel()->setFont(
            ui::Font::systemFont(ui::RefreshControl::kLabelFontSize));
        header->lastUpdatedTimeLabel()->setFont(
            ui::Font::systemFont(ui::RefreshControl::kLabelFontSize));
        auto footer = ui::RefreshControl::installAutoFooter(table, [weak, i] {
            if (auto self = weak.lock()) self->loadMoreDatas(i);
        });
        // Starts hidden; after that the paged list controls its visibility from the replies.
        footer->setHidden(true);
        table->setTableFooterView(ui::View::make(ui::Rect{}));
        // The hall list holds TaskInfo rows and the host lists HroomTaskOutroom rows, so the
        // controls go to separate list objects.
        if (i == kHallPage) {
            hall_.setControls(std::move(header), std::move(footer));
        } else {
            hostList(i).setControls(std::move(header), std::move(footer));
        }
        tables_[static_cast<std::size_t>(i)] = std::move(table);
    }
}

// Out-of-range indexes are ignored. Otherwise the animated offset is the index times the screen
// width, so index 2 on a 375-point screen scrolls to x 750.
void TaskListAlertView::showPage(long index) {
    if (index < 0 || index >= kPageCount) return;
    bottomScrollView_->setContentOffset(
        {ui::Screen::main().size().width * static_cast<double>(index), 0}, true);
}

// Matches the table by pointer among the three; any other table gives -1, which the data source
// treats as empty.
int TaskListAlertView::pageOf(const ui::TableView& table) const {
    for (int i = 0; i < kPageCount; ++i) {
        if (tables_[static_cast<std::size_t>(i)].get() == &table) return i;
    }
    return -1;
}

// --- loading
// --------------------------------------------------------------------------------------

void TaskListAlertView::loadNewDatas(int page) {
    // A refresh always gets a ticket and always sends.
    if (page < 0 || page >= kPageCount) return;
    request(page, page == kHallPage ? hall_.refresh() : hostList(page).refresh());
}

void TaskListAlertView::loadMoreDatas(int page) {
    if (page < 0 || page >= kPageCount) return;
    // When loadMore hands out no ticket, nothing is sent.
    if (const auto ticket = page == kHallPage ? hall_.loadMore() : hostList(page).loadMore()) request(page, *ticket);
}

void TaskListAlertView::request(int page, const widgets::PagedList::Ticket& ticket) {
    auto& client = api::WebClient::sharedClient();
    if (page == kHallPage) {
        // A new local model each time, in its first state, so the pop-up's hall carries no filter
        // from other screens.
        TaskHallListRequestModel model;
        model.pnew = TaskHallListRequestModel::kFirstState;
        client.getTaskList(model, ticket.page, weakly(&TaskListAlertView::hallArrived, ticket),
                           weakly(&TaskListAlertView::failed, page, ticket));
        return;
    }
    // Without live info the request goes out with no room id.
    const std::optional<std::string> roomId = liveInfo_ ? liveInfo_->roomId : std::nullopt;
    // Page 0 asks for kAcceptedType, page 1 for kWaitingType.
    client.hosterList(ticket.page, std::string(page == kAcceptedPage ? kAcceptedType : kWaitingType), roomId,
                      weakly(&TaskListAlertView::hostsArrived, page, ticket),
                      weakly(&TaskListAlertView::failed, page, ticket));
}

void TaskListAlertView::hallArrived(const widgets::PagedList::Ticket& ticket, const api::Task&,
                                    const std::vector<TaskInfo>& orders, bool hasNextPage) {
    // Reloads only when the list accepts this ticket's reply.
    if (hall_.arrived(ticket, orders, hasNextPage)) tables_[kHallPage]->reloadData();
}

void TaskListAlertView::hostsArrived(int page, const widgets::PagedList::Ticket& ticket,
                                     const std::vector<HroomTaskOutroom>& orders) {
    // No hasNextPage in these replies: the policy reads more from a reply with rows.
    if (hostList(page).arrived(ticket, orders, !orders.empty())) {
        tables_[static_cast<std::size_t>(page)]->reloadData();
    }
}

void TaskListAlertView::failed(int page, const widgets::PagedList::Ticket& ticket,
                               const std::optional<std::string>& msg) {
    const bool current = page == kHallPage ? hall_.failed(ticket) : hostList(page).failed(ticket);
    // Toasts only for the current ticket and a non-empty message; stale failures stay silent.
    if (current && msg && !msg->empty())
        ui::ToastView::makeToast(sharedSelf<TaskListAlertView>(), *msg);
}

// --- rows
// -----------------------------------------------------------------------------------------

void TaskListAlertView::report(int operation, const std::optional<std::string>& taskId) const {
    if (!this->operation()) return;
    // A copy: the room may replace the operation while it runs.
    const auto op = this->operation();
    op(operation, taskId);
}

long TaskListAlertView::numberOfRowsInSection(ui::TableView& table, long) {
    switch (pageOf(table)) {
        case kAcceptedPage:
            return static_cast<long>(accepted_.rows().size());
        case kWaitingPage:
            return static_cast<long>(waiting_.rows().size());
        case kHallPage:
            return static_cast<long>(hall_.rows().size());
        default:
            return 0;
    }
}

std::shared_ptr<ui::TableViewCell> TaskListAlertView::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<TaskListAlertCell>(
        table.dequeueReusableCell(TaskListAlertCell::reuseId(), path));
    // A dequeued cell of another class comes back as null and is returned as it is.
    if (!cell) return cell;
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const auto row = static_cast<std::size_t>(path.row);
    auto weak = weakSelf<TaskListAlertView>();
    switch (pageOf(table)) {
        case kAcceptedPage:
            // The row guards leave the cell unfilled when the row lies past the end of the page's
            // list.
            if (row >= accepted_.rows().size()) break;
            cell->setTaskInfo(accepted_.rows()[row]);
            cell->setCellType(TaskListAlertCell::kAcceptedType);
            // Accepted rows clear the action, so a reused cell cannot report taps for an earlier
            // row.
            cell->setCellAction(nullptr);
            break;
        case kWaitingPage:
            if (row >= waiting_.rows().size()) break;
            cell->setTaskInfo(waiting_.rows()[row]);
            cell->setCellType(TaskListAlertCell::kWaitingType);
            // The tapped button (1 accept, 2 refuse) becomes the reported operation, together with
            // the order's taskId captured when the row was filled.
            cell->setCellAction([weak, taskId = waiting_.rows()[row].taskId](int, int button) {
                if (auto self = weak.lock()) self->report(button, taskId);
            });
            break;
        case kHallPage:
            if (row >= hall_.rows().size()) break;
            cell->setTaskInfo(displayCopy(hall_.rows()[row]));
            cell->setCellType(TaskListAlertCell::kHallType);
            // The want order's own id: the display copy carries none.
            cell->setCellAction([weak, taskId = hall_.rows()[row].taskId](int, int) {
                // Every hall tap reports kAccept, whichever button was pressed.
                if (auto self = weak.lock()) self->report(kAccept, taskId);
            });
            break;
        default:
            break;
    }
    return cell;
}

std::optional<double> TaskListAlertView::heightForRowAtIndexPath(ui::TableView&,
                                                                 const ui::IndexPath&) {
    // A fixed 60 points on every page, matching the cell's layout height.
    return TaskListAlertCell::kRowHeight;
}

void TaskListAlertView::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                        const ui::IndexPath&) {
    // Zero insets and margins run the separators edge to edge.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void TaskListAlertView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Deselects at once without animation; rows act only through their buttons.
    table.deselectRow(path, false);
}

}  // namespace tasks

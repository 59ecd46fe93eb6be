/*
 * Runs the task hall screen: a table of want orders paged through orders_, under the banner header
 * whose strip can replace the request model. A refresh shows the waiting overlay and asks for a
 * page with the current model; each reply or failure carries its paging ticket, so orders_ can
 * judge whether it still matters. Row taps go to cellAction, which dispatches to share, the want
 * toggle or the grab flow; the last two first pass through showLoginViewController. grabFlow_ and
 * wantToggle_ are made in didCreate, and every accessor that reaches them expects that step to
 * have run.
 */
#include "tasks/TaskHallViewController.h"

#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "models/shell/ShareInfo.h"
#include "models/shell/ShareInfoRequestModel.h"
#include "shell/SharePanel.h"
#include "shell/ToolMethod.h"
#include "tasks/GrabTaskFlow.h"
#include "tasks/TaskHallCell.h"
#include "tasks/TaskHallHeaderView.h"
#include "tasks/TaskHallHeaderViewBottom.h"
#include "ui/AlertPresenter.h"
#include "ui/Color.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "widgets/WantToggle.h"

namespace tasks {

// pageAfterRefresh 2 means the page that follows the refreshed first page.
widgets::PagedList::Policy TaskHallViewController::pagingPolicy() {
    // Every load-more moves on a page; the footer goes when no further page exists and stays
    // after a failure.
    return {.pageAfterRefresh = 2,
            .advance = widgets::PagedList::Advance::Always,
            .moreBy = widgets::PagedList::MoreBy::HasNextPage,
            .atEnd = widgets::PagedList::AtEnd::Hide,
            .onFailure = widgets::PagedList::OnFailure::KeepFooter};
}

TaskHallViewController::TaskHallViewController() = default;
TaskHallViewController::~TaskHallViewController() = default;

void TaskHallViewController::didCreate() {
    shell::BaseViewController::didCreate();
    // Both helpers exist only from here on; markingTasks, alertController, reservation and grab
    // dereference them.
    grabFlow_ = GrabTaskFlow::make(sharedSelf<shell::BaseViewController>());
    wantToggle_ = WantToggle::make();
}

const std::set<std::string>& TaskHallViewController::markingTasks() const {
    return wantToggle_->running();
}

const std::shared_ptr<ui::AlertPresenter>& TaskHallViewController::alertController() const {
    return grabFlow_->alertController();
}

// The hall's own default sets pnew to kFirstState, while the strip's model sets pfma instead; once
// the strip has reported, its model replaces this one and its flags are the ones sent.
const std::shared_ptr<TaskHallListRequestModel>& TaskHallViewController::model() {
    if (!model_) {
        model_ = std::make_shared<TaskHallListRequestModel>();
        model_->pnew = TaskHallListRequestModel::kFirstState;
    }
    return model_;
}

// --- views
// ----------------------------------------------------------------------------------------

void TaskHallViewController::initUIView() {
    shell::BaseViewController::initUIView();
    setTitle(kTitle);
    view()->setBackgroundColor(themeColor());

    tableView_ = ui::TableView::make(view()->bounds(), ui::TableView::Style::Plain);
    tableView_->setAccessibilityIdentifier("taskHallList");
    tableView_->setBackgroundColor(ui::Color::white());
    tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView_->setTableFooterView(ui::View::make());
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    tableView_->setDataSource(weakSelf<TaskHallViewController>());
    tableView_->setTableDelegate(weakSelf<TaskHallViewController>());
    view()->addSubview(tableView_);
    // The table is pinned to every edge of the view, so the initial bounds frame above is only a
    // starting size.
    ui::LayoutConstraintMaker::make(
        tableView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    const double width = ui::Screen::main().size().width;
    headerView_ = TaskHallHeaderView::load();
    if (headerView_) {
        // The header gets the hall's own height, and the grey line is drawn into it at
        // kHeaderLineY, across the full width.
        headerView_->setFrame({0, 0, width, kHeaderHeight});
        const double grey = kHeaderLineGrey;
        shell::ToolMethod::drawLineWithFrame({0, kHeaderLineY, width, 1}, headerView_,
                                             ui::Color::rgb(grey, grey, grey));
        if (const auto& strip = headerView_->bottom()) {
            // The closure is owned by the strip, which the controller's header holds, so it
            // captures the controller weakly and does nothing once the controller is gone.
            strip->taskHallHeaderClick =
                [weak = weakSelf<TaskHallViewController>()](
                    const std::shared_ptr<TaskHallListRequestModel>& headerModel) {
                    if (auto self = weak.lock()) self->headerClicked(headerModel);
                };
        }
        tableView_->setTableHeaderView(headerView_);
    }

    // Registering the layout under the reuse id lets cellWithTableView dequeue rows from this
    // table.
    tableView_->registerLayout(TaskHallCell::kLayoutName, TaskHallCell::kReuseIdentifier);
    orders_.install(*this, tableView_, &TaskHallViewController::loadNewDatas, &TaskHallViewController::loadMoreData);
    // The first load starts through the refresh header installed on the line above, and not by a
    // direct call.
    orders_.header()->beginRefreshing();
}

// --- loading
// --------------------------------------------------------------------------------------

void TaskHallViewController::headerClicked(
    const std::shared_ptr<TaskHallListRequestModel>& headerModel) {
    // A null model keeps the current one; either way the list reloads from the start.
    if (headerModel) model_ = headerModel;
    loadNewDatas();
}

void TaskHallViewController::loadNewDatas() {
    // Each refresh raises the overlay; the reply handlers lower it only once no refresh is still
    // running.
    showWaiting();
    requestPage(orders_.refresh());
}

void TaskHallViewController::loadMoreData() {
    // When loadMore returns no ticket, no request is sent.
    if (const auto ticket = orders_.loadMore()) requestPage(*ticket);
}

void TaskHallViewController::requestPage(const widgets::PagedList::Ticket& ticket) {
    // The ticket is bound into both callbacks so that orders_ can tell a reply for the current
    // request from one that has been overtaken.
    registerRequest(api::WebClient::sharedClient().getTaskList(*model(), ticket.page,
                                                               weakly(&TaskHallViewController::onPage, ticket),
                                                               weakly(&TaskHallViewController::onPageFailed, ticket)));
}

void TaskHallViewController::onPage(const widgets::PagedList::Ticket& ticket, const api::Task&,
                                    const std::vector<TaskInfo>& orders, bool hasNextPage) {
    // The table reloads only when orders_ reports that its rows changed.
    const bool changed = orders_.arrived(ticket, orders, hasNextPage);
    // The overlay belongs to the latest refresh: an earlier one's reply leaves it up.
    if (!orders_.paging().isRefreshing()) hideWaiting();
    if (changed) tableView_->reloadData();
}

void TaskHallViewController::onPageFailed(const widgets::PagedList::Ticket& ticket,
                                          const std::optional<std::string>& msg) {
    // Only a failure of the current request shows a message; a failure that has been overtaken is
    // dropped silently.
    const bool current = orders_.failed(ticket);
    if (!orders_.paging().isRefreshing()) hideWaiting();
    if (current) showFailure(msg);
}

// --- row actions
// ----------------------------------------------------------------------------------

void TaskHallViewController::cellAction(int action, const TaskInfo& order) {
    // Action codes come from TaskHallCell; an unknown code is logged and ignored.
    switch (action) {
        case TaskHallCell::kShare:
            share(order);
            break;
        case TaskHallCell::kWant:
            reservation(order);
            break;
        case TaskHallCell::kGrab:
            grab(order);
            break;
        default:
            QV_LOGF("task hall: unknown row action %d", action);
            break;
    }
}

void TaskHallViewController::share(const TaskInfo& order) {
    // The task id is captured by value (empty when the order has none), so the chosen target is
    // shared even after the row is reused.
    auto panel = shell::SharePanel::sharePanel(
        [weak = weakSelf<TaskHallViewController>(), taskId = order.taskId.value_or("")](
            const std::string& shareType, std::int64_t) {
            if (auto self = weak.lock()) self->shareTo(taskId, shareType);
        });
    // No panel means no share target is available, and the user gets kNoAppText instead.
    if (!panel) {
        showFailure(std::string(shell::SharePanel::kNoAppText));
        return;
    }
    ui::AlertPresenter::make(panel, ui::AlertPresenter::Style::ActionSheet, true)
        ->present(sharedSelf<TaskHallViewController>(), true);
}

void TaskHallViewController::shareTo(const std::string& taskId, const std::string& shareType) {
    shell::ShareInfoRequestModel request;
    request.taskId = taskId;
    // The share is asked as kTaskShareKind; the user id is filled in only when someone is logged
    // in.
    request.gcType = kTaskShareKind;
    const auto& session = shell::QVAPPSingleton::instance();
    if (session.hasLogin()) request.userid = session.currentLoginUserId();
    // The weak pointer is held as the base view controller so that postWithPicture can take it;
    // the failure path casts it back to reach showFailure.
    std::weak_ptr<ui::ViewController> weak = weakSelf<TaskHallViewController>();
    api::WebClient::sharedClient().getLiveShareInfo(
        request,
        [weak, shareType](const api::Task&, const std::optional<shell::ShareInfo>& content) {
            // A reply without content is logged and nothing is posted.
            if (!content) {
                QV_LOG("task share: the reply carried no content");
                return;
            }
            shell::SharePanel::postWithPicture(shareType, *content, weak);
        },
        [weak](const std::optional<std::string>& msg) {
            if (auto self = std::dynamic_pointer_cast<TaskHallViewController>(weak.lock()))
                self->showFailure(msg);
        });
}

void TaskHallViewController::reservation(const TaskInfo& order) {
    // Login comes first; the order is captured by value, so the toggle acts on the order as it was
    // tapped, even if the list reloads in between.
    showLoginViewController([weak = weakSelf<TaskHallViewController>(), order] {
        auto self = weak.lock();
        if (!self) return;
        self->wantToggle_->toggle(
            order,
            [weak](const std::string& taskId, bool isWant, std::int64_t count) {
                if (auto s = weak.lock()) s->onMarked(taskId, isWant, count);
            },
            [weak](const std::optional<std::string>& msg) {
                if (auto s = weak.lock()) s->showFailure(msg);
            });
    });
}

void TaskHallViewController::onMarked(const std::string& taskId, bool isWant,
                                      std::int64_t reservationCount) {
    // apply updates the rows whose task id matches and returns their paths; only those rows are
    // redrawn, without animation.
    const auto changed = WantToggle::apply(orders_.rows(), taskId, isWant, reservationCount);
    if (!changed.empty()) tableView_->reloadRows(changed, ui::TableView::RowAnimation::None);
}

void TaskHallViewController::grab(const TaskInfo& order) {
    showLoginViewController([weak = weakSelf<TaskHallViewController>(), order] {
        // The grab runs only after login and only while the controller still exists.
        if (auto self = weak.lock()) self->grabFlow_->grab(order);
    });
}

// --- table
// ----------------------------------------------------------------------------------------

long TaskHallViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(orders_.rows().size());
}

std::shared_ptr<ui::TableViewCell> TaskHallViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = TaskHallCell::cellWithTableView(table);
    // A row outside the current list comes back unconfigured rather than indexing past the end.
    if (!cell || path.row < 0 || path.row >= static_cast<long>(orders_.rows().size())) return cell;
    const TaskInfo& order = orders_.rows()[static_cast<std::size_t>(path.row)];
    cell->setTaskInfo(order);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // The closure is rebound on every configure and carries a copy of this row's order, so a
    // reused cell reports the order it now shows.
    cell->cellAction = [weak = weakSelf<TaskHallViewController>(), order](int action) {
        if (auto self = weak.lock()) self->cellAction(action, order);
    };
    return cell;
}

std::optional<double> TaskHallViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                      const ui::IndexPath&) {
    // Every row has the same fixed height, TaskHallCell::kRowHeight (158).
    return TaskHallCell::kRowHeight;
}

void TaskHallViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                             const ui::IndexPath&) {
    // Zero insets and margins on each cell, matching those set on the table.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void TaskHallViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                     const ui::IndexPath& path) {
    // Selection is cleared at once; tapping a row does nothing else, since its actions come from
    // its own controls.
    table.deselectRow(path, true);
}

}  // namespace tasks

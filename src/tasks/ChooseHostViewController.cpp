/*
 * Lists the current user's followed users who are live now, page by page, through hosts_. Each
 * request carries a ticket, and hosts_ decides whether a reply or failure still belongs to the
 * current load before the table is reloaded or a message is shown. The first load starts from the
 * header's refresh when the view is built. A cell's choose button calls selectHost, which takes
 * the options screen out of the stack, pops back to the form and posts the chosen host.
 */
#include "tasks/ChooseHostViewController.h"

#include <utility>

#include "api/OperationRules.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "models/shell/UserInfo.h"
#include "tasks/ChooseHostCell.h"
#include "tasks/ChooseHostOptionsController.h"
#include "tasks/SelectHostNotice.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"

namespace tasks {

namespace {

// Paging rules: the page after a refresh is 2, advancing uses the next page, more is offered while
// the reply has a next page, the footer is hidden at the end and kept after a failure.
widgets::PagedList::Policy chooserPaging() {
    widgets::PagedList::Policy policy;
    policy.pageAfterRefresh = 2;
    policy.advance = widgets::PagedList::Advance::WithNextPage;
    policy.moreBy = widgets::PagedList::MoreBy::HasNextPage;
    policy.atEnd = widgets::PagedList::AtEnd::Hide;
    policy.onFailure = widgets::PagedList::OnFailure::KeepFooter;
    return policy;
}

}  // namespace

ChooseHostViewController::ChooseHostViewController() : hosts_(chooserPaging()) {}

ChooseHostViewController::~ChooseHostViewController() = default;

// Built once per screen and then reused for every page; personId is absent when no user is logged
// in.
const profile::FollowListRequestModel& ChooseHostViewController::model() {
    if (!model_) {
        model_.emplace();
        model_->type = kFollowingType;
        model_->live = kLiveOnly;
        const auto& record = shell::QVAPPSingleton::instance().currentLoginUserInfo();
        model_->personId = record ? record->userId : std::nullopt;
    }
    return *model_;
}

void ChooseHostViewController::initUIView() {
    shell::BaseViewController::initUIView();
    // Registers the cell layout on first use, because the table below builds its cells from it.
    if (!ui::LayoutRegistry::shared().contains(ChooseHostCell::kLayoutName)) ChooseHostCell::registerLayout();
    navigationItem()->setTitle(std::string(kTitle));

    auto self = weakSelf<ChooseHostViewController>();
    tableView_ = ui::TableView::make(view()->bounds());
    tableView_->setAccessibilityIdentifier("chooseHostList");
    tableView_->setBackgroundColor(ui::Color::rgb(245 / 255.0, 245 / 255.0, 245 / 255.0));
    tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView_->setTableHeaderView(ui::View::make());
    tableView_->setTableFooterView(ui::View::make());
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    // Ties the reuse identifier to the layout, so dequeueing gives a ChooseHostCell.
    tableView_->registerLayout(ChooseHostCell::kLayoutName, ChooseHostCell::kReuseIdentifier);
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    // Connects the pull-down header to loadNewDatas and the footer to loadMoreDatas;
    // beginRefreshing then starts the first load.
    hosts_.install(*this, tableView_, &ChooseHostViewController::loadNewDatas, &ChooseHostViewController::loadMoreDatas);
    hosts_.header()->beginRefreshing();
}

// --- loading --------------------------------------------------------------------------------------

void ChooseHostViewController::loadNewDatas() { request(hosts_.refresh()); }

void ChooseHostViewController::loadMoreDatas() {
    // No request is sent when hosts_ returns no ticket for more rows.
    if (const auto ticket = hosts_.loadMore()) request(*ticket);
}

void ChooseHostViewController::request(const widgets::PagedList::Ticket& ticket) {
    // A refusal from the server and a failed request both go to onFailed with the same ticket, and
    // both handlers are bound through weakly.
    api::WebClient::sharedClient().getMyFullFocus(
        ticket.page, model(),
        api::OperationRules::refusalFails(weakly(&ChooseHostViewController::onPage, ticket),
                                          weakly(&ChooseHostViewController::onFailed, ticket)),
        weakly(&ChooseHostViewController::onFailed, ticket));
}

void ChooseHostViewController::onPage(const widgets::PagedList::Ticket& ticket, const api::Task&,
                                      const std::vector<profile::FocusUser>& users, bool hasNextPage) {
    // hosts_ takes the page for this ticket and reloads the table through the closure.
    hosts_.arrived(ticket, users, hasNextPage, [this] { tableView_->reloadData(); });
}

void ChooseHostViewController::onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // A message is shown only when hosts_ accepts the failure for this ticket.
    if (hosts_.failed(ticket)) showFailure(msg);
}

// --- pick -----------------------------------------------------------------------------------------

void ChooseHostViewController::selectHost(const std::string& name, const std::string& userId) {
    auto nav = navigationController();
    if (!nav) return;
    // Back to where the options screen was pushed from: it leaves the stack first, so the pop
    // lands on the form.
    auto stack = nav->viewControllers();
    // Example: a stack of form, options, list becomes form, list, so the pop below lands on the
    // form.
    for (auto it = stack.begin(); it != stack.end(); ++it) {
        // The first entry is skipped so that it - 1 is never read before the start of the stack.
        if (it->get() != this || it == stack.begin()) continue;
        if (std::dynamic_pointer_cast<ChooseHostOptionsController>(*(it - 1))) {
            stack.erase(it - 1);
            nav->setViewControllers(stack, false);
        }
        break;
    }
    nav->popViewController(true);
    // Posted after the pop, with the navigation controller passed to the notice.
    SelectHostNotice::post(name, userId, nav.get());
}

// --- table ----------------------------------------------------------------------------------------

long ChooseHostViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(hosts_.rows().size()); }

std::shared_ptr<ui::TableViewCell> ChooseHostViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ChooseHostCell>(table.dequeueReusableCell(ChooseHostCell::kReuseIdentifier, path));
    // Returns a plain cell if the dequeued cell is not a ChooseHostCell.
    if (!cell) return ui::TableViewCell::make();
    if (path.row >= 0 && path.row < static_cast<long>(hosts_.rows().size())) {
        cell->setFocusUser(hosts_.rows()[static_cast<std::size_t>(path.row)]);
    }
    // Set again on every reuse, so each cell's block calls this screen's selectHost.
    cell->selectAction = weakly(&ChooseHostViewController::selectHost);
    return cell;
}

std::optional<double> ChooseHostViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ChooseHostCell::kHeight;
}

void ChooseHostViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void ChooseHostViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Only deselects: picking a host happens through the cell's button, not a tap on the row.
    table.deselectRow(path, true);
}

}  // namespace tasks

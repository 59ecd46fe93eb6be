#include "tasks/ChooseHostViewController.h"

#include <utility>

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

ChooseHostViewController::ChooseHostViewController() : paging_(chooserPaging()) {}

ChooseHostViewController::~ChooseHostViewController() = default;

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
    tableView_->registerLayout(ChooseHostCell::kLayoutName, ChooseHostCell::kReuseIdentifier);
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    refreshHeader_ = addPullRefresh(tableView_, &ChooseHostViewController::loadNewDatas);
    refreshFooter_ = addUpload(tableView_, &ChooseHostViewController::loadMoreDatas);
    refreshHeader_->beginRefreshing();
}

// --- loading --------------------------------------------------------------------------------------

void ChooseHostViewController::loadNewDatas() { request(paging_.refresh()); }

void ChooseHostViewController::loadMoreDatas() {
    if (const auto ticket = paging_.loadMore(refreshFooter_.get())) request(*ticket);
}

void ChooseHostViewController::request(const widgets::PagedList::Ticket& ticket) {
    auto self = weakSelf<ChooseHostViewController>();
    api::WebClient::sharedClient().getMyFullFocus(
        ticket.page, model(),
        [self, ticket](const api::Task&, const std::vector<profile::FocusUser>& users, bool hasNextPage,
                       bool accepted, const std::optional<std::string>& msg) {
            auto screen = self.lock();
            if (!screen) return;
            if (accepted) {
                screen->onPage(ticket, users, hasNextPage);
            } else {
                screen->onFailed(ticket, msg);
            }
        },
        [self, ticket](const std::optional<std::string>& msg) {
            if (auto screen = self.lock()) screen->onFailed(ticket, msg);
        });
}

void ChooseHostViewController::onPage(const widgets::PagedList::Ticket& ticket,
                                      const std::vector<profile::FocusUser>& users, bool hasNextPage) {
    if (widgets::PagedList::merge(paging_.arrived(ticket, users.size(), hasNextPage).rows, datas_, users)) {
        tableView_->reloadData();
    }
    paging_.applyTo(refreshHeader_.get(), refreshFooter_.get());
}

void ChooseHostViewController::onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    if (paging_.failed(ticket).current) showFailure(msg);
    paging_.applyTo(refreshHeader_.get(), refreshFooter_.get());
}

// --- pick -----------------------------------------------------------------------------------------

void ChooseHostViewController::selectHost(const std::string& name, const std::string& userId) {
    auto nav = navigationController();
    if (!nav) return;
    // Back to where the options screen was pushed from: it leaves the stack first, so the pop
    // lands on the form.
    auto stack = nav->viewControllers();
    for (auto it = stack.begin(); it != stack.end(); ++it) {
        if (it->get() != this || it == stack.begin()) continue;
        if (std::dynamic_pointer_cast<ChooseHostOptionsController>(*(it - 1))) {
            stack.erase(it - 1);
            nav->setViewControllers(stack, false);
        }
        break;
    }
    nav->popViewController(true);
    SelectHostNotice::post(name, userId, nav.get());
}

// --- table ----------------------------------------------------------------------------------------

long ChooseHostViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(datas_.size()); }

std::shared_ptr<ui::TableViewCell> ChooseHostViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ChooseHostCell>(table.dequeueReusableCell(ChooseHostCell::kReuseIdentifier, path));
    if (!cell) return ui::TableViewCell::make();
    if (path.row >= 0 && path.row < static_cast<long>(datas_.size())) {
        cell->setFocusUser(datas_[static_cast<std::size_t>(path.row)]);
    }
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
    table.deselectRow(path, true);
}

}  // namespace tasks

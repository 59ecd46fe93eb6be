/*
 * Runs the follow screen, which has two tables of followed users over one view: the "all" list
 * from the layout and a "living" list made in code. A title view switches between them by fading
 * their alphas. Each list is a PagedList wired to its pull-to-refresh header and its load-more
 * footer. Every page comes from one shared request model, whose live field is set just before each
 * request. Each reply goes back to its own list with the ticket it was requested under. Tapping a
 * row pushes that user's main screen, and swiping a row of the all list unfollows that user and
 * then removes the row.
 */
#include "profile/MyFocusController.h"

#include <utility>

#include "api/OperationRules.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "profile/LivingFocusCell.h"
#include "profile/MyFocusCell.h"
#include "profile/TableRows.h"
#include "shell/OtherUserMainSeam.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewRowAction.h"
#include "ui/ViewAnimation.h"
#include "widgets/ProfileLayout.h"

namespace profile {

using widgets::PagedList;

namespace {

// A light gray (245 of 255 on each channel) that both tables use.
ui::Color listBackground() { return ui::Color::rgb(245 / 255.0, 245 / 255.0, 245 / 255.0); }

// Returns null for a row outside the list, so a row of 3 on a 3-entry list gives null and never
// reads past the vector.
const FocusUser* entryAt(const std::vector<FocusUser>& rows, const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<long>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(path.row)];
}

// A row of either list: its cell dequeued and filled with the entry, when there is one.
template <class Cell>
std::shared_ptr<ui::TableViewCell> focusCell(ui::TableView& table, const ui::IndexPath& path, const FocusUser* entry) {
    auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(Cell::reuseIdentifier(), path));
    // A cell of another type yields a blank plain cell, so the table is always handed a non-null
    // cell.
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    if (entry) cell->setFocusUser(*entry);
    return cell;
}

}  // namespace

void MyFocusController::registerLayout() { ProfileLayout::registerTableLayout(kLayoutName); }

void MyFocusController::didCreate() {
    shell::LayoutScreen<MyFocusController>::didCreate();
    // The title view's button callback holds the screen only weakly, so the title view never keeps
    // the screen alive.
    auto self = weakSelf<MyFocusController>();
    myFocusTitleViewBtnClick = [self](MyFocusTitleView&, ui::Button& button) {
        if (auto screen = self.lock()) screen->titleTapped(button);
    };
}

std::shared_ptr<ui::TableView> MyFocusController::tableView() const { return outlet<ui::TableView>("tableView"); }

// Made lazily on first use, sized to the view's bounds and resizing with it, so it must not be
// called before the view has loaded.
const std::shared_ptr<ui::TableView>& MyFocusController::livingTableView() {
    if (!livingTableView_) {
        livingTableView_ = ui::TableView::make(view()->bounds());
        livingTableView_->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
        livingTableView_->setBackgroundColor(listBackground());
        livingTableView_->setAccessibilityIdentifier("livingTableView");
        auto self = weakSelf<MyFocusController>();
        livingTableView_->setDataSource(self);
        livingTableView_->setTableDelegate(self);
        // Added last, so it lies over the all table; the alpha fades in titleTapped decide which
        // one shows.
        view()->addSubview(livingTableView_);
    }
    return livingTableView_;
}

FollowListRequestModel& MyFocusController::model() {
    // Made once for the following type and the user id of the record or session, and shared by
    // both lists.
    if (!model_) model_ = FollowListRequestModel::ofUser(kFollowingType, shell::QVAPPSingleton::instance().recordOrSessionUserId());
    return *model_;
}

// --- building -------------------------------------------------------------------------------

void MyFocusController::initUIView() {
    auto all = tableView();
    // The living table is created and registered even when the layout's table outlet is missing.
    auto living = livingTableView();
    if (all) {
        all->setAccessibilityIdentifier("tableView");
        all->setBackgroundColor(listBackground());
        all->setTableHeaderView(ui::View::make(ui::Rect{}));
        all->setTableFooterView(ui::View::make(ui::Rect{}));
        all->setSeparatorInset({});
        all->setLayoutMargins({});
        auto self = weakSelf<MyFocusController>();
        all->setDataSource(self);
        all->setTableDelegate(self);
        all->registerLayout(MyFocusCell::kLayoutName, MyFocusCell::reuseIdentifier());
    }
    living->registerLayout(LivingFocusCell::kLayoutName, LivingFocusCell::reuseIdentifier());

    // 30 pt narrower than the screen and 25 pt tall.
    titleView_ = MyFocusTitleView::make(ui::Rect{0, 0, ui::Screen::main().size().width - 30, 25});
    titleView_->setDelegate(std::weak_ptr<MyFocusTitleViewDelegate>(sharedSelf<MyFocusController>()));
    navigationItem()->setTitleView(titleView_);

    // Install links each header to its loadNew method and each footer to its loadMore method; the
    // living list begins refreshing at once.
    if (all) all_.install(*this, all, &MyFocusController::loadNewDatas, &MyFocusController::loadMoreDatas);
    living_.install(*this, living, &MyFocusController::loadNewLivingDatas, &MyFocusController::loadMoreLivingDatas);
    living_.header()->beginRefreshing();
}

void MyFocusController::viewWillAppear(bool animated) {
    shell::LayoutScreen<MyFocusController>::viewWillAppear(animated);
    // Every appearance refreshes whichever list the title view last selected.
    const auto& header = currentIndex_ == kAllIndex ? all_.header() : living_.header();
    if (header) header->beginRefreshing();
}

// --- the lists ------------------------------------------------------------------------------

void MyFocusController::loadNewDatas() { request(false, all_.refresh()); }
void MyFocusController::loadNewLivingDatas() { request(true, living_.refresh()); }

void MyFocusController::loadMoreDatas() {
    // When loadMore returns no ticket, no request is sent.
    if (const auto ticket = all_.loadMore()) request(false, *ticket);
}

void MyFocusController::loadMoreLivingDatas() {
    if (const auto ticket = living_.loadMore()) request(true, *ticket);
}

void MyFocusController::request(bool live, const PagedList::Ticket& ticket) {
    // Set just before the request starts, which reads it then: the two lists never mix.
    model().live = live ? kLiveNow : kAnyLive;
    // refusalFails sends a refused reply to onFailed, the same path as a failed request, so a
    // refusal never reaches onPage.
    registerRequest(api::WebClient::sharedClient().getMyFullFocus(
        ticket.page, model(),
        api::OperationRules::refusalFails(weakly(&MyFocusController::onPage, live, ticket),
                                          weakly(&MyFocusController::onFailed, live, ticket)),
        weakly(&MyFocusController::onFailed, live, ticket)));
}

void MyFocusController::onPage(bool live, const PagedList::Ticket& ticket, const api::Task&,
                               const std::vector<FocusUser>& entries, bool hasNextPage) {
    // Uses the member directly rather than the lazy getter, so a reply never creates the living
    // table; the null check below covers this.
    const auto table = live ? livingTableView_ : tableView();
    list(live).arrived(ticket, entries, hasNextPage, [&table] {
        if (table) table->reloadData();
    });
}

void MyFocusController::onFailed(bool live, const PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // The failure message appears only when the list accepts the failure for this ticket.
    if (list(live).failed(ticket)) showFailure(msg);
}

// --- switching ------------------------------------------------------------------------------

void MyFocusController::titleTapped(ui::Button& button) {
    // Only the exact living title selects the living list; any other title, or none, selects the
    // all list.
    const bool live = button.currentTitle() == std::optional<std::string>(MyFocusTitleView::kLivingTitle);
    currentIndex_ = live ? kLivingIndex : kAllIndex;
    auto all = tableView();
    auto living = livingTableView();
    auto self = weakSelf<MyFocusController>();
    ui::ViewAnimation::animate(
        kFadeDuration,
        [all, living, live] {
            if (all) all->setAlpha(live ? 0 : 1);
            living->setAlpha(live ? 1 : 0);
        },
        [self, live](bool) {
            // Runs after the fade ends, and only while the screen still exists.
            if (auto screen = self.lock()) screen->shown(live);
        });
}

void MyFocusController::shown(bool live) {
    const auto& shownList = list(live);
    // Switching to a list that has no rows yet starts its refresh, so the first switch to an empty
    // list loads it.
    if (shownList.rows().empty() && shownList.header()) shownList.header()->beginRefreshing();
}

// --- rows -----------------------------------------------------------------------------------

long MyFocusController::numberOfRowsInSection(ui::TableView& table, long) {
    return static_cast<long>((isLiving(table) ? living_.rows() : all_.rows()).size());
}

std::shared_ptr<ui::TableViewCell> MyFocusController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& path) {
    if (isLiving(table)) return focusCell<LivingFocusCell>(table, path, entryAt(living_.rows(), path));
    return focusCell<MyFocusCell>(table, path, entryAt(all_.rows(), path));
}

std::optional<double> MyFocusController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) {
    return isLiving(table) ? LivingFocusCell::kHeight : MyFocusCell::kHeight;
}

void MyFocusController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void MyFocusController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // The row is deselected with animation before anything else.
    table.deselectRow(path, true);
    // The list of the table tapped: only the one shown takes touches.
    const FocusUser* entry = entryAt(isLiving(table) ? living_.rows() : all_.rows(), path);
    // A tap on a row that is no longer in the list does nothing.
    if (!entry) return;
    if (auto nav = navigationController()) {
        // A user with no id is pushed with an empty id string.
        nav->pushViewController(shell::OtherUserMainSeam::make(entry->userId.value_or("")), true);
    }
}

// --- unfollowing ----------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::TableViewRowAction>> MyFocusController::editActionsForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath&) {
    // The living list offers no swipe actions, so unfollowing works only from the all list.
    if (isLiving(table)) return {};
    auto self = weakSelf<MyFocusController>();
    return {ui::TableViewRowAction::make(ui::TableViewRowAction::Style::Default, kUnfollowTitle,
                                         [self](ui::TableViewRowAction&, const ui::IndexPath& path) {
                                             auto screen = self.lock();
                                             if (!screen) return;
                                             // The entry is looked up by path when the action is
                                             // tapped, not captured when the swipe began, so it
                                             // reflects the rows at that moment.
                                             if (const FocusUser* entry = entryAt(screen->all_.rows(), path)) {
                                                 screen->unfollow(*entry);
                                             }
                                         })};
}

void MyFocusController::unfollow(const FocusUser& entry) {
    ChangeToUserFocusStatusRequestModel request;
    request.targetId = entry.userId;
    request.action = 0;
    auto self = weakSelf<MyFocusController>();
    // Not registered: the user's unfollow goes through when the screen is left.
    api::WebClient::sharedClient().changeToUserFocusStatus(
        request,
        [self, userId = entry.userId](const api::Task&, std::int64_t) {
            // On success the row is removed by user id; if the screen is already gone, nothing
            // happens.
            if (auto screen = self.lock()) screen->onUnfollowed(userId);
        },
        weakly(&MyFocusController::showFailure));
}

// Deletes every row whose userId equals the given one; because two missing optionals compare
// equal, unfollowing an entry with no id removes all rows that lack an id.
void MyFocusController::onUnfollowed(const std::optional<std::string>& userId) {
    // The rows as they are now: a refresh may have replaced the list since the swipe.
    TableRows::deleteWhere(tableView().get(), all_.rows(), [&](const FocusUser& entry) { return entry.userId == userId; });
}

}  // namespace profile

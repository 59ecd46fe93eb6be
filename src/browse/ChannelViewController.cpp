/*
 * Drives one channel's room grid. initUIView builds a collection view under a sort bar, hands
 * rooms_ the grid and the two loaders, attaches the placeholder, and starts the first load when a
 * channel is set. Each load goes through requestPage, which asks WebClient for one page with the
 * current sort and binds the request's ticket into both reply callbacks. Replies hand that ticket
 * back to rooms_, which decides whether they still count; afterReply then hides the waiting
 * overlay and reloads the grid. The controller also answers the grid, its waterfall layout, the
 * placeholder and the sort bar, all from rooms_ and the sort fields.
 */
#include "browse/ChannelViewController.h"

#include <utility>

#include "api/WebClient.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "browse/ViewerEntry.h"
#include "models/browse/ChannelLiveRequesModel.h"
#include "shell/ColorHex.h"
#include "shell/ScreenRegistry.h"
#include "ui/Font.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "widgets/RLKCollectionViewLayout.h"

namespace browse {

namespace {

constexpr ui::Point kSortTitleOrigin{18, 5};
constexpr ui::Point kSortCheckOrigin{300, 5};

// "默认排序" and "人气值" both ask the server's sort 1; "关注量" asks 2.
std::int64_t sortTypeOfRow(long row) { return row == 2 ? 2 : 1; }

}  // namespace

ChannelViewController::ChannelViewController() = default;
ChannelViewController::~ChannelViewController() = default;

// entry_ exists from creation on, not only after the view loads; it gets a weak pointer, so it
// does not keep the screen alive.
void ChannelViewController::didCreate() {
    shell::BaseViewController::didCreate();
    entry_ = ViewerEntry::make(weakSelf<shell::BaseViewController>());
}

// Before the view loads this only stores the count. After that, reloadData makes the layout ask
// columnCountInLayout again.
void ChannelViewController::setCurrentColumnCount(long count) {
    currentColumnCount_ = count;
    if (collectionView_) collectionView_->reloadData();
}

void ChannelViewController::initUIView() {
    shell::BaseViewController::initUIView();
    // Each build of the view resets the sort to 1 and the columns to kColumnCount, which overrides
    // a count set before loading.
    currentSortType_ = 1;
    currentColumnCount_ = kColumnCount;
    // The cell layout lives in a shared registry, so only the first controller registers it and
    // later ones skip the step.
    if (!ui::LayoutRegistry::shared().contains(SearchRoomCollectionViewCell::kLayoutName)) {
        SearchRoomCollectionViewCell::registerLayout();
    }
    // Every source, delegate and callback below gets this weak pointer, so the views the
    // controller owns never keep it alive.
    auto self = weakSelf<ChannelViewController>();

    // The grid.
    auto layout = widgets::RLKCollectionViewLayout::make();
    layout->setDataSourse(self);
    collectionView_ = ui::CollectionView::make(view()->bounds(), layout);
    collectionView_->setBackgroundColor(ui::Color::white());
    collectionView_->setAccessibilityIdentifier("channelRooms");
    collectionView_->setDataSource(self);
    collectionView_->setCollectionDelegate(self);
    collectionView_->registerLayout(SearchRoomCollectionViewCell::kLayoutName,
                                    SearchRoomCollectionViewCell::cellWithReuseIdentifier());
    view()->addSubview(collectionView_);
    // The top edge is kSortBarHeight down, which leaves the strip at y 0 free for the sort bar
    // added below.
    ui::LayoutConstraintMaker::make(collectionView_, [](ui::LayoutConstraintMaker& make) {
        make.left().equalToSuperview();
        make.right().equalToSuperview();
        make.bottom().equalToSuperview();
        make.top().equalTo(kSortBarHeight);
    });
    // rooms_ calls getInitChannelLive for a refresh and getMoreChannelLive for a load-more.
    rooms_.install(*this, collectionView_, &ChannelViewController::getInitChannelLive,
                   &ChannelViewController::getMoreChannelLive);

    // The placeholder, decided at every reload of the grid: reload once now, so it shows
    // before the first reply too.
    placeholder_ = ui::EmptyDataSetView::attach(collectionView_, self);
    // Touches are enabled so that a tap on the placeholder reaches placeholderTapped; the lambda
    // locks the weak pointer, so a tap after the screen is gone does nothing.
    placeholder_->setTouchAllowed(true);
    placeholder_->setDidTapView([self] {
        if (auto screen = self.lock()) screen->placeholderTapped();
    });
    collectionView_->reloadData();

    // The sort bar, above the grid.
    sortMenu_ = widgets::UQDropDownMenu::make({0, 0}, kSortBarHeight);
    sortMenu_->setBackgroundColor(ui::Color::white());
    sortMenu_->setIndicatorColor(themeColor());
    sortMenu_->setSeparatorColor(shell::ColorHex::hexStringToColor(kSortTextColor));
    sortMenu_->setTextColor(shell::ColorHex::hexStringToColor(kSortTextColor));
    sortMenu_->setDataSource(self);
    sortMenu_->setDelegate(self);
    sortMenu_->setUpTitleOrgin(kSortTitleOrigin, kSortCheckOrigin);
    sortMenu_->setAccessibilityIdentifier("sortMenu");
    view()->addSubview(sortMenu_);

    // With no channel there is nothing to ask for: the failure text shows, the grid stays empty,
    // and the title is left unset.
    if (currentChannel_) {
        getInitChannelLive();
        navigationItem()->setTitle(currentChannel_->channelName.value_or(""));
    } else {
        showFailure(std::string(kNoChannelText));
    }
}

// --- loading ------------------------------------------------------------------------------------

void ChannelViewController::getInitChannelLive() {
    // Without a channel no request goes out; the paging state is only applied to the header, with
    // no footer.
    if (!currentChannel_) {
        rooms_.paging().applyTo(rooms_.header().get(), nullptr);
        return;
    }
    // Each refresh starts again from page 1 with a new ticket, and rooms_ drops replies that carry
    // an older ticket.
    requestPage(rooms_.refresh());
}

void ChannelViewController::getMoreChannelLive() {
    // When loadMore gives no ticket, rooms_ is not starting a load-more now, so nothing is sent.
    if (const auto ticket = rooms_.loadMore()) requestPage(*ticket);
}

void ChannelViewController::requestPage(const widgets::PagedList::Ticket& ticket) {
    // The sort type is read when the request is sent. The ticket's page goes into p: 1 for a
    // refresh, 2 for the first load-more after it.
    ChannelLiveRequesModel model(currentChannel_->channelId, currentSortType_);
    model.p = ticket.page;
    showWaiting();
    // Both callbacks carry the ticket, which lets rooms_ match each reply to the request it
    // answers.
    registerRequest(api::WebClient::sharedClient().getChannelLive(model, weakly(&ChannelViewController::onPage, ticket),
                                                                  weakly(&ChannelViewController::onPageFailed, ticket)));
}

void ChannelViewController::onPage(const widgets::PagedList::Ticket& ticket, const api::Task&,
                                   const std::vector<live::LiveInfo>& rooms, bool hasNextPage) {
    // A stale reply is dropped inside rooms_, but afterReply still runs, so the overlay and the
    // grid stay in step with the requests that remain.
    rooms_.arrived(ticket, rooms, hasNextPage);
    afterReply();
}

void ChannelViewController::onPageFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // The message shows only for a failure that rooms_ still accepts; a dropped one stays silent.
    if (rooms_.failed(ticket)) showFailure(msg);
    afterReply();
}

void ChannelViewController::afterReply() {
    // One overlay serves every request of the page: it goes when none runs any more.
    if (!rooms_.isLoading()) hideWaiting();
    // Reloading also makes the placeholder decide again whether it shows.
    collectionView_->reloadData();
}

// --- entering -----------------------------------------------------------------------------------

void ChannelViewController::enterChannelWithSecret(const std::optional<std::string>& password,
                                                   const live::LiveInfo& room) {
    // The arguments reach ViewerEntry in the opposite order: room first, then password.
    entry_->enterChannelWithSecret(room, password);
}

void ChannelViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) {
    // at gives null for a row it has no room for, and the tap is then ignored.
    if (const auto* room = rooms_.at(path.row)) entry_->enter(*room);
}

void ChannelViewController::placeholderTapped() {
    // The invitation only acts while there are no rooms. After login the host-live screen is
    // pushed; the lock makes a login that finishes after the screen has gone do nothing.
    if (!rooms_.rows().empty()) return;
    showLoginViewController([self = weakSelf<ChannelViewController>()] {
        auto screen = self.lock();
        if (!screen) return;
        if (auto nav = screen->navigationController()) {
            nav->pushViewController(shell::ScreenRegistry::make(shell::ScreenRegistry::kHostLive), true);
        }
    });
}

// --- grid ---------------------------------------------------------------------------------------

long ChannelViewController::numberOfItemsInSection(ui::CollectionView&, long /*section*/) {
    // The count follows rooms_, so it is 0 before the first page arrives.
    return static_cast<long>(rooms_.rows().size());
}

std::shared_ptr<ui::CollectionViewCell> ChannelViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                      const ui::IndexPath& path) {
    // If the dequeued cell is not a SearchRoomCollectionViewCell, or the row has no room, the cell
    // is returned unfilled.
    auto cell = view.dequeueReusableCell(SearchRoomCollectionViewCell::cellWithReuseIdentifier(), path);
    auto roomCell = std::dynamic_pointer_cast<SearchRoomCollectionViewCell>(cell);
    if (const auto* room = rooms_.at(path.row); roomCell && room) {
        roomCell->showRoom(*room);
    }
    return cell;
}

// The width is ignored, so every cover is kItemHeight high whatever the column count.
double ChannelViewController::heightForItemAtIndex(widgets::RLKCollectionViewLayout&, unsigned long, double) {
    return kItemHeight;
}
std::optional<double> ChannelViewController::columnCountInLayout(widgets::RLKCollectionViewLayout&) {
    return static_cast<double>(currentColumnCount_);
}
std::optional<double> ChannelViewController::columnMarginInLayout(widgets::RLKCollectionViewLayout&) {
    return kItemMargin;
}
std::optional<double> ChannelViewController::rowMarginInLayout(widgets::RLKCollectionViewLayout&) {
    return kItemMargin;
}

// --- placeholder --------------------------------------------------------------------------------

std::optional<ui::AttributedString> ChannelViewController::titleForEmptyDataSet(ui::ScrollView&) {
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFont(kEmptyTitleSize);
    attributes.color = themeColor();
    return ui::AttributedString(kEmptyTitle, attributes);
}

std::shared_ptr<ui::Image> ChannelViewController::imageForEmptyDataSet(ui::ScrollView&) {
    return ui::Image::named(kEmptyImage);
}

// --- sort bar -----------------------------------------------------------------------------------

long ChannelViewController::numberOfRowsInColumn(widgets::UQDropDownMenu&, long, long leftOrRight, long) {
    // Only the left list has rows, the three sort titles; the right side has 0, which matches
    // haveRightTableViewInColumn returning false.
    return leftOrRight == 0 ? static_cast<long>(kSortTitles.size()) : 0;
}

std::string ChannelViewController::titleForRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& path) {
    // A row outside 0 to 2 gets an empty title instead of reading past the array.
    if (path.row < 0 || path.row >= static_cast<long>(kSortTitles.size())) return {};
    return kSortTitles[static_cast<std::size_t>(path.row)];
}

// The column title is the first sort title whatever row is selected.
std::string ChannelViewController::titleForColumn(widgets::UQDropDownMenu&, long) { return kSortTitles[0]; }

double ChannelViewController::widthRatioOfLeftColumn(widgets::UQDropDownMenu&, long) { return 1; }

bool ChannelViewController::haveRightTableViewInColumn(widgets::UQDropDownMenu&, long) { return false; }

std::optional<long> ChannelViewController::currentLeftSelectedRow(widgets::UQDropDownMenu&, long) {
    return currentSelectTypeIndex_;
}

// Example: row 2 sends sort 2, while rows 0 and 1 both send sort 1. The refresh restarts at page 1
// with the new sort, and rooms_ drops replies still pending from the old one.
void ChannelViewController::didSelectRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& path) {
    currentSelectTypeIndex_ = path.row;
    currentSortType_ = sortTypeOfRow(path.row);
    getInitChannelLive();
}

}  // namespace browse

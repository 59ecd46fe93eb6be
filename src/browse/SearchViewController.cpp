/*
 * A search screen with two modes. Editing mode shows a server-provided tag cloud and puts the
 * host/room type switch in the search field's left view. Search mode shows the result grid and
 * sort bar and puts a keyword chip in the field's left view; whether that chip is the left view is
 * the state that tells the modes apart. Submitting records the keyword and asks the paged list for
 * the current type (hosts_ or rooms_) for its first page. request builds a SearchRequestModel from
 * the keyword, sort and ticket page. Replies return through weakly bound callbacks into arrived or
 * failed, after which afterReply refreshes the spinner, footer and grid.
 */
#include "browse/SearchViewController.h"

#include <utility>

#include "api/WebClient.h"
#include "browse/SearchHostCollectionViewCell.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "models/browse/SearchRequestModel.h"
#include "models/profile/SystemTagResponseModel.h"
#include "shell/ColorHex.h"
#include "shell/OtherUserMainSeam.h"
#include "shell/StringUtil.h"
#include "shell/ToolMethod.h"
#include "ui/BarButtonItem.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "widgets/VZPopover.h"

namespace browse {

namespace {

// "默认排序" and "人气值" both ask the server's sort 1; "关注量" asks 2.
std::int64_t sortTypeOfRow(long row) { return row == 2 ? 2 : 1; }

// Registers a layout only if it is absent, so opening the screen again does not add it twice.
void ensureLayout(const char* name, void (*registerLayout)()) {
    if (!ui::LayoutRegistry::shared().contains(name)) registerLayout();
}

}  // namespace

// The server numbers pages from 1, so the page after a first-page refresh is 2.
widgets::PagedList::Policy SearchViewController::pagingPolicy() {
    // The footer goes away at the end and after a failed page, until the next first page.
    return {.pageAfterRefresh = 2,
            .advance = widgets::PagedList::Advance::Always,
            .moreBy = widgets::PagedList::MoreBy::HasNextPage,
            .atEnd = widgets::PagedList::AtEnd::Hide,
            .onFailure = widgets::PagedList::OnFailure::HideFooter};
}

SearchViewController::SearchViewController() = default;
SearchViewController::~SearchViewController() = default;

// In editing mode the left view is the type switch, so this is false there, and also before the
// first chip exists.
bool SearchViewController::chipShown() const {
    return delegateTagLabel_ && txtSearch_ && txtSearch_->leftView() == delegateTagLabel_;
}

bool SearchViewController::isShowingResults() const { return chipShown(); }

void SearchViewController::initUIView() {
    shell::BaseViewController::initUIView();
    // Sort 1 is what the first two sort rows ask for.
    currentSortType_ = 1;
    hosts_.rows().clear();
    rooms_.rows().clear();
    // Both layouts must exist before the grid registers them by name further down.
    ensureLayout(SearchHostCollectionViewCell::kLayoutName, &SearchHostCollectionViewCell::registerLayout);
    ensureLayout(SearchRoomCollectionViewCell::kLayoutName, &SearchRoomCollectionViewCell::registerLayout);
    // Every closure and delegate below holds this weak reference, so none of them keeps the screen
    // alive.
    auto self = weakSelf<SearchViewController>();
    view()->setBackgroundColor(ui::Color::white());

    // The tag cloud: a tap searches that tag's text at once.
    tagListView_ = widgets::WQTagListView::make(view()->bounds());
    tagListView_->setAccessibilityIdentifier("tagCloud");
    tagListView_->setCanSelectTags(true);
    tagListView_->setTagStrokeColor(ui::Color::white());
    tagListView_->setTagBackgroundColor(ui::Color::white());
    tagListView_->setTagSelectedBackgroundColor(ui::Color::white());
    tagListView_->setTagCornerRadius(5);
    tagListView_->setCompletionBlockWithSelected([self](long index) {
        auto screen = self.lock();
        if (!screen) return;
        const auto& tags = screen->tagListView_->tags();
        // Checks the index against the tags held now, since a reply can replace the list.
        if (index < 0 || index >= static_cast<long>(tags.size())) return;
        const std::string text = tags[static_cast<std::size_t>(index)];
        // Marks only the tapped tag as selected; the reload redraws the cloud.
        screen->tagListView_->setSelectedTags({text});
        screen->tagListView_->collectionView()->reloadData();
        screen->txtSearch_->setText(text);
        screen->txtSearch_->becomeFirstResponder();
        // Submits through the same path as the return key, which resigns the keyboard again and
        // starts the search.
        screen->textFieldShouldReturn(*screen->txtSearch_);
    });
    view()->addSubview(tagListView_);
    ui::LayoutConstraintMaker::make(tagListView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    // The search field in the bar, with the type switch as its left view.
    txtSearch_ = ui::TextField::make({0, 0, ui::Screen::main().size().width, kFieldHeight});
    txtSearch_->setAccessibilityIdentifier("searchField");
    txtSearch_->setBackgroundColor(ui::Color::white());
    txtSearch_->layer()->setCornerRadius(3);
    txtSearch_->layer()->setMasksToBounds(true);
    txtSearch_->setTextColor(shell::ColorHex::hexStringToColor(kFieldTextColor));
    txtSearch_->setFont(ui::Font::systemFont(13));
    txtSearch_->setReturnKeyType(ui::TextInput::ReturnKeyType::Search);
    // The delegate receives textFieldShouldReturn and textFieldShouldChangeCharacters.
    txtSearch_->setDelegate(self);
    // Any typing while the chip is shown goes back to editing mode through searchBarEdit.
    txtSearch_->addTarget(sharedSelf<SearchViewController>(), &SearchViewController::searchBarEdit,
                          ui::ControlEvent::EditingChanged);
    txtSearch_->setLeftViewMode(ui::TextField::ViewMode::Always);
    navigationItem()->setTitleView(txtSearch_);

    btnChangeSearchType_ = widgets::QVImageTitleHorizontalControl::make({0, 0, 55, 25});
    btnChangeSearchType_->setAccessibilityIdentifier("searchTypeButton");
    btnChangeSearchType_->setTitle(kTypeTitles[Hosts]);
    // The arrow picture is white, for the red buttons of the other screens; on the white field it
    // takes the title's grey, so that the switch shows it opens a menu.
    if (auto arrow = ui::Image::named(kTypeImage)) {
        btnChangeSearchType_->setImage(arrow->withTint(btnChangeSearchType_->titleLabel()->textColor()));
    }
    btnChangeSearchType_->addTarget(sharedSelf<SearchViewController>(), &SearchViewController::showSearchType,
                                    ui::ControlEvent::TouchUpInside);

    // Must run after the field and switch exist, since it sets the switch as left view; the grid
    // and menu do not exist yet, which is why showEditingMode checks them.
    showEditingMode();

    // The result grid under the sort bar, hidden until the first submit.
    layout_ = ui::CollectionViewFlowLayout::make();
    layout_->setMinimumLineSpacing(0);
    layout_->setMinimumInteritemSpacing(0);
    searchResultCollectionView_ = ui::CollectionView::make(view()->bounds(), layout_);
    searchResultCollectionView_->setAccessibilityIdentifier("searchResults");
    searchResultCollectionView_->setBackgroundColor(ui::Color::white());
    searchResultCollectionView_->setDataSource(self);
    searchResultCollectionView_->setCollectionDelegate(self);
    searchResultCollectionView_->registerLayout(SearchHostCollectionViewCell::kLayoutName,
                                                SearchHostCollectionViewCell::cellWithReuseIdentifier());
    searchResultCollectionView_->registerLayout(SearchRoomCollectionViewCell::kLayoutName,
                                                SearchRoomCollectionViewCell::cellWithReuseIdentifier());
    searchResultCollectionView_->setHidden(true);
    view()->addSubview(searchResultCollectionView_);
    ui::LayoutConstraintMaker::make(searchResultCollectionView_, [](ui::LayoutConstraintMaker& make) {
        make.left().equalToSuperview();
        make.right().equalToSuperview();
        make.bottom().equalToSuperview();
        // Leaves the top kBarHeight points for the sort menu, which is created with that height.
        make.top().equalTo(kBarHeight);
    });
    // Scrolling to the footer calls loadMoreData.
    footer_ = addUpload(searchResultCollectionView_, &SearchViewController::loadMoreData);

    menu_ = widgets::UQDropDownMenu::make({0, 0}, kBarHeight);
    menu_->setAccessibilityIdentifier("sortMenu");
    menu_->setBackgroundColor(ui::Color::white());
    menu_->setIndicatorColor(themeColor());
    menu_->setSeparatorColor(shell::ColorHex::hexStringToColor("f7f7f7"));
    menu_->setTextColor(shell::ColorHex::hexStringToColor("282828"));
    menu_->setDataSource(self);
    menu_->setDelegate(self);
    menu_->setHidden(true);
    menu_->setUpTitleOrgin({1, 1}, {1, 1});
    view()->addSubview(menu_);

    // The tags are fetched once each time the view is set up.
    getSystemTags();
}

// --- the tag cloud ------------------------------------------------------------------------------

void SearchViewController::getSystemTags() {
    showWaiting();
    auto self = weakSelf<SearchViewController>();
    auto task = api::WebClient::sharedClient().getSystemTags(
        [self](const api::Task&, const std::vector<profile::SystemTagResponseModel>& categories) {
            auto screen = self.lock();
            if (!screen) return;
            screen->hideWaiting();
            std::vector<std::string> tags;
            for (const auto& category : categories) {
                // Flattens all categories in order; a tag without a name becomes an empty string.
                for (const auto& tag : category.tagList) tags.push_back(tag.tagName.value_or(""));
            }
            screen->tagListView_->setTags(std::move(tags));
            screen->tagListView_->collectionView()->reloadData();
        },
        [self](const std::optional<std::string>& msg) {
            auto screen = self.lock();
            if (!screen) return;
            screen->hideWaiting();
            screen->showFailure(msg);
        });
    // Ties the task to this screen.
    registerRequest(task);
}

// --- modes --------------------------------------------------------------------------------------

void SearchViewController::showEditingMode() {
    tagListView_->setHidden(false);
    // Null checks cover the first call from initUIView, before the grid and menu are built.
    if (searchResultCollectionView_) searchResultCollectionView_->setHidden(true);
    if (menu_) menu_->setHidden(true);
    setBackButton(false);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        kCancelTitle, ui::BarButtonItem::Style::Plain, [self = weakSelf<SearchViewController>()](ui::BarButtonItem&) {
            if (auto screen = self.lock()) screen->goBack();
        }));
    // Puts the type switch back in the field, which makes chipShown false.
    txtSearch_->setLeftView(btnChangeSearchType_);
}

void SearchViewController::makeChip() {
    // Built lazily on the first search and reused afterwards; tag_ carries the keyword between
    // modes.
    tag_ = std::make_shared<shell::TagModel>();
    delegateTagLabel_ = widgets::DeleteTagLabel::make({0, 0, 84, 26});
    delegateTagLabel_->setAccessibilityIdentifier("keywordChip");
    delegateTagLabel_->setImage(ui::Image::named(kChipIconImage));
    delegateTagLabel_->addTarget(sharedSelf<SearchViewController>(), &SearchViewController::tagLabelClick,
                                 ui::ControlEvent::TouchUpInside);
}

void SearchViewController::showSearchMode() {
    if (!delegateTagLabel_) makeChip();
    const std::string keyword = txtSearch_->text();
    ui::Rect chip = delegateTagLabel_->frame();
    // Sizes the chip to the keyword's text width at the chip font, plus room for its icon.
    chip.size.width = shell::ToolMethod::getLabelWidthWithString(keyword, kChipFontSize) + kChipExtraWidth;
    delegateTagLabel_->setFrame(chip);

    auto back = ui::Button::make(ui::Button::Type::Custom, {0, 0, 30, 19});
    back->setImage(ui::Image::named(kBackImage));
    back->setImageEdgeInsets({0, 0, 0, 15});
    back->setAccessibilityIdentifier("searchBackButton");
    back->addTarget(sharedSelf<SearchViewController>(), &SearchViewController::showEditingMode,
                    ui::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
    navigationItem()->setRightBarButtonItem(nullptr);

    // The keyword moves into the chip and the field is cleared below, so in search mode the field
    // is empty and the chip holds the keyword.
    tag_->tagName = keyword;
    delegateTagLabel_->setTagModel(tag_);
    // Centres the icon 13 points from the chip's right edge.
    delegateTagLabel_->setImageCenterX(chip.width() - 13);
    delegateTagLabel_->setLineViewHidden(false);
    txtSearch_->setLeftView(delegateTagLabel_);
    txtSearch_->setText("");
}

void SearchViewController::tagLabelClick(ui::GestureRecognizer&) { showEditingMode(); }

void SearchViewController::searchBarEdit() {
    // Leaves search mode on any edit while the chip is shown.
    if (chipShown()) showEditingMode();
}

bool SearchViewController::textFieldShouldChangeCharacters(ui::TextField&, foundation::Utf16Range,
                                                           std::string_view replacement) {
    // An empty replacement is a deletion, such as a backspace in the empty field, which drops the
    // chip.
    if (replacement.empty() && chipShown()) showEditingMode();
    return true;
}

bool SearchViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // Only U+0020 counts as blank here; the keyword itself goes out as typed.
    if (shell::StringUtil::removeSpaceAndNewline(field.text()).empty()) {
        // In editing mode a blank keyword only shows a message; in search mode the chip's keyword
        // is resubmitted.
        if (!chipShown()) {
            showFailure(std::string(kEmptyKeywordText));
            return true;
        }
        field.setText(tag_->tagName.value_or(""));
    }
    tagListView_->setHidden(true);
    searchResultCollectionView_->setHidden(false);
    menu_->setHidden(false);
    // Must come before showSearchMode, which clears the field that getInitSearchData reads.
    getInitSearchData();
    showSearchMode();
    return true;
}

// --- type ---------------------------------------------------------------------------------------

void SearchViewController::showSearchType() {
    auto nav = navigationController();
    if (!nav) return;
    const ui::Rect frame = btnChangeSearchType_->frame();
    auto popover = widgets::VZPopover::popover();
    // The menu opens 25 points below the switch; the chosen index goes to chooseSearchType through
    // a weak binding.
    popover->showAtPoint({frame.midX(), frame.maxY() + 25}, {kTypeTitles[Hosts], kTypeTitles[Rooms]}, nav->view(),
                         weakly(&SearchViewController::chooseSearchType));
}

void SearchViewController::chooseSearchType(long index) {
    // Ignores any index other than the two types.
    if (index != Hosts && index != Rooms) return;
    clearData();
    btnChangeSearchType_->setTitle(kTypeTitles[static_cast<std::size_t>(index)]);
    searchType_ = index;
    // Rooms are laid out two per row with spacing; hosts take the full width with none.
    const double spacing = index == Rooms ? kRoomSpacing : 0;
    layout_->setMinimumLineSpacing(spacing);
    layout_->setMinimumInteritemSpacing(spacing);
    // Whatever still runs was asked for the other kind: its reply must not refill a list.
    hosts_.drop();
    rooms_.drop();
    // Nothing is loading after the drops, so this hides the spinner and shows the emptied grid
    // before the new request.
    afterReply();
    getInitSearchData();
}

void SearchViewController::clearData() {
    hosts_.rows().clear();
    rooms_.rows().clear();
    searchResultCollectionView_->reloadData();
}

// --- loading ------------------------------------------------------------------------------------

void SearchViewController::getInitSearchData() {
    std::string keyword = txtSearch_->text();
    // In search mode the field is empty, so the chip's keyword is used.
    if (keyword.empty() && chipShown()) keyword = tag_->tagName.value_or("");
    searchKeyWord_ = keyword;
    // With no keyword nothing is sent and the lists stay as they are.
    if (searchKeyWord_.empty()) return;
    view()->endEditing(true);
    request(searchType_ == Rooms ? rooms_.refresh() : hosts_.refresh());
}

void SearchViewController::loadMoreData() {
    const auto ticket = searchType_ == Rooms ? rooms_.loadMore(footer_.get()) : hosts_.loadMore(footer_.get());
    // When loadMore gives no ticket, no request is sent.
    if (ticket) request(*ticket);
}

void SearchViewController::request(const widgets::PagedList::Ticket& ticket) {
    SearchRequestModel model;
    // The keyword goes out as typed.
    model.keyWord = searchKeyWord_;
    model.sortWay = currentSortType_;
    model.p = ticket.page;
    showWaiting();
    // The type is captured at send time, so a late failure goes to the list it was sent for even
    // after a type switch.
    const auto failed = weakly(&SearchViewController::onFailed, searchType_, ticket);
    auto& client = api::WebClient::sharedClient();
    registerRequest(searchType_ == Rooms
                        ? client.searchLiveRoom(model, weakly(&SearchViewController::onRooms, ticket), failed)
                        : client.searchHostLiving(model, weakly(&SearchViewController::onHosts, ticket), failed));
}

void SearchViewController::onHosts(const widgets::PagedList::Ticket& ticket, const api::Task&,
                                   const std::vector<HostInfo>& hosts, bool hasNextPage) {
    hosts_.arrived(ticket, hosts, hasNextPage);
    afterReply();
}

void SearchViewController::onRooms(const widgets::PagedList::Ticket& ticket, const api::Task&,
                                   const std::vector<live::LiveInfo>& rooms, bool hasNextPage) {
    rooms_.arrived(ticket, rooms, hasNextPage);
    afterReply();
}

void SearchViewController::onFailed(long type, const widgets::PagedList::Ticket& ticket,
                                    const std::optional<std::string>& msg) {
    // The message shows only when the list accepts the failure for that ticket.
    if (type == Rooms ? rooms_.failed(ticket) : hosts_.failed(ticket)) showFailure(msg);
    afterReply();
}

void SearchViewController::afterReply() {
    // The spinner stays while either list is still loading.
    if (!hosts_.isLoading() && !rooms_.isLoading()) hideWaiting();
    paging().applyTo(nullptr, footer_.get());
    searchResultCollectionView_->reloadData();
}

// --- grid ---------------------------------------------------------------------------------------

long SearchViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    // Counts the list of the type shown now.
    return static_cast<long>(searchType_ == Rooms ? rooms_.rows().size() : hosts_.rows().size());
}

std::shared_ptr<ui::CollectionViewCell> SearchViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                     const ui::IndexPath& path) {
    const auto row = static_cast<std::size_t>(path.row);
    if (searchType_ == Rooms) {
        auto cell = view.dequeueReusableCell(SearchRoomCollectionViewCell::cellWithReuseIdentifier(), path);
        auto roomCell = std::dynamic_pointer_cast<SearchRoomCollectionViewCell>(cell);
        // A cell whose row is out of range is returned unfilled.
        if (roomCell && path.row >= 0 && row < rooms_.rows().size()) roomCell->showRoom(rooms_.rows()[row]);
        return cell;
    }
    auto cell = view.dequeueReusableCell(SearchHostCollectionViewCell::cellWithReuseIdentifier(), path);
    auto hostCell = std::dynamic_pointer_cast<SearchHostCollectionViewCell>(cell);
    if (hostCell && path.row >= 0 && row < hosts_.rows().size()) {
        const HostInfo& host = hosts_.rows()[row];
        hostCell->showHost(host);
        // The user id is copied into the closure, so the action does not depend on the row still
        // being in the list.
        hostCell->avatarClickAction = [self = weakSelf<SearchViewController>(), userId = host.userId.value_or("")] {
            if (auto screen = self.lock()) screen->openUser(userId);
        };
    }
    return cell;
}

std::optional<ui::Size> SearchViewController::sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                     const ui::IndexPath&) {
    const double screenWidth = ui::Screen::main().size().width;
    if (searchType_ == Rooms) {
        const double width = (screenWidth - kRoomSpacing) / 2;
        // Two rooms per row at a 185:140 aspect: a 375-point screen with a spacing of 5 gives 185
        // by 140.
        return ui::Size{width, width * 140 / 185};
    }
    return ui::Size{screenWidth, kHostItemHeight};
}

void SearchViewController::openUser(const std::string& userId) {
    if (auto nav = navigationController()) nav->pushViewController(shell::OtherUserMainSeam::make(userId), true);
}

// --- sort bar -----------------------------------------------------------------------------------

long SearchViewController::numberOfRowsInColumn(widgets::UQDropDownMenu&, long, long leftOrRight, long) {
    // Only the left column has rows; the right one has none.
    return leftOrRight == 0 ? static_cast<long>(kSortTitles.size()) : 0;
}

std::string SearchViewController::titleForRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<long>(kSortTitles.size())) return {};
    return kSortTitles[static_cast<std::size_t>(path.row)];
}

std::string SearchViewController::titleForColumn(widgets::UQDropDownMenu&, long) {
    // The column title shows the selected sort row.
    return kSortTitles[static_cast<std::size_t>(currentSelectTypeIndex_)];
}

double SearchViewController::widthRatioOfLeftColumn(widgets::UQDropDownMenu&, long) { return 1; }

bool SearchViewController::haveRightTableViewInColumn(widgets::UQDropDownMenu&, long) { return false; }

void SearchViewController::didSelectRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<long>(kSortTitles.size())) return;
    currentSelectTypeIndex_ = path.row;
    currentSortType_ = sortTypeOfRow(path.row);
    // Stores the row, maps it to the server sort (row 2 gives 2, rows 0 and 1 give 1) and reloads
    // from the first page.
    getInitSearchData();
}

}  // namespace browse

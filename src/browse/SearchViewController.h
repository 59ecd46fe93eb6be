#pragma once

// SearchViewController: finds hosts ("主播") or live rooms ("直播间") by keyword. Two modes:
// - editing: a tag cloud of the server's system tags, the type switch as the search field's
//   left view, "取消" on the right (leaves the screen);
// - results: the keyword as a chip in the field (the field's text emptied), a sort bar
//   ("默认排序", "人气值", "关注量": sortWay 1, 1, 2) over a grid of hosts (one a row) or rooms
//   (two a row), "arrow" on the left (back to editing).
// Submitting (the Search key, or a tag tap) with a field holding nothing but U+0020 spaces
// repeats the chip's search in results mode, else toasts "请先输入关键词"; any other text is
// sent as typed, spaces included. Typing or deleting while the chip shows, the chip's icon and
// "arrow" go back to editing; results and the sort survive mode changes.
//
// Paging: each kind of result is a PagedRequest of its own (without controls: the footer follows
// the kind shown); every first-page search (a keyword, a type, a sort or a tag) starts a new
// generation, so only replies of the latest search apply: a late page of keyword "a" is never
// appended to the results of "b", and a reply lands only in the list of the kind it was asked
// for (changing the type drops whatever either list still runs). The load-more footer hides when no further page exists and after a failed
// page, until the next first-page search. Changing the type empties both lists and searches
// only with text in the field.
//
// A host's avatar opens the user's page (no login gate); a room result does nothing on tap.
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/browse/HostInfo.h"
#include "models/live/LiveInfo.h"
#include "models/shell/TagModel.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"
#include "widgets/DeleteTagLabel.h"
#include "widgets/PagedRequest.h"
#include "widgets/QVImageTitleHorizontalControl.h"
#include "widgets/UQDropDownMenu.h"
#include "widgets/UQDropDownMenuDataSource.h"
#include "widgets/UQDropDownMenuDelegate.h"
#include "widgets/WQTagListView.h"

namespace ui {
class GestureRecognizer;
}

namespace browse {

class SearchViewController : public shell::BaseViewController,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegateFlowLayout,
                             public ui::TextFieldDelegate,
                             public widgets::UQDropDownMenuDataSource,
                             public widgets::UQDropDownMenuDelegate {
    QV_VIEW_CLASS(SearchViewController, shell::BaseViewController)

public:
    enum SearchType : long { Hosts = 0, Rooms = 1 };

    static constexpr std::array<const char*, 3> kSortTitles = {"默认排序", "人气值", "关注量"};
    static constexpr std::array<const char*, 2> kTypeTitles = {"主播", "直播间"};
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kEmptyKeywordText = "请先输入关键词";
    static constexpr const char* kTypeImage = "downTriangle";
    static constexpr const char* kBackImage = "arrow";
    static constexpr const char* kChipIconImage = "x-myTag";
    static constexpr const char* kFieldTextColor = "9C9C9C";
    static constexpr double kFieldHeight = 28;
    static constexpr double kBarHeight = 44;
    static constexpr double kHostItemHeight = 230;
    static constexpr double kRoomSpacing = 2;
    static constexpr double kChipExtraWidth = 50;
    static constexpr double kChipFontSize = 14;

    static widgets::PagedList::Policy pagingPolicy();

    static std::shared_ptr<SearchViewController> make() { return foundation::Object::create<SearchViewController>(); }
    SearchViewController();
    ~SearchViewController() override;

    // --- fields
    long searchType() const { return searchType_; }
    const std::string& searchKeyWord() const { return searchKeyWord_; }
    const std::vector<HostInfo>& hostArray() const { return hosts_.rows(); }
    const std::vector<live::LiveInfo>& liveArray() const { return rooms_.rows(); }
    long currentSelectTypeIndex() const { return currentSelectTypeIndex_; }
    std::int64_t currentSortType() const { return currentSortType_; }
    const std::shared_ptr<shell::TagModel>& tag() const { return tag_; }
    bool isShowingResults() const;
    // The paging of the kind of result shown.
    const widgets::PagedList& paging() const { return searchType_ == Rooms ? rooms_.paging() : hosts_.paging(); }

    // --- parts
    const std::shared_ptr<widgets::WQTagListView>& tagListView() const { return tagListView_; }
    const std::shared_ptr<ui::CollectionView>& searchResultCollectionView() const { return searchResultCollectionView_; }
    const std::shared_ptr<ui::TextField>& txtSearch() const { return txtSearch_; }
    const std::shared_ptr<widgets::QVImageTitleHorizontalControl>& btnChangeSearchType() const {
        return btnChangeSearchType_;
    }
    const std::shared_ptr<widgets::DeleteTagLabel>& delegateTagLabel() const { return delegateTagLabel_; }
    const std::shared_ptr<widgets::UQDropDownMenu>& menu() const { return menu_; }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return footer_; }

    // --- actions
    void getSystemTags();
    void getInitSearchData();
    void loadMoreData();
    void showEditingMode();
    void showSearchMode();
    void showSearchType();
    void clearData();
    void tagLabelClick(ui::GestureRecognizer& tap);
    void searchBarEdit();
    // A choice in the type menu (0 hosts, 1 rooms).
    void chooseSearchType(long index);

    // --- lifecycle
    void initUIView() override;

    // --- text field
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, foundation::Utf16Range range,
                                         std::string_view replacement) override;

    // --- grid
    long numberOfItemsInSection(ui::CollectionView&, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& path) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                   const ui::IndexPath&) override;

    // --- sort bar
    long numberOfRowsInColumn(widgets::UQDropDownMenu&, long column, long leftOrRight, long leftRow) override;
    std::string titleForRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& path) override;
    std::string titleForColumn(widgets::UQDropDownMenu&, long column) override;
    double widthRatioOfLeftColumn(widgets::UQDropDownMenu&, long column) override;
    bool haveRightTableViewInColumn(widgets::UQDropDownMenu&, long column) override;
    void didSelectRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& path) override;

private:
    void request(const widgets::PagedList::Ticket& ticket);
    void onHosts(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<HostInfo>& hosts,
                 bool hasNextPage);
    void onRooms(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<live::LiveInfo>& rooms,
                 bool hasNextPage);
    void onFailed(long type, const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void afterReply();
    bool chipShown() const;
    void makeChip();
    void openUser(const std::string& userId);

    long searchType_ = Hosts;
    std::string searchKeyWord_;
    long currentSelectTypeIndex_ = 0;
    std::int64_t currentSortType_ = 1;
    std::shared_ptr<shell::TagModel> tag_;
    widgets::PagedRequest<HostInfo> hosts_{pagingPolicy()};
    widgets::PagedRequest<live::LiveInfo> rooms_{pagingPolicy()};

    std::shared_ptr<widgets::WQTagListView> tagListView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout_;
    std::shared_ptr<ui::CollectionView> searchResultCollectionView_;
    std::shared_ptr<ui::TextField> txtSearch_;
    std::shared_ptr<widgets::QVImageTitleHorizontalControl> btnChangeSearchType_;
    std::shared_ptr<widgets::DeleteTagLabel> delegateTagLabel_;
    std::shared_ptr<widgets::UQDropDownMenu> menu_;
    std::shared_ptr<ui::RefreshControl> footer_;
};

}  // namespace browse

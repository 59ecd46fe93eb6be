#pragma once

// ChannelViewController: the live rooms of one channel as a two-column grid of covers, a sort
// bar above it ("默认排序", "人气值", "关注量"), pull-to-refresh, load-more, and a placeholder that
// invites the user to go live while the channel has no rooms. A tap on a room enters it as a
// viewer (ViewerEntry). Shown as a page of the channel tab and pushed alone by the channel
// management page.
//
// Paging goes through a PagedRequest (page 1 on every refresh, then the page after the last one
// loaded; the footer hidden until the first page and by hasNextPage; a failed refresh keeps the
// counter; replies of an older refresh or of a load-more overtaken by a refresh are dropped).
// The sort rows send sortWay 1, 1 and 2. Reply blocks hold the screen weakly.
//
// Set currentChannel before the view loads. Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/live/LiveInfo.h"
#include "shell/BaseViewController.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/EmptyDataSetSource.h"
#include "ui/EmptyDataSetView.h"
#include "widgets/PagedRequest.h"
#include "widgets/RLKCollectionViewLayoutDataSourse.h"
#include "widgets/UQDropDownMenu.h"
#include "widgets/UQDropDownMenuDataSource.h"
#include "widgets/UQDropDownMenuDelegate.h"

namespace browse {

class ViewerEntry;

class ChannelViewController : public shell::BaseViewController,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate,
                              public widgets::RLKCollectionViewLayoutDataSourse,
                              public ui::EmptyDataSetSource,
                              public widgets::UQDropDownMenuDataSource,
                              public widgets::UQDropDownMenuDelegate {
    QV_VIEW_CLASS(ChannelViewController, shell::BaseViewController)

public:
    static constexpr std::array<const char*, 3> kSortTitles = {"默认排序", "人气值", "关注量"};
    static constexpr const char* kNoChannelText = "无频道数据,请重试";
    static constexpr const char* kEmptyTitle = "暂无直播,点击开启您的直播~";
    static constexpr double kEmptyTitleSize = 15;
    static constexpr const char* kEmptyImage = "success";
    static constexpr double kSortBarHeight = 44;
    static constexpr long kColumnCount = 2;
    static constexpr double kItemHeight = 200;
    static constexpr double kItemMargin = 1;
    static constexpr const char* kSortTextColor = "9C9C9C";

    static std::shared_ptr<ChannelViewController> make() {
        return foundation::Object::create<ChannelViewController>();
    }
    ChannelViewController();
    ~ChannelViewController() override;

    // --- fields
    const std::optional<ChannelRequestModel>& currentChannel() const { return currentChannel_; }
    void setCurrentChannel(std::optional<ChannelRequestModel> channel) { currentChannel_ = std::move(channel); }
    // The rooms shown, in reply order; null until the first page arrived.
    const std::vector<live::LiveInfo>* lives() const { return rooms_.hasArrived() ? &rooms_.rows() : nullptr; }
    long currentColumnCount() const { return currentColumnCount_; }
    // Reloads the grid.
    void setCurrentColumnCount(long count);
    // The page the next load-more asks for.
    std::int64_t pageIndex() const { return rooms_.paging().nextPage(); }
    const widgets::PagedList& paging() const { return rooms_.paging(); }
    long currentSelectTypeIndex() const { return currentSelectTypeIndex_; }
    std::int64_t currentSortType() const { return currentSortType_; }

    // --- parts
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<widgets::UQDropDownMenu>& sortMenu() const { return sortMenu_; }
    const std::shared_ptr<ui::EmptyDataSetView>& placeholder() const { return placeholder_; }
    const std::shared_ptr<ui::RefreshControl>& header() const { return rooms_.header(); }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return rooms_.footer(); }
    const std::shared_ptr<ViewerEntry>& entry() const { return entry_; }

    // --- loading and entering
    void getInitChannelLive();
    void getMoreChannelLive();
    void enterChannelWithSecret(const std::optional<std::string>& password, const live::LiveInfo& room);

    // --- lifecycle
    void initUIView() override;

    // --- grid
    long numberOfItemsInSection(ui::CollectionView&, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& path) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) override;

    // --- waterfall
    double heightForItemAtIndex(widgets::RLKCollectionViewLayout&, unsigned long index, double itemWidth) override;
    std::optional<double> columnCountInLayout(widgets::RLKCollectionViewLayout&) override;
    std::optional<double> columnMarginInLayout(widgets::RLKCollectionViewLayout&) override;
    std::optional<double> rowMarginInLayout(widgets::RLKCollectionViewLayout&) override;

    // --- placeholder
    std::optional<ui::AttributedString> titleForEmptyDataSet(ui::ScrollView&) override;
    std::shared_ptr<ui::Image> imageForEmptyDataSet(ui::ScrollView&) override;

    // --- sort bar
    long numberOfRowsInColumn(widgets::UQDropDownMenu&, long column, long leftOrRight, long leftRow) override;
    std::string titleForRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& path) override;
    std::string titleForColumn(widgets::UQDropDownMenu&, long column) override;
    double widthRatioOfLeftColumn(widgets::UQDropDownMenu&, long column) override;
    bool haveRightTableViewInColumn(widgets::UQDropDownMenu&, long column) override;
    std::optional<long> currentLeftSelectedRow(widgets::UQDropDownMenu&, long column) override;
    void didSelectRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& path) override;

protected:
    void didCreate() override;

private:
    void requestPage(const widgets::PagedList::Ticket& ticket);
    void onPage(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<live::LiveInfo>& rooms,
                bool hasNextPage);
    void onPageFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void afterReply();
    void placeholderTapped();

    std::optional<ChannelRequestModel> currentChannel_;
    long currentColumnCount_ = kColumnCount;
    long currentSelectTypeIndex_ = 0;
    std::int64_t currentSortType_ = 1;
    widgets::PagedRequest<live::LiveInfo> rooms_;

    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<widgets::UQDropDownMenu> sortMenu_;
    std::shared_ptr<ui::EmptyDataSetView> placeholder_;
    std::shared_ptr<ViewerEntry> entry_;
};

}  // namespace browse

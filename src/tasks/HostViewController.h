#pragma once

// HostViewController ("我是主播"): a host's orders outside any room, in two lists that share one
// place under the two-button header (ViewerHeaderView, 40 points): "想看我", the orders waiting
// for the host ("/confined/hosterList" with hType "1"), and over it, at alpha 0 until the
// header's right button fades it in over 0.3 s, "看过我", the orders done (hType "2"). An
// alpha-0 list takes no touches, so the list beneath it gets them.
//
// Each order is a section of one HostCell card (92 points); section 0 has a 45-point header
// with the list's title ("以下是未接的直播订单" / "以下是完成的直播订单"), every other section a
// 10-point gap. Swiping a card offers "删除", which takes the order the card showed (found by
// identity: the records are kept as shared pointers) out of that list on the device only; an
// order no longer in the list (a refresh replaced it meanwhile) is left alone. Nothing is sent,
// so the order comes back with the next refresh.
//
// Paging: both lists load when the screen opens, "想看我" first; pulling refreshes a list
// (page 1 under the waiting overlay), its footer asks the next page. The replies carry no
// hasNextPage: a reply without orders hides the footer, any other shows it. Each list pages
// through its own PagedRequest (Always, NonEmptyReply, Hide, KeepFooter), so the counter moves
// only when a page arrives (a failed load-more asks the same page again), one load-more runs at
// a time and a load-more overtaken by a refresh is dropped. The overlay goes once neither list
// is refreshing. A failure toasts "获取失败" (a refusal) or the transport's text; the orders
// stay. The list requests are registered with the screen and carry no roomId.
//
// Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/tasks/HroomTaskOutroom.h"
#include "shell/BaseViewController.h"
#include "tasks/OrderList.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedList.h"

namespace ui {
class RefreshControl;
class TableView;
}  // namespace ui

namespace tasks {

class ViewerHeaderView;

class HostViewController : public shell::BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
    QV_VIEW_CLASS(HostViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "HostViewController";
    static constexpr const char* kTitle = "我是主播";
    static constexpr const char* kNoSeeTitle = "想看我";
    static constexpr const char* kSeedTitle = "看过我";
    static constexpr const char* kNoSeeSectionTitle = "以下是未接的直播订单";
    static constexpr const char* kSeedSectionTitle = "以下是完成的直播订单";
    static constexpr const char* kNoSeeType = "1";
    static constexpr const char* kSeedType = "2";
    static constexpr const char* kNoSeeCellId = "noSeeTableViewCellId";
    static constexpr const char* kSeedCellId = "seedTableViewCellId";
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kFirstHeaderHeight = 45;
    static constexpr double kGapHeight = 10;
    static constexpr const char* kBackgroundColor = "F4F5F6";

    // One order as the lists hold it: its identity is what a swipe removes.
    using Order = std::shared_ptr<const HroomTaskOutroom>;
    enum class Which { NoSee = 0, Seed = 1 };

    static widgets::PagedList::Policy pagingPolicy();

    static std::shared_ptr<HostViewController> make() { return foundation::Object::create<HostViewController>(); }

    const std::shared_ptr<ui::TableView>& noSeeTableView() const { return list(Which::NoSee).table; }
    const std::shared_ptr<ui::TableView>& seedTableView() const { return list(Which::Seed).table; }
    const std::shared_ptr<ViewerHeaderView>& headerView() const { return headerView_; }
    const std::vector<Order>& noSeeDatas() const { return list(Which::NoSee).orders.rows(); }
    const std::vector<Order>& seedDatas() const { return list(Which::Seed).orders.rows(); }
    const std::vector<Order>& orders(Which which) const { return list(which).orders.rows(); }
    const widgets::PagedList& paging(Which which) const { return list(which).orders.paging(); }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader(Which which) const { return list(which).orders.header(); }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter(Which which) const { return list(which).orders.footer(); }

    // Page 1 of a list, under the waiting overlay.
    void refresh(Which which);
    // The next page of a list, when its PagedList allows one.
    void loadMore(Which which);
    // Takes `order` out of the list on the device, when it is still there.
    void removeOrder(Which which, const Order& order);

    void initUIView() override;

    // --- table data source and delegate
    long numberOfSectionsInTableView(ui::TableView& table) override;
    long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    std::vector<std::shared_ptr<ui::TableViewRowAction>> editActionsForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) override;

private:
    using List = OrderList<Order>;

    const List& list(Which which) const { return lists_[static_cast<std::size_t>(which)]; }
    List& list(Which which) { return lists_[static_cast<std::size_t>(which)]; }
    // The list a table shows; none for another table.
    std::optional<Which> whichOf(const ui::TableView& table) const;

    void buildList(Which which);
    void refreshNoSee() { refresh(Which::NoSee); }
    void refreshSeed() { refresh(Which::Seed); }
    void loadMoreNoSee() { loadMore(Which::NoSee); }
    void loadMoreSeed() { loadMore(Which::Seed); }
    void request(Which which, const widgets::PagedList::Ticket& ticket);
    void onPage(Which which, const widgets::PagedList::Ticket& ticket, const std::vector<HroomTaskOutroom>& orders);
    void onFailed(Which which, const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void afterReply();

    std::array<List, 2> lists_;
    std::shared_ptr<ViewerHeaderView> headerView_;
};

}  // namespace tasks

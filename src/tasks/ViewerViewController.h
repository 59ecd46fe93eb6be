#pragma once

// ViewerViewController ("我是观众"): a viewer's own orders outside any room, in two lists pinned
// below the two-button header (ViewerHeaderView): the orders not yet seen ("/confined/viewerList"
// vType "1", each with the button "取消") and, at alpha 0 until the header's right button fades
// it in over 0.3 s, the orders seen (vType "2", buttons by state, seenOrderButtons). Both load
// when the screen opens, the seen list first; rows are ViewerCells of 140 points.
//
// Paging: pulling a list refreshes it, its footer asks the next page; the footer follows the
// reply's hasNextPage. Each list pages through its own PagedRequest (Always, HasNextPage, Hide,
// HideFooter): a failed page hides the footer until a refresh, one load-more runs at a time and
// a load-more overtaken by a refresh is dropped. A failure toasts its text; the rows stay. The
// list requests are registered with the screen.
//
// The row buttons act on the order the row showed, by its taskId, when the reply comes, so a
// refresh in between never touches another order:
// - "取消": "/confined/cancelTask"; success toasts "取消成功", takes the order out of the
//   not-seen list and asks that list's page 1 again (the server's list has shrunk by one).
// - "删除" (deleteTask): "/confined/notShowTask" with which "1"; success toasts "删除成功" and
//   takes the order out of the seen list. A page of that list still out then (asked before the
//   delete, it may list the order) is asked again from page 1, so it cannot bring the order back.
// While an order's cancel or delete is out, its buttons send nothing more (a double tap would
// send it twice and toast "取消成功" and then "取消失败").
// - "申请退款": pushes RefundViewController with the order's taskId and rewardAmt.
// - "评价": the hint dialog of the evaluation (type 5, the reward as its TaskInfo's quenvoxAmt)
//   as a centred alert a background tap closes; its button closes it and sends
//   "/confined/evaluate" {taskId, cnt: the score, content: the text when one was typed,
//   source "2"}; success toasts "评价成功" and refreshes the seen list.
// - "联系客服": opens "tel://" + the setting "service.phone".
// Refusals toast "取消失败" / "操作失败", transport failures their text. These requests are not
// registered: an action the user took goes through even when the screen is left (its reply
// then changes nothing).
//
// Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/tasks/VRoomTaskOutroom.h"
#include "shell/BaseViewController.h"
#include "tasks/OrderList.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedList.h"
#include "widgets/PendingOrders.h"

namespace ui {
class AlertPresenter;
class RefreshControl;
class TableView;
}  // namespace ui

namespace tasks {

class ViewerHeaderView;

class ViewerViewController : public shell::BaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
    QV_VIEW_CLASS(ViewerViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "ViewerViewController";
    static constexpr const char* kTitle = "我是观众";
    static constexpr const char* kNoSeeType = "1";
    static constexpr const char* kSeedType = "2";
    static constexpr const char* kNoSeeCellId = "noSeeTableViewCellId";
    static constexpr const char* kSeedCellId = "seedTableViewCellId";
    static constexpr double kFadeDuration = 0.3;
    static constexpr const char* kBackgroundColor = "F4F5F6";

    // Button titles.
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kRefund = "申请退款";
    static constexpr const char* kEvaluate = "评价";
    static constexpr const char* kDelete = "删除";
    static constexpr const char* kService = "联系客服";
    // Toasts and the evaluation dialog.
    static constexpr const char* kCancelledText = "取消成功";
    static constexpr const char* kDeletedText = "删除成功";
    static constexpr const char* kEvaluatedText = "评价成功";
    static constexpr const char* kEvaluateButtonTitle = "发表评价";
    static constexpr const char* kDeleteWhich = "1";
    static constexpr const char* kEvaluationSource = "2";
    static constexpr const char* kServicePhoneSetting = "service.phone";
    static constexpr const char* kTelScheme = "tel://";

    enum class Which { NoSee = 0, Seed = 1 };

    static widgets::PagedList::Policy pagingPolicy();
    // The buttons of a seen order, rightmost first, by its states read as integers.
    static std::vector<std::string> seenOrderButtons(const std::optional<std::string>& oStatus,
                                                     const std::optional<std::string>& eStatus);

    static std::shared_ptr<ViewerViewController> make() { return foundation::Object::create<ViewerViewController>(); }

    const std::shared_ptr<ui::TableView>& noSeeTableView() const { return list(Which::NoSee).table; }
    const std::shared_ptr<ui::TableView>& seedTableView() const { return list(Which::Seed).table; }
    const std::shared_ptr<ViewerHeaderView>& headerView() const { return headerView_; }
    const std::vector<VRoomTaskOutroom>& willSeeArray() const { return list(Which::NoSee).orders.rows(); }
    const std::vector<VRoomTaskOutroom>& sawArray() const { return list(Which::Seed).orders.rows(); }
    const widgets::PagedList& paging(Which which) const { return list(which).orders.paging(); }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader(Which which) const { return list(which).orders.header(); }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter(Which which) const { return list(which).orders.footer(); }
    // The evaluation dialog last presented; null before the first.
    const std::shared_ptr<ui::AlertPresenter>& notiAlertController() const { return notiAlertController_; }

    void refresh(Which which);
    void loadMore(Which which);

    // The row buttons' actions.
    void cancelTask(const VRoomTaskOutroom& order);
    void deleteTask(const VRoomTaskOutroom& order);
    void requestRefund(const VRoomTaskOutroom& order);
    void evaluate(const VRoomTaskOutroom& order);
    void callService();

    void initUIView() override;

    // --- table data source and delegate
    long numberOfRowsInSection(ui::TableView& table, long) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    using List = OrderList<VRoomTaskOutroom>;

    const List& list(Which which) const { return lists_[static_cast<std::size_t>(which)]; }
    List& list(Which which) { return lists_[static_cast<std::size_t>(which)]; }
    std::optional<Which> whichOf(const ui::TableView& table) const;

    void buildList(Which which);
    void refreshNoSee() { refresh(Which::NoSee); }
    void refreshSeed() { refresh(Which::Seed); }
    void loadMoreNoSee() { loadMore(Which::NoSee); }
    void loadMoreSeed() { loadMore(Which::Seed); }
    void request(Which which, const widgets::PagedList::Ticket& ticket);
    void onPage(Which which, const widgets::PagedList::Ticket& ticket, const api::Task&,
                const std::vector<VRoomTaskOutroom>& orders, bool hasNextPage);
    void onFailed(Which which, const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void rowButton(Which which, const VRoomTaskOutroom& order, const std::string& title);
    // Takes the order with `taskId` out of a list; false when it is not there.
    bool removeOrder(Which which, const std::optional<std::string>& taskId);
    // Counts the order's cancel or delete as out; false (nothing to send) while one is.
    bool startAction(const VRoomTaskOutroom& order);
    // The failure block of an order's cancel or delete.
    api::FailureBlock actionFailed(const std::optional<std::string>& taskId);
    void onCancelled(const std::optional<std::string>& taskId);
    void onDeleted(const std::optional<std::string>& taskId);
    void onEvaluated();
    void onActionFailed(const std::optional<std::string>& msg);

    std::array<List, 2> lists_;
    // The orders whose cancel or delete is out.
    PendingOrders actionsOut_;
    std::shared_ptr<ViewerHeaderView> headerView_;
    std::shared_ptr<ui::AlertPresenter> notiAlertController_;
};

}  // namespace tasks

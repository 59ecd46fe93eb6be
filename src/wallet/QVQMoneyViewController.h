#pragma once

// QVQMoneyViewController ("Q码"): the prepaid balance account, pushed by the wallet home with the
// balance text of its summary (QVQMoneySeam).
//
// The header (MoneyHeaderView with "充值", 160 pt) shows "当前可用Q码:" and the text the screen
// was made with; "充值" pushes the recharge screen made with that same text. Below it, 10 pt
// apart, a white 60-pt strip holds the segmented control "充值记录" / "消费记录"
// (#segmentControl), and under that the table (#recordsTable) of the chosen list in 60-pt
// QVQMoneyTableViewCell rows: setRecord for a recharge, setConsume for a spending record, one
// reuse identifier for both.
//
// Both lists live in QVQMoneyViewModel, each paged on its own. The screen loads page 1 of the
// recharges when it loads; a pull loads page 1 of the chosen list, the footer its next page.
// Every load shows the waiting overlay (hidden once no request of either list runs). Whatever a
// reply brings, the header and footer stop loading and the footer shows while the chosen list
// has a further page; a failure or refusal toasts its message and keeps the rows. Choosing a
// segment shows that list from its top: an empty one loads its page 1, another one is shown from
// memory.
//
// Balance and records agree after a top-up: on every credited order
// (shell::kIapOrderCreditedNotification) the summary is asked again for the header (kept as it
// is on a failure or refusal; only the latest request's answer shows) and page 1 of the
// recharges is loaded again, both without overlay or toast.
//
// Built in code. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace foundation {
class Notification;
}

namespace ui {
class RefreshControl;
class SegmentedControl;
class TableView;
}  // namespace ui

namespace widgets {
class PagedList;
}

namespace wallet {

class MoneyHeaderView;
class MyPurseViewModel;
class QVQMoneyViewModel;

class QVQMoneyViewController : public shell::BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    QV_VIEW_CLASS(QVQMoneyViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "QVQMoneyViewController";
    static constexpr const char* kTitle = "Q码";
    static constexpr const char* kHeaderTitle = "当前可用Q码:";
    static constexpr const char* kHeaderButton = "充值";
    static constexpr const char* kRechargeSegment = "充值记录";
    static constexpr const char* kConsumeSegment = "消费记录";
    static constexpr double kHeaderHeight = 160;
    static constexpr double kSegmentGap = 10;
    static constexpr double kSegmentBoxHeight = 60;
    static constexpr double kSegmentInset = 10;
    static constexpr double kSegmentFontSize = 15;
    static constexpr double kRowHeight = 60;
    // currentIndex values.
    static constexpr int kRecharges = 0;
    static constexpr int kConsumes = 1;

    static std::shared_ptr<QVQMoneyViewController> initWithMoney(std::optional<std::string> money);
    explicit QVQMoneyViewController(std::optional<std::string> money);

    std::string className() const override { return kClassName; }

    // The balance text the screen was made with.
    const std::optional<std::string>& money() const { return money_; }
    int currentIndex() const { return currentIndex_; }
    const std::shared_ptr<QVQMoneyViewModel>& viewModel();
    const std::shared_ptr<MoneyHeaderView>& header() const { return header_; }
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::shared_ptr<ui::TableView>& table() const { return table_; }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return refreshHeader_; }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter() const { return refreshFooter_; }

    void loadData();
    void loadMoreData();
    void segmentValueChanged();
    void gotoRecharge();

    void initUIView() override;
    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    // One page of a list: page 1 (refresh) or the next; quiet: no overlay, no toast.
    void load(int list, bool refresh, bool quiet);
    void endRefreshing();
    void recordsFailed(bool quiet, const std::optional<std::string>& msg);
    const widgets::PagedList& currentPaging();
    bool currentListIsEmpty();
    void orderCredited(const foundation::Notification& notification);
    void fetchBalance();
    void balanceAnswered();

    std::optional<std::string> money_;
    int currentIndex_ = kRecharges;
    std::shared_ptr<QVQMoneyViewModel> viewModel_;
    std::shared_ptr<MyPurseViewModel> purse_;
    std::shared_ptr<MoneyHeaderView> header_;
    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::RefreshControl> refreshHeader_;
    std::shared_ptr<ui::RefreshControl> refreshFooter_;
};

}  // namespace wallet

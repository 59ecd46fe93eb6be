#pragma once

// QVCashAccountViewController ("现金账户"): the cash balance and the user's withdrawals, pushed
// by the wallet home (not in review mode).
//
// The header (MoneyHeaderView with "提现") shows "当前可用现金:" and the stored user record's
// `cashAccountCount` as it stands, until the figures ("/confined/getCashAccAmts", asked once)
// answer: then "￥<totalAmt>", and the two figure labels "￥<todayAmt>" (todayDrawMoneyLabel)
// and "￥<totalFoz>" (canDrawMoneyLabel). A failure or refusal toasts and leaves them. "提现"
// pushes the withdrawal screen with the figures' todayAmt (none before they came, so that
// screen refuses every amount).
//
// Below a 35-pt "提现记录" heading, the withdrawals in 44-pt rows (QVQMoneyTableViewCell's
// setCellWithDrawRecord: "提现 ￥<amount>" and the date), paged by QVCashAccountViewModel: the
// screen loads page 1 when it loads and on every pull (under the waiting overlay), the footer
// asks the next page and shows while the server says a further page exists. A failed or
// refused page toasts its message and keeps the rows.
//
// The layout "QVCashAccountViewController" (outlets tableView, headerContentView,
// canDrawMoneyLabel, todayDrawMoneyLabel, each also its view's accessibility id).
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "shell/LayoutScreen.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class RefreshControl;
}

namespace wallet {

class MoneyHeaderView;
class QVCashAccountViewModel;

class QVCashAccountViewController : public shell::LayoutScreen<QVCashAccountViewController>,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    QV_VIEW_CLASS(QVCashAccountViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "QVCashAccountViewController";
    static constexpr const char* kLayoutName = "QVCashAccountViewController";
    static constexpr const char* kTitle = "现金账户";
    static constexpr const char* kHeaderTitle = "当前可用现金:";
    static constexpr const char* kHeaderButton = "提现";
    static constexpr const char* kRecordsTitle = "提现记录";
    static constexpr const char* kBackground = "F7F7F7";
    static constexpr double kHeaderHeight = 160;
    static constexpr double kRowHeight = 44;
    static constexpr double kSectionHeaderHeight = 35;

    static std::shared_ptr<QVCashAccountViewController> make() {
        return foundation::Object::create<QVCashAccountViewController>();
    }
    static void registerLayout();
    // "￥<amount>" ("￥" alone without one).
    static std::string yuan(const std::optional<std::string>& amount);

    std::string className() const override { return kClassName; }

    std::shared_ptr<ui::TableView> tableView() const { return outlet<ui::TableView>("tableView"); }
    std::shared_ptr<ui::View> headerContentView() const { return outlet<ui::View>("headerContentView"); }
    std::shared_ptr<ui::Label> canDrawMoneyLabel() const { return outlet<ui::Label>("canDrawMoneyLabel"); }
    std::shared_ptr<ui::Label> todayDrawMoneyLabel() const { return outlet<ui::Label>("todayDrawMoneyLabel"); }
    const std::shared_ptr<MoneyHeaderView>& header() const { return header_; }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return refreshHeader_; }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter() const { return refreshFooter_; }
    const std::shared_ptr<QVCashAccountViewModel>& viewModel();

    void getCashAccAmts();
    void loadDrawRecord();
    void loadMoreDrawRecord();
    void gotoDrawMoney();

    void initUIView() override;
    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return kSectionHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void setUpMoneyLabel();
    void figuresFailed(const std::optional<std::string>& msg);
    void loadDataIsRefresh(bool refresh);
    void endRefreshing();
    void recordsFailed(const std::optional<std::string>& msg);

    std::shared_ptr<QVCashAccountViewModel> viewModel_;
    std::shared_ptr<MoneyHeaderView> header_;
    std::shared_ptr<ui::RefreshControl> refreshHeader_;
    std::shared_ptr<ui::RefreshControl> refreshFooter_;
};

}  // namespace wallet

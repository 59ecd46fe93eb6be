#pragma once

// MyPurseViewController ("我的钱包"): the wallet home the Mine tab pushes: a row each for the
// prepaid balance ("Q码", `quenvoxAmt`), the cash balance ("现金账户", `cashAmt`; not in review
// mode) and the received gifts ("我的礼物", `giftCount`), each in a section of its own under a
// 10-pt gap, 75-pt MyPurseTableViewCell rows.
//
// The wallet summary is asked for once when the view loads (under the waiting overlay; a
// failure toasts its message and leaves the list as it was) and again on every credited order
// (shell::kIapOrderCreditedNotification, without overlay or toast), so the balance follows a
// top-up made anywhere. Only the latest request's answer is applied. There are no rows before
// the first answer. An answer applied reads the review flag once: the rows, their values and
// where a tap goes all follow that reading until the next answer. A value missing or empty
// shows the title alone.
//
// A tap opens, by row: the prepaid account (QVQMoneySeam, with the applied `quenvoxAmt`), the
// cash account (QVCashAccountViewController), the received gifts (the registry's
// "MyGiftViewController").
//
// Each time it appears, purchases of the signed-in user that were paid but not yet credited go
// up again (PurchaseFlow::retryPending).
//
// The layout "MyPurseViewController" (outlet tableView). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/wallet/MyWalletInfo.h"
#include "shell/LayoutScreen.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace foundation {
class Notification;
}

namespace wallet {

class MyPurseViewModel;

class MyPurseViewController : public shell::LayoutScreen<MyPurseViewController>,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
    QV_VIEW_CLASS(MyPurseViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "MyPurseViewController";
    static constexpr const char* kLayoutName = "MyPurseViewController";
    static constexpr const char* kTitle = "我的钱包";
    static constexpr const char* kBackground = "F7F7F7";
    static constexpr double kRowHeight = 75;
    static constexpr double kSectionHeaderHeight = 10;

    // Where a row leads; `id` is its cell's accessibility id.
    enum class Opens { QMoney, Cash, Present };
    struct Row {
        const char* icon;
        const char* title;
        Opens opens;
        const char* id;
    };
    static constexpr Row kQMoneyRow{"Q码-钱包", "Q码", Opens::QMoney, "qMoneyRow"};
    static constexpr Row kCashRow{"图层-39", "现金账户", Opens::Cash, "cashRow"};
    static constexpr Row kPresentRow{"giftIcon", "我的礼物", Opens::Present, "giftRow"};

    static std::shared_ptr<MyPurseViewController> make() {
        return foundation::Object::create<MyPurseViewController>();
    }
    static void registerLayout();
    // A missing or empty text becomes "".
    static std::string chectStr(const std::optional<std::string>& text);

    std::string className() const override { return kClassName; }

    std::shared_ptr<ui::TableView> tableView() const { return outlet<ui::TableView>("tableView"); }
    const std::shared_ptr<MyPurseViewModel>& viewModel();
    // The rows and their values of the last applied answer (none before it).
    const std::vector<Row>& datas() const { return datas_; }
    const std::vector<std::string>& rightDatas() const { return rightDatas_; }

    void getInitDate();
    void gotoQMoney();
    void gotoCash();
    void gotoPresent();

    void initUIView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(rightDatas_.size()); }
    long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return kSectionHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void fetch(bool withWaiting);
    void answered();
    void failed(bool withWaiting, const std::optional<std::string>& msg);
    void configreRightArray();
    void orderCredited(const foundation::Notification& notification);
    void push(const std::shared_ptr<ui::ViewController>& screen);

    std::shared_ptr<MyPurseViewModel> viewModel_;
    std::vector<Row> datas_;
    std::vector<std::string> rightDatas_;
    // The summary of the last applied answer.
    std::optional<MyWalletInfo> summary_;
};

}  // namespace wallet

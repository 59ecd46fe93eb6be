/*
 * Drives the wallet home: it loads the wallet summary through MyPurseViewModel, turns it into the
 * parallel row and value lists the table shows, and opens a screen for a tapped row. initUIView
 * wires the table and the credited-order observer. viewDidLoad then makes the first fetch with the
 * overlay, and each credited order refetches without it. answered copies the model's summary,
 * rebuilds datas_ and rightDatas_ together and reloads; the table reads only those two vectors,
 * one section per entry.
 */
#include "wallet/MyPurseViewController.h"

#include <cstdint>
#include <utility>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "foundation/NotificationCenter.h"
#include "shell/ColorHex.h"
#include "shell/ScreenRegistry.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "wallet/MyPurseTableViewCell.h"
#include "wallet/MyPurseViewModel.h"
#include "wallet/PurchaseFlow.h"
#include "wallet/QVCashAccountViewController.h"
#include "wallet/QVQMoneySeam.h"
#include "widgets/ProfileLayout.h"

namespace wallet {

void MyPurseViewController::registerLayout() { profile::ProfileLayout::registerTableLayout(kLayoutName); }

// Applied to every row value, so a missing value reaches getAttributedTextWithTitle as an empty
// money part and only the title is styled.
std::string MyPurseViewController::chectStr(const std::optional<std::string>& text) {
    return text && !text->empty() ? *text : std::string();
}

const std::shared_ptr<MyPurseViewModel>& MyPurseViewController::viewModel() {
    // Created on first use and then reused, so every fetch shares one model and its latest-request
    // numbering.
    if (!viewModel_) {
        viewModel_ = MyPurseViewModel::make();
        registerVM(viewModel_);
    }
    return viewModel_;
}

void MyPurseViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    view()->setBackgroundColor(shell::ColorHex::hexStringToColor(kBackground));
    auto table = tableView();
    // Without the tableView outlet nothing below is set up, including the credited-order observer.
    if (!table) return;
    table->setBackgroundColor(shell::ColorHex::hexStringToColor(kBackground));
    table->setTableFooterView(ui::View::make(ui::Rect{}));
    table->setRowHeight(kRowHeight);
    table->registerLayout(MyPurseTableViewCell::kLayoutName, MyPurseTableViewCell::reuseIdentifier());
    // The table's data source, its delegate and the notification observer are all given this weak
    // reference.
    auto self = weakSelf<MyPurseViewController>();
    table->setDataSource(self);
    table->setTableDelegate(self);
    // Balances follow every order the server credits, whichever screen bought it.
    foundation::NotificationCenter::defaultCenter().addObserver(self, shell::kIapOrderCreditedNotification,
                                                                weakly(&MyPurseViewController::orderCredited));
}

void MyPurseViewController::viewDidLoad() {
    shell::BaseViewController::viewDidLoad();
    // The first fetch shows the waiting overlay and toasts a failure.
    getInitDate();
}

// --- the values -----------------------------------------------------------------------------

void MyPurseViewController::viewWillAppear(bool animated) {
    shell::LayoutScreen<MyPurseViewController>::viewWillAppear(animated);
    // Runs only when a shared PurchaseFlow exists.
    if (auto flow = PurchaseFlow::shared()) flow->retryPending();
}

void MyPurseViewController::getInitDate() { fetch(true); }

void MyPurseViewController::orderCredited(const foundation::Notification&) { fetch(false); }

void MyPurseViewController::fetch(bool withWaiting) {
    // withWaiting is also passed on to failed, so the overlay choice decides the toast as well.
    if (withWaiting) showWaiting();
    // The view model answers only its latest request, so an overtaken fetch ends in neither block.
    viewModel()->getMyWalletInfoOnSuccess(
        weakly(&MyPurseViewController::answered),
        weakly(&MyPurseViewController::failed, withWaiting));
}

void MyPurseViewController::answered() {
    hideWaiting();
    // summary_ is a copy, so configreRightArray and gotoQMoney work from the answer applied here.
    summary_ = viewModel()->walletInfoModel();
    configreRightArray();
    if (auto table = tableView()) table->reloadData();
}

void MyPurseViewController::failed(bool withWaiting, const std::optional<std::string>& msg) {
    hideWaiting();
    // A refetch that fails keeps the values it would have replaced, silently.
    if (withWaiting) showFailure(msg);
}

// Example: outside review, with quenvoxAmt "50", no cashAmt and giftCount "3", this gives the rows
// Q码, 现金账户 and 我的礼物 with the values "50", "" and "3"; in review it gives only Q码 and 我的礼物.
void MyPurseViewController::configreRightArray() {
    // One reading of the review flag for the rows, their values and the taps.
    const bool inReview = shell::QVAPPSingleton::instance().isInReview();
    // With no summary every value is empty, but the rows still appear.
    const MyWalletInfo info = summary_.value_or(MyWalletInfo{});
    // Both vectors are rebuilt side by side, so index i of one matches index i of the other; the
    // cell code reads rightDatas_ within the bound it checks on datas_.
    datas_.clear();
    rightDatas_.clear();
    datas_.push_back(kQMoneyRow);
    rightDatas_.push_back(chectStr(info.quenvoxAmt));
    if (!inReview) {
        datas_.push_back(kCashRow);
        rightDatas_.push_back(chectStr(info.cashAmt));
    }
    datas_.push_back(kPresentRow);
    rightDatas_.push_back(chectStr(info.giftCount));
}

// --- the table ------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> MyPurseViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    // A dequeued cell that is not a MyPurseTableViewCell is replaced by a plain empty cell.
    auto cell = std::dynamic_pointer_cast<MyPurseTableViewCell>(
        table.dequeueReusableCell(MyPurseTableViewCell::reuseIdentifier(), path));
    if (!cell) return ui::TableViewCell::make();
    // Each row is its own section, so path.section picks the row; an out-of-range section gets the
    // cell unfilled.
    if (path.section < 0 || path.section >= static_cast<long>(datas_.size())) return cell;
    const auto section = static_cast<std::size_t>(path.section);
    cell->setAccessibilityIdentifier(datas_[section].id);
    if (auto icon = cell->iconImageView()) icon->setImage(ui::Image::named(datas_[section].icon));
    if (auto label = cell->moneyLabel()) {
        label->setAttributedText(
            MyPurseTableViewCell::getAttributedTextWithTitle(datas_[section].title, rightDatas_[section]));
    }
    return cell;
}

std::shared_ptr<ui::View> MyPurseViewController::viewForHeaderInSection(ui::TableView&, long) {
    // Each section gets a fresh spacer as wide as the screen, at the section-header height, in the
    // page background.
    auto head = ui::View::make(ui::Rect{0, 0, ui::Screen::main().size().width, kSectionHeaderHeight});
    head->setBackgroundColor(shell::ColorHex::hexStringToColor(kBackground));
    return head;
}

void MyPurseViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // The row is deselected first, so the highlight clears even when the section is out of range.
    table.deselectRow(path, true);
    if (path.section < 0 || path.section >= static_cast<long>(datas_.size())) return;
    // The tap follows the Opens of the row built from the last answer, so in review mode section 1
    // opens the gifts rather than the cash account.
    switch (datas_[static_cast<std::size_t>(path.section)].opens) {
        case Opens::QMoney: gotoQMoney(); break;
        case Opens::Cash: gotoCash(); break;
        case Opens::Present: gotoPresent(); break;
    }
}

// Passes the applied summary's prepaid balance, or none before any summary.
void MyPurseViewController::gotoQMoney() { push(QVQMoneySeam::make(summary_ ? summary_->quenvoxAmt : std::nullopt)); }

void MyPurseViewController::gotoCash() { push(QVCashAccountViewController::make()); }

// The gifts screen is created through the screen registry by its registered name.
void MyPurseViewController::gotoPresent() { push(shell::ScreenRegistry::make(shell::ScreenRegistry::kMyGift)); }

void MyPurseViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Without a navigation controller the tap does nothing.
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

}  // namespace wallet

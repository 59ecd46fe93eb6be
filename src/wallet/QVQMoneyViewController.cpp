/*
 * Runs the prepaid balance screen: a header with the balance and a recharge button, a segmented
 * control choosing between two record lists, and a table fed by QVQMoneyViewModel. The table's
 * pull refresh and footer call loadData and loadMoreData. Every list request goes through load and
 * ends in endRefreshing or recordsFailed, which reload the table and set the refresh controls from
 * the shown list's paging. currentIndex_ decides which list the table callbacks, loads and paging
 * queries read. An observer of credited orders refreshes the balance through a MyPurseViewModel
 * made on demand, and quietly reloads page 1 of the recharges.
 */
#include "wallet/QVQMoneyViewController.h"

#include <utility>

#include "api/NotificationNames.h"
#include "foundation/NotificationCenter.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/MyPurseViewModel.h"
#include "wallet/QVQMoneyTableViewCell.h"
#include "wallet/QVQMoneyViewModel.h"
#include "wallet/RechargeQMoneyViewController.h"

namespace wallet {

using ui::LayoutConstraintMaker;

std::shared_ptr<QVQMoneyViewController> QVQMoneyViewController::initWithMoney(std::optional<std::string> money) {
    return foundation::Object::create<QVQMoneyViewController>(std::move(money));
}

QVQMoneyViewController::QVQMoneyViewController(std::optional<std::string> money) : money_(std::move(money)) {}

const std::shared_ptr<QVQMoneyViewModel>& QVQMoneyViewController::viewModel() {
    // Made on first use, and every list query in this file goes through this accessor. The model
    // therefore exists before the first load.
    if (!viewModel_) {
        viewModel_ = QVQMoneyViewModel::make();
        registerVM(viewModel_);
    }
    return viewModel_;
}

// --- building -----------------------------------------------------------------------------------

void QVQMoneyViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    // Matches the segment selected below and the list viewDidLoad loads first.
    currentIndex_ = kRecharges;

    header_ = MoneyHeaderView::initWithButton(true);
    // The header shows the balance text given at creation, or an empty text when there is none.
    // Its button is bound to gotoRecharge through weakly.
    header_->setTitle(kHeaderTitle, money_.value_or(""), kHeaderButton, weakly(&QVQMoneyViewController::gotoRecharge));
    view()->addSubview(header_);
    LayoutConstraintMaker::make(header_, [](LayoutConstraintMaker& make) {
        make.top().equalToSuperview();
        make.horizontalEdges().equalToSuperview();
        make.height().equalTo(kHeaderHeight);
    });

    auto segmentBox = ui::View::make();
    segmentBox->setBackgroundColor(ui::Color::white());
    view()->addSubview(segmentBox);
    LayoutConstraintMaker::make(segmentBox, [&](LayoutConstraintMaker& make) {
        make.below(header_, kSegmentGap);
        make.horizontalEdges().equalToSuperview();
        make.height().equalTo(kSegmentBoxHeight);
    });
    segmentedControl_ = ui::SegmentedControl::make({kRechargeSegment, kConsumeSegment});
    segmentedControl_->setAccessibilityIdentifier("segmentControl");
    segmentedControl_->setTintColor(themeColor());
    segmentedControl_->setBackgroundColor(ui::Color::white());
    segmentedControl_->setFont(ui::Font::systemFont(kSegmentFontSize));
    segmentedControl_->setSelectedSegmentIndex(kRecharges);
    segmentedControl_->addTarget(sharedSelf<QVQMoneyViewController>(), &QVQMoneyViewController::segmentValueChanged,
                                 ui::ControlEvent::ValueChanged);
    segmentBox->addSubview(segmentedControl_);
    LayoutConstraintMaker::make(segmentedControl_,
                                [](LayoutConstraintMaker& make) { make.edges().equalToSuperview().inset(kSegmentInset); });

    table_ = ui::TableView::make(view()->bounds(), ui::TableView::Style::Plain);
    table_->setAccessibilityIdentifier("recordsTable");
    table_->setBackgroundColor(ui::Color::clear());
    // The data source, the delegate and the credit observer all take this weak reference.
    auto self = weakSelf<QVQMoneyViewController>();
    table_->setDataSource(self);
    table_->setTableDelegate(self);
    table_->setRowHeight(kRowHeight);
    // Cells come from the layout QVQMoneyTableViewCell::registerLayout adds under this name and
    // are dequeued by the cell's reuse identifier.
    table_->registerLayout(QVQMoneyTableViewCell::kLayoutName, QVQMoneyTableViewCell::getCellReuseIdentifier());
    table_->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    table_->setSeparatorInset({});
    table_->setLayoutMargins({});
    view()->addSubview(table_);
    LayoutConstraintMaker::make(table_, [&](LayoutConstraintMaker& make) {
        make.top().equalTo(segmentBox, ui::LayoutAttribute::Bottom);
        make.horizontalEdges().equalToSuperview();
        make.bottom().equalToSuperview();
    });
    // Both controls are kept so that endRefreshing and segmentValueChanged can set them from the
    // shown list's paging.
    refreshHeader_ = addPullRefresh(table_, &QVQMoneyViewController::loadData);
    refreshFooter_ = addUpload(table_, &QVQMoneyViewController::loadMoreData);
    // An empty footer view keeps the plain table from drawing separators below the last row.
    table_->setTableFooterView(ui::View::make(ui::Rect{}));

    // Balance and records follow every order the server credits, whichever screen bought it.
    foundation::NotificationCenter::defaultCenter().addObserver(self, shell::kIapOrderCreditedNotification,
                                                                weakly(&QVQMoneyViewController::orderCredited));
}

void QVQMoneyViewController::viewDidLoad() {
    shell::BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::groupTableViewBackground());
    // The first load asks for page 1 of the recharges, with the waiting overlay.
    loadData();
}

void QVQMoneyViewController::gotoRecharge() {
    if (auto nav = navigationController()) nav->pushViewController(RechargeQMoneyViewController::initWithMoney(money_), true);
}

// --- the lists ----------------------------------------------------------------------------------

void QVQMoneyViewController::loadData() { load(currentIndex_, true, false); }

void QVQMoneyViewController::loadMoreData() { load(currentIndex_, false, false); }

void QVQMoneyViewController::load(int list, bool refresh, bool quiet) {
    // Both callbacks hold the controller weakly, so a reply arriving after the screen is gone does
    // nothing.
    auto success = weakly(&QVQMoneyViewController::endRefreshing);
    auto weak = weakSelf<QVQMoneyViewController>();
    auto failure = [weak, quiet](const std::optional<std::string>& msg) {
        if (auto self = weak.lock()) self->recordsFailed(quiet, msg);
    };
    // A next-page load passes the footer control to the view model. A refresh passes none.
    ui::RefreshControl* footer = refresh ? nullptr : refreshFooter_.get();
    // Any list value other than kConsumes asks for recharges.
    const bool asked = list == kConsumes
                           ? viewModel()->getMyConsumeRecordIsRefresh(refresh, success, failure, footer)
                           : viewModel()->chargeDetailIsRefresh(refresh, success, failure, footer);
    // The overlay shows only when the model reports that it sent a request and the load is not
    // quiet. The quiet reload after a credited order, for example, shows nothing.
    if (asked && !quiet) showWaiting();
}

void QVQMoneyViewController::endRefreshing() {
    // Hides the overlay only once no request of either list is still running. That way one list's
    // reply does not hide an overlay another list's load still needs.
    if (!viewModel()->isLoading()) hideWaiting();
    if (table_) table_->reloadData();
    // The controls belong to the list shown, whichever list the reply was for.
    currentPaging().applyTo(refreshHeader_.get(), refreshFooter_.get());
}

void QVQMoneyViewController::recordsFailed(bool quiet, const std::optional<std::string>& msg) {
    // A failure ends the controls the same way a success does, and keeps the rows already loaded.
    // It toasts the message unless the load was quiet.
    endRefreshing();
    if (!quiet) showFailure(msg);
}

const widgets::PagedList& QVQMoneyViewController::currentPaging() {
    return currentIndex_ == kConsumes ? viewModel()->consumePaging() : viewModel()->rechargePaging();
}

bool QVQMoneyViewController::currentListIsEmpty() {
    return currentIndex_ == kConsumes ? viewModel()->consumeRecordList().empty()
                                      : viewModel()->rechargeRecordList().empty();
}

void QVQMoneyViewController::segmentValueChanged() {
    // Any index other than the consume segment counts as recharges, and so does a missing control.
    // The index is set before loading because loadData loads the list currentIndex_ names.
    currentIndex_ = segmentedControl_ && segmentedControl_->selectedSegmentIndex() == kConsumes ? kConsumes : kRecharges;
    // Only an empty list is fetched. A list that already holds rows is shown from memory without
    // asking again.
    if (currentListIsEmpty()) {
        loadData();
    }
    if (table_) {
        table_->reloadData();
        // Each list shows from its top: an offset left from a longer list would show nothing.
        table_->setContentOffset({0, -table_->contentInset().top});
    }
    // The footer follows the list now shown.
    currentPaging().applyTo(refreshHeader_.get(), refreshFooter_.get());
}

// --- after a top-up -----------------------------------------------------------------------------

void QVQMoneyViewController::orderCredited(const foundation::Notification&) {
    // The recharges reload even while the spending list is shown. endRefreshing then reloads the
    // table and sets the controls from the list on screen, which need not be the one the reply was
    // for.
    fetchBalance();
    load(kRecharges, true, true);
}

void QVQMoneyViewController::fetchBalance() {
    // Made on the first credited order and kept for later ones.
    if (!purse_) {
        purse_ = MyPurseViewModel::make();
        registerVM(purse_);
    }
    auto weak = weakSelf<QVQMoneyViewController>();
    // A failed or refused summary leaves the header as it is; the view model answers only its
    // latest request, so an overtaken one changes nothing.
    purse_->getMyWalletInfoOnSuccess(
        [weak] {
            if (auto self = weak.lock()) self->balanceAnswered();
        },
        [](const std::optional<std::string>&) {});
}

void QVQMoneyViewController::balanceAnswered() {
    // If either the header or the purse model is missing, the header stays unchanged. Otherwise
    // the title text is replaced with the purse model's balance text; money_ keeps the text the
    // screen was made with.
    if (!header_ || !purse_) return;
    header_->setTitle(kHeaderTitle, purse_->quenvoxAmt());
}

// --- the table ----------------------------------------------------------------------------------

long QVQMoneyViewController::numberOfRowsInSection(ui::TableView&, long) {
    // This must read the same list as cellForRowAtIndexPath, since both go by currentIndex_.
    return static_cast<long>(currentIndex_ == kConsumes ? viewModel()->consumeRecordList().size()
                                                        : viewModel()->rechargeRecordList().size());
}

std::shared_ptr<ui::TableViewCell> QVQMoneyViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVQMoneyTableViewCell>(
        table.dequeueReusableCell(QVQMoneyTableViewCell::getCellReuseIdentifier(), path));
    // A dequeued cell of another class is replaced with a plain empty cell, so the table still
    // gets a row.
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // A negative row, or one past the end of the list, returns the dequeued cell without
    // configuring it.
    if (path.row < 0) return cell;
    const auto row = static_cast<std::size_t>(path.row);
    if (currentIndex_ == kConsumes) {
        const auto& records = viewModel()->consumeRecordList();
        if (row < records.size()) cell->setConsume(records[row]);
    } else {
        const auto& records = viewModel()->rechargeRecordList();
        if (row < records.size()) cell->setRecord(records[row]);
    }
    return cell;
}

void QVQMoneyViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Zero inset and margins on each cell, matching the table's settings, let the separators run
    // the full width.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void QVQMoneyViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Rows are display only. A tap just removes the highlight with an animation.
    table.deselectRow(path, true);
}

}  // namespace wallet

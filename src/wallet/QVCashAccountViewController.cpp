/*
 * Shows the cash account screen: a header with the balance and a button to the withdrawal screen,
 * two amount figures, and a paged table of records. registerLayout builds the view tree under
 * kLayoutName and names its outlets, which initUIView then wires up with the header, the table's
 * data source and delegate, and the pull-to-refresh and load-more controls. viewDidLoad asks the
 * view model for the figures and the first page of records, and their callbacks update the labels
 * or reload the table. The view model is made lazily on first use and holds the amounts, the
 * record list and the paging state the table reads.
 */
#include "wallet/QVCashAccountViewController.h"

#include <utility>

#include "api/QVAPPSingleton.h"
#include "shell/ColorHex.h"
#include "ui/Font.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/QVCashAccountViewModel.h"
#include "wallet/QVDrawMoneyViewController.h"
#include "wallet/QVQMoneyTableViewCell.h"
#include "widgets/ProfileLayout.h"

namespace wallet {

namespace {

using profile::ProfileLayout;
using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// Left and right inset of the section header's title.
constexpr double kAccountMargin = 15;
// Height of the white band that holds both figures.
constexpr double kFiguresHeight = 60;
// Used twice: the gap above the figures band and the gap above the table.
constexpr double kFiguresGap = 10;
constexpr const char* kTextColor = "2b2b2b";
// Each figure shows this until the amounts arrive.
constexpr const char* kFigureUnset = "￥--";

ui::Color colour(const char* hex) { return shell::ColorHex::hexStringToColor(hex); }

}  // namespace

// An absent amount still yields the currency sign alone: nullopt gives "￥", and "12.50" gives
// "￥12.50".
std::string QVCashAccountViewController::yuan(const std::optional<std::string>& amount) {
    return "￥" + amount.value_or("");
}

// --- the layout -----------------------------------------------------------------------------

void QVCashAccountViewController::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The root takes the main screen's bounds; the views inside are placed by constraints
        // against it.
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        auto headerBox = ui::View::make();
        root->addSubview(headerBox);
        // initUIView reads this box back through headerContentView() to put the header view into
        // it.
        b.namedOutlet("headerContentView", headerBox);
        LayoutConstraintMaker::make(headerBox, [](LayoutConstraintMaker& make) {
            make.top().equalToSuperview();
            make.horizontalEdges().equalToSuperview();
            make.height().equalTo(kHeaderHeight);
        });

        // The two figures side by side, each under its caption.
        auto figures = ui::View::make();
        figures->setBackgroundColor(ui::Color::white());
        root->addSubview(figures);
        LayoutConstraintMaker::make(figures, [&](LayoutConstraintMaker& make) {
            make.below(headerBox, kFiguresGap);
            make.horizontalEdges().equalToSuperview();
            make.height().equalTo(kFiguresHeight);
        });
        // Each figure takes half the screen width. On a 375-wide screen the first starts at 0 and
        // the second at 187.5, both 187.5 wide.
        const double half = ui::Screen::main().size().width / 2;
        struct Figure {
            const char* caption;
            const char* outlet;
        };
        const Figure parts[] = {{"累计可提现", "canDrawMoneyLabel"}, {"今日可提现", "todayDrawMoneyLabel"}};
        for (int i = 0; i < 2; ++i) {
            auto caption = ProfileLayout::label(parts[i].caption, ui::Font::systemFont(12), ui::Color::gray());
            auto value = ProfileLayout::label(kFigureUnset, ui::Font::systemFont(16), colour(kTextColor));
            figures->addSubview(caption);
            figures->addSubview(value);
            // Only the value label becomes an outlet; the captions keep their fixed text.
            b.namedOutlet(parts[i].outlet, value);
            LayoutConstraintMaker::make(caption, [&](LayoutConstraintMaker& make) {
                make.left().equalTo(half * i);
                make.top().equalTo(10);
                make.width().equalTo(half);
                make.height().equalTo(16);
            });
            LayoutConstraintMaker::make(value, [&](LayoutConstraintMaker& make) {
                make.left().equalTo(half * i);
                make.below(caption, 4);
                make.width().equalTo(half);
                make.height().equalTo(22);
            });
        }

        auto table = ui::TableView::make(root->bounds());
        root->addSubview(table);
        // initUIView and the reload paths reach the table only through this outlet and skip their
        // work when it is absent.
        b.namedOutlet("tableView", table);
        LayoutConstraintMaker::make(table, [&](LayoutConstraintMaker& make) {
            make.below(figures, kFiguresGap);
            make.horizontalEdges().equalToSuperview();
            make.bottom().equalToSuperview();
        });
    });
}

// Made and registered on the first call only; every later call returns the same model, so the
// figures, records and paging share one place.
const std::shared_ptr<QVCashAccountViewModel>& QVCashAccountViewController::viewModel() {
    if (!viewModel_) {
        viewModel_ = QVCashAccountViewModel::make();
        registerVM(viewModel_);
    }
    return viewModel_;
}

void QVCashAccountViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    // Kept in header_ so setUpMoneyLabel can retitle it once the amounts arrive.
    header_ = MoneyHeaderView::initWithButton(true);
    const auto& stored = shell::QVAPPSingleton::instance().currentLoginUserInfo();
    // The stored record's balance as it stands, until the figures come.
    header_->setTitle(kHeaderTitle, stored ? stored->cashAccountCount.value_or("") : std::string(), kHeaderButton,
                      weakly(&QVCashAccountViewController::gotoDrawMoney));
    if (auto box = headerContentView()) {
        box->addSubview(header_);
        LayoutConstraintMaker::make(header_, [](LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });
    }

    auto table = tableView();
    // Without the table outlet, no data source or refresh controls are set.
    if (!table) return;
    auto self = weakSelf<QVCashAccountViewController>();
    table->setDataSource(self);
    table->setTableDelegate(self);
    table->registerLayout(QVQMoneyTableViewCell::kLayoutName, QVQMoneyTableViewCell::getCellReuseIdentifier());
    table->setRowHeight(kRowHeight);
    table->setTableFooterView(ui::View::make(ui::Rect{}));
    table->setBackgroundColor(colour(kBackground));
    table->setSeparatorInset({});
    table->setLayoutMargins({});
    // Pull-to-refresh reloads the first page and the footer loads the next. refreshFooter_ is also
    // handed to the view model in loadDataIsRefresh.
    refreshHeader_ = addPullRefresh(table, &QVCashAccountViewController::loadDrawRecord);
    refreshFooter_ = addUpload(table, &QVCashAccountViewController::loadMoreDrawRecord);
}

void QVCashAccountViewController::viewDidLoad() {
    shell::BaseViewController::viewDidLoad();
    view()->setBackgroundColor(colour(kBackground));
    // The figures and the records are requested separately, and either may answer first.
    getCashAccAmts();
    loadDrawRecord();
}

// --- the figures ----------------------------------------------------------------------------

void QVCashAccountViewController::getCashAccAmts() {
    // On success nothing is passed in; setUpMoneyLabel reads the amounts back from the view model.
    viewModel()->getCashAccAmtsOnSuccess(weakly(&QVCashAccountViewController::setUpMoneyLabel),
                                         weakly(&QVCashAccountViewController::figuresFailed));
}

void QVCashAccountViewController::figuresFailed(const std::optional<std::string>& msg) { showFailure(msg); }

void QVCashAccountViewController::setUpMoneyLabel() {
    const auto& amounts = viewModel()->cashAccAmts();
    // Until the view model holds amounts, nothing changes and the placeholders stay.
    if (!amounts) return;
    // The header shows totalAmt. The labels named canDrawMoneyLabel and todayDrawMoneyLabel show
    // totalFoz and todayAmt.
    if (header_) header_->setTitle(kHeaderTitle, yuan(amounts->totalAmt));
    if (auto label = todayDrawMoneyLabel()) label->setText(yuan(amounts->todayAmt));
    if (auto label = canDrawMoneyLabel()) label->setText(yuan(amounts->totalFoz));
}

void QVCashAccountViewController::gotoDrawMoney() {
    auto nav = navigationController();
    // Without a navigation controller the header button does nothing.
    if (!nav) return;
    auto screen = QVDrawMoneyViewController::make();
    const auto& amounts = viewModel()->cashAccAmts();
    // None before the figures: the withdrawal then allows nothing.
    screen->setTodayAmt(amounts ? amounts->todayAmt : std::nullopt);
    nav->pushViewController(screen, true);
}

// --- the records ----------------------------------------------------------------------------

void QVCashAccountViewController::loadDrawRecord() { loadDataIsRefresh(true); }

void QVCashAccountViewController::loadMoreDrawRecord() { loadDataIsRefresh(false); }

void QVCashAccountViewController::loadDataIsRefresh(bool refresh) {
    // The footer control is passed so the view model can drive it. asked is false when no request
    // went out, and then no waiting indicator is shown.
    const bool asked = viewModel()->getMyWithDrawRecordIsRefresh(
        refresh, weakly(&QVCashAccountViewController::endRefreshing),
        weakly(&QVCashAccountViewController::recordsFailed), refreshFooter_.get());
    if (asked) showWaiting();
}

void QVCashAccountViewController::endRefreshing() {
    const auto& paging = viewModel()->paging();
    // The waiting indicator hides only when neither a refresh nor a load-more is still running, so
    // one finishing does not hide the other's.
    if (!paging.isRefreshing() && !paging.isLoadingMore()) hideWaiting();
    // The paging state updates both refresh controls, and then the table reloads from
    // darwRecordList.
    paging.applyTo(refreshHeader_.get(), refreshFooter_.get());
    if (auto table = tableView()) table->reloadData();
}

void QVCashAccountViewController::recordsFailed(const std::optional<std::string>& msg) {
    // A failed page still ends the refresh controls and the waiting indicator before the message
    // is shown.
    endRefreshing();
    showFailure(msg);
}

long QVCashAccountViewController::numberOfRowsInSection(ui::TableView&, long) {
    // One row for each record the view model holds, in every section asked for.
    return static_cast<long>(viewModel()->darwRecordList().size());
}

std::shared_ptr<ui::TableViewCell> QVCashAccountViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVQMoneyTableViewCell>(
        table.dequeueReusableCell(QVQMoneyTableViewCell::getCellReuseIdentifier(), path));
    // A dequeued cell of another type is replaced by a plain empty cell.
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const auto& records = viewModel()->darwRecordList();
    // A row outside the record list leaves the cell as it was dequeued.
    if (path.row >= 0 && path.row < static_cast<long>(records.size())) {
        cell->setCellWithDrawRecord(records[static_cast<std::size_t>(path.row)]);
    }
    return cell;
}

std::shared_ptr<ui::View> QVCashAccountViewController::viewForHeaderInSection(ui::TableView&, long) {
    const double width = ui::Screen::main().size().width;
    // Built anew on each call, full screen width and kSectionHeaderHeight tall.
    auto head = ui::View::make(ui::Rect{0, 0, width, kSectionHeaderHeight});
    head->setBackgroundColor(colour(kBackground));
    auto title = ProfileLayout::label(kRecordsTitle, ui::Font::systemFont(14), colour(kTextColor),
                                      ui::TextAlignment::Left);
    title->setBackgroundColor(colour(kBackground));
    // Example: with kAccountMargin 15 on a 375-wide screen, the title runs from x 15 with width
    // 345.
    title->setFrame({kAccountMargin, 0, width - 2 * kAccountMargin, kSectionHeaderHeight});
    head->addSubview(title);
    return head;
}

void QVCashAccountViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Zero insets and margins on every displayed cell, matching the zero values set on the table
    // in initUIView.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void QVCashAccountViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Selection is undone at once, animated; choosing a row opens nothing.
    table.deselectRow(path, true);
}

}  // namespace wallet

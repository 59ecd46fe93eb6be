/*
 * Runs the bank card screen: a one-row table whose row shows either the stored card or an add-card
 * prompt, with a footer notice below. Every path reads and writes the shared state in
 * myBankCardInfoModel. The fetch started in viewDidLoad sets it through cardAnswered, a removal
 * clears it, and the row, swipe and selection handlers decide from it. removing_ allows one
 * removal at a time and blocks swiping while a removal runs. A removal here, or a binding through
 * the pushed add-card screen, ends by running onBankCardStatusChangeBlock.
 */
#include "wallet/MyBankCardViewController.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Settings.h"
#include "ui/Font.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/MyBankCardTableViewCell.h"
#include "widgets/ProfileLayout.h"

namespace wallet {

// The fields are set on a freshly made screen; the card passed here is what the row shows until
// cardAnswered replaces it.
std::shared_ptr<MyBankCardViewController> MyBankCardViewController::make(bool hasSetTransPSW,
                                                                          Block onBankCardStatusChangeBlock,
                                                                          const std::optional<MyBankCardInfoModel>& card) {
    auto screen = make();
    screen->hasSetTransPSW = hasSetTransPSW;
    screen->onBankCardStatusChangeBlock = std::move(onBankCardStatusChangeBlock);
    screen->myBankCardInfoModel = card;
    return screen;
}

void MyBankCardViewController::ensureLayout() {
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
}

void MyBankCardViewController::registerLayout() { profile::ProfileLayout::registerTableLayout(kLayoutName); }

// The service number is read from settings on each call, so the footer uses the value present when
// the UI is built.
std::string MyBankCardViewController::footerText() {
    return foundation::Format::format(kFooterFormat, foundation::Settings::shared().get(kServicePhoneSetting));
}

// --- building -------------------------------------------------------------------------------

void MyBankCardViewController::loadView() {
    // The screen layout is registered before the base loadView runs, so it can be found under
    // kLayoutName.
    ensureLayout();
    shell::LayoutScreen<MyBankCardViewController>::loadView();
}

void MyBankCardViewController::viewDidLoad() {
    // The table knows its row before the screen's own set-up asks for it.
    if (auto table = tableView()) {
        MyBankCardTableViewCell::ensureLayout();
        // Registering the cell layout under its reuse identifier lets cellForRowAtIndexPath
        // dequeue MyBankCardTableViewCell instances.
        table->registerLayout(MyBankCardTableViewCell::kLayoutName, MyBankCardTableViewCell::kReuseIdentifier);
    }
    shell::BaseViewController::viewDidLoad();
    // The fetch starts on every load; a card preset by the opener stays on screen until the fetch
    // answers.
    refreshMyBankCardInfo();
}

void MyBankCardViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    auto table = tableView();
    if (!table) return;
    table->setAccessibilityIdentifier("tableView");
    table->setRowHeight(kRowHeight);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // The table receives this screen through weakSelf, as its data source and as its delegate.
    auto self = weakSelf<MyBankCardViewController>();
    table->setDataSource(self);
    table->setTableDelegate(self);

    const double width = ui::Screen::main().bounds().width();
    footerLabel_ = ui::Label::make();
    footerLabel_->setAccessibilityIdentifier("footerLabel");
    footerLabel_->setNumberOfLines(0);
    footerLabel_->setFont(ui::Font::systemFont(kFooterFontSize));
    footerLabel_->setTextColor(ui::Color::lightGray());
    footerLabel_->setText(footerText());
    // The text is measured at the screen width minus 10 pt on each side, with unbounded height; on
    // a 375-pt screen the label is 355 pt wide and the footer is 20 pt taller than the text.
    const ui::Size text = footerLabel_->sizeThatFits({width - 2 * kFooterMargin, 0});
    footerLabel_->setFrame({kFooterMargin, kFooterMargin, width - 2 * kFooterMargin, text.height});
    auto footer = ui::View::make({0, 0, width, text.height + 2 * kFooterMargin});
    footer->addSubview(footerLabel_);
    table->setTableFooterView(footer);
}

void MyBankCardViewController::reload() {
    if (auto table = tableView()) table->reloadData();
}

// --- the card -------------------------------------------------------------------------------

void MyBankCardViewController::refreshMyBankCardInfo() {
    showWaiting();
    // cardAnswered hides the waiting overlay in both of its branches.
    cardFetch_.start(*this, weakly(&MyBankCardViewController::cardAnswered));
}

void MyBankCardViewController::cardAnswered(bool accepted, const std::optional<MyBankCardInfoModel>& card,
                                            const std::optional<std::string>& msg) {
    hideWaiting();
    if (accepted) {
        // An accepted answer without a card empties the model, which the row then shows as the add
        // prompt.
        myBankCardInfoModel = card;
    } else {
        // A refusal is no answer: not "no card" either, but nothing to show or remove.
        myBankCardInfoModel.reset();
        showFailure(msg);
    }
    // The table reloads in both cases, so the row switches between the card and the add prompt to
    // match the model.
    reload();
}

// --- the row --------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> MyBankCardViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<MyBankCardTableViewCell>(
        table.dequeueReusableCell(MyBankCardTableViewCell::kReuseIdentifier, path));
    // If the dequeued cell is not a bank-card cell, a plain cell is returned so the table never
    // gets null.
    if (!cell) return ui::TableViewCell::make();
    // The swipe delegate is set on every reuse, so swipeActionCellShouldSwipe always decides from
    // this screen's current model.
    cell->setSwipeDelegate(weakSelf<MyBankCardViewController>());
    if (myBankCardInfoModel) {
        cell->configCardInfo(*myBankCardInfoModel);
        auto weak = weakSelf<MyBankCardViewController>();
        // The handler holds only a weak reference to the screen and returns true; a tap after the
        // screen has gone removes nothing.
        cell->setRightButtons({{kDeleteTitle, themeColor(), [weak](ui::SwipeActionCell&, size_t) {
                                    if (auto screen = weak.lock()) screen->deleteCurrentBank();
                                    return true;
                                }}});
    } else {
        cell->configAsAddCard();
        // Clearing the buttons keeps a reused cell from keeping the delete button it had while
        // showing a card.
        cell->setRightButtons({});
    }
    return cell;
}

bool MyBankCardViewController::swipeActionCellShouldSwipe(ui::SwipeActionCell&) {
    // Swiping is allowed only on the card row and not during a removal, so the delete button
    // cannot send a second request.
    return myBankCardInfoModel.has_value() && !removing_;
}

void MyBankCardViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    // On the card row a tap only deselects; only the add row opens the form.
    if (!myBankCardInfoModel) openAddCard();
}

void MyBankCardViewController::openAddCard() {
    auto nav = navigationController();
    // The form is pushed only while this screen is on top, so a repeated tap cannot stack a second
    // form.
    if (!nav || nav->topViewController().get() != this) return;
    auto weak = weakSelf<MyBankCardViewController>();
    // The block is copied now, so it can still run if the screen has gone by the time the card is
    // bound.
    auto ownAtPush = onBankCardStatusChangeBlock;
    auto bound = [weak, ownAtPush] {
        if (auto screen = weak.lock()) {
            // With the screen alive, the fetch starts first and the block is then read afresh, so
            // a block replaced after the push is the one that runs.
            screen->refreshMyBankCardInfo();
            auto own = screen->onBankCardStatusChangeBlock;
            if (own) own();
        } else if (ownAtPush) {
            ownAtPush();
        }
    };
    nav->pushViewController(AddBankCardViewController::make(hasSetTransPSW, std::move(bound)), true);
}

// --- removing -------------------------------------------------------------------------------

void MyBankCardViewController::deleteCurrentBank() {
    // A call while a removal is pending, or when there is no card, returns without sending
    // anything.
    if (removing_ || !myBankCardInfoModel) return;
    removing_ = true;
    showWaiting();
    auto weak = weakSelf<MyBankCardViewController>();
    // Copied at sending time for the case where the screen has gone when the answer arrives.
    auto blockAtSend = onBankCardStatusChangeBlock;
    // Not registered: once it went out, the server decides, whatever became of the screen.
    api::WebClient::sharedClient().removeBankCard(
        [weak, blockAtSend](const api::Task&, bool removed) {
            if (auto screen = weak.lock()) {
                screen->removalAnswered(removed);
            } else if (removed && blockAtSend) {
                blockAtSend();
            }
        },
        weakly(&MyBankCardViewController::removalFailed));
}

void MyBankCardViewController::removalAnswered(bool removed) {
    // The flag is cleared first on every answer, so after a refusal the card can be swiped and
    // removed again.
    removing_ = false;
    hideWaiting();
    if (!removed) {
        showFailure(std::string(kRemoveRefused));
        return;
    }
    showSuccess(std::string(kRemoved));
    // A fetch still out was sent before the card went: its answer would bring it back.
    cardFetch_.overtake();
    myBankCardInfoModel.reset();
    reload();
    // The block is copied before the call, so it may replace onBankCardStatusChangeBlock while it
    // runs.
    auto block = onBankCardStatusChangeBlock;
    if (block) block();
}

void MyBankCardViewController::removalFailed(const std::optional<std::string>& msg) {
    removing_ = false;
    hideWaiting();
    showFailure(msg);
}

}  // namespace wallet

/*
 * Runs the viewer's two order lists, each an OrderList in lists_ indexed by Which, holding its own
 * paged request, table, list type and cell id. initUIView loads the header, builds both tables
 * under it, hides the seen table behind alpha 0, wires the header's taps to swap them and
 * refreshes both lists. Every page request carries the ticket PagedList issued, so arrived and
 * failed can drop stale replies. Row buttons go through rowButton by title; cancel and delete are
 * kept to one request per taskId by actionsOut_, which each reply clears before the row is
 * removed.
 */
#include "tasks/ViewerViewController.h"

#include <algorithm>
#include <utility>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "models/tasks/TaskInfo.h"
#include "shell/ColorHex.h"
#include "tasks/RefundViewController.h"
#include "tasks/TaskVocabulary.h"
#include "tasks/ViewerCell.h"
#include "tasks/ViewerHeaderView.h"
#include "ui/AlertPresenter.h"
#include "ui/Application.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/ViewAnimation.h"
#include "widgets/HintAlertView.h"

namespace tasks {

using widgets::PagedList;

// Both lists share these four choices; how each behaves is decided inside PagedList.
PagedList::Policy ViewerViewController::pagingPolicy() {
    PagedList::Policy policy;
    policy.advance = PagedList::Advance::Always;
    policy.moreBy = PagedList::MoreBy::HasNextPage;
    policy.atEnd = PagedList::AtEnd::Hide;
    policy.onFailure = PagedList::OnFailure::HideFooter;
    return policy;
}

std::vector<std::string> ViewerViewController::seenOrderButtons(const std::optional<std::string>& oStatus,
                                                                const std::optional<std::string>& eStatus) {
    // eStatus 1 adds the evaluate button to whichever set oStatus picks; for example oStatus "1"
    // with eStatus "1" gives refund, evaluate, delete.
    const bool canEvaluate = statusNumber(eStatus) == 1;
    switch (statusNumber(oStatus)) {
        case 1:  // 订单已完成
            if (canEvaluate) return {kRefund, kEvaluate, kDelete};
            return {kRefund, kDelete};
        case 2:  // 退款申请中
        case 4:  // 申请失败
            if (canEvaluate) return {kService, kEvaluate};
            return {kService};
        case 3:  // 申请成功
            if (canEvaluate) return {kDelete, kEvaluate};
            return {kDelete};
        // Any other oStatus, or one that is absent, gives a row without buttons.
        default:
            return {};
    }
}

// --- building -------------------------------------------------------------------------------

void ViewerViewController::initUIView() {
    // Types and cell ids are set before the refresh at the end, whose requests send the list's
    // type.
    list(Which::NoSee).type = kNoSeeType;
    list(Which::NoSee).cellId = kNoSeeCellId;
    list(Which::Seed).type = kSeedType;
    list(Which::Seed).cellId = kSeedCellId;

    // The header is loaded before buildList so each table can be pinned under it; without a header
    // the tables start at a fixed kHeight.
    headerView_ = ViewerHeaderView::load();
    if (headerView_) {
        headerView_->setFrame({0, 0, view()->bounds().size.width, ViewerHeaderView::kHeight});
        view()->addSubview(headerView_);
    }
    navigationItem()->setTitle(kTitle);

    // The seen table is hidden so the screen opens on the not-seen list, matching the left button
    // the header selects on load.
    buildList(Which::Seed);
    buildList(Which::NoSee);
    seedTableView()->setAlpha(0);

    if (headerView_) {
        std::weak_ptr<ui::TableView> noSee = noSeeTableView();
        std::weak_ptr<ui::TableView> seed = seedTableView();
        // The tables are captured weakly so the header's block does not keep them alive; index 1
        // shows the seen table, any other index the not-seen one.
        headerView_->setHeaderViewClick([noSee, seed](long index) {
            auto shown = index == 1 ? seed.lock() : noSee.lock();
            auto hidden = index == 1 ? noSee.lock() : seed.lock();
            // The hidden table vanishes at once while the shown one fades in over kFadeDuration.
            if (hidden) hidden->setAlpha(0);
            ui::ViewAnimation::animate(kFadeDuration, [weakShown = std::weak_ptr<ui::TableView>(shown)] {
                if (auto table = weakShown.lock()) table->setAlpha(1);
            });
        });
    }

    // The seen list is asked first.
    refresh(Which::Seed);
    refresh(Which::NoSee);
}

void ViewerViewController::buildList(Which which) {
    List& l = list(which);
    // A fresh PagedRequest resets any paging state from an earlier build.
    l.orders = widgets::PagedRequest<VRoomTaskOutroom>(pagingPolicy());
    const bool noSee = which == Which::NoSee;
    l.build(*this, view()->bounds(), noSee ? "noSeeTableView" : "seedTableView", kBackgroundColor,
            ViewerCell::kLayoutName, noSee ? &ViewerViewController::refreshNoSee : &ViewerViewController::refreshSeed,
            noSee ? &ViewerViewController::loadMoreNoSee : &ViewerViewController::loadMoreSeed);
    // A copy of the header is captured by reference in the constraint block, which runs inside
    // make.
    auto header = headerView_;
    ui::LayoutConstraintMaker::make(l.table, [&header](ui::LayoutConstraintMaker& make) {
        make.horizontalEdges().equalToSuperview();
        if (header) {
            make.top().equalTo(header, ui::LayoutAttribute::Bottom);
        } else {
            make.top().equalTo(ViewerHeaderView::kHeight);
        }
        make.bottom().equalToSuperview();
    });
}

std::optional<ViewerViewController::Which> ViewerViewController::whichOf(const ui::TableView& table) const {
    // listShowing gives the table's position in lists_; the cast relies on NoSee and Seed
    // equalling positions 0 and 1.
    const auto index = listShowing(lists_, table);
    if (!index) return std::nullopt;
    return static_cast<Which>(*index);
}

// --- paging ---------------------------------------------------------------------------------

void ViewerViewController::refresh(Which which) { request(which, list(which).orders.refresh()); }

void ViewerViewController::loadMore(Which which) {
    // When loadMore gives no ticket, as it does while paging refuses another page, nothing is
    // sent.
    if (const auto ticket = list(which).orders.loadMore()) request(which, *ticket);
}

void ViewerViewController::request(Which which, const PagedList::Ticket& ticket) {
    // weakly binds which and the ticket, so a reply after the screen is gone does nothing and the
    // ticket reaches arrived or failed.
    registerRequest(api::WebClient::sharedClient().viewerList(list(which).type, ticket.page,
                                                              weakly(&ViewerViewController::onPage, which, ticket),
                                                              weakly(&ViewerViewController::onFailed, which, ticket)));
}

void ViewerViewController::onPage(Which which, const PagedList::Ticket& ticket, const api::Task&,
                                  const std::vector<VRoomTaskOutroom>& orders, bool hasNextPage) {
    List& l = list(which);
    // arrived decides by the ticket whether this page still counts and calls the block to reload
    // only when it does.
    l.orders.arrived(ticket, orders, hasNextPage, [&l] {
        if (l.table) l.table->reloadData();
    });
}

void ViewerViewController::onFailed(Which which, const PagedList::Ticket& ticket,
                                    const std::optional<std::string>& msg) {
    // failed returns false for a stale ticket, so only the current request's failure toasts; the
    // rows stay.
    if (list(which).orders.failed(ticket)) showFailure(msg);
}

// --- rows -----------------------------------------------------------------------------------

long ViewerViewController::numberOfRowsInSection(ui::TableView& table, long) {
    const auto which = whichOf(table);
    // A table that belongs to neither list has no rows.
    return which ? static_cast<long>(list(*which).orders.rows().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ViewerViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    const auto which = whichOf(table);
    // Unknown tables and cells of another class get a blank cell.
    if (!which) return ui::TableViewCell::make();
    const List& l = list(*which);
    auto cell = std::dynamic_pointer_cast<ViewerCell>(table.dequeueReusableCell(l.cellId, path));
    if (!cell) return ui::TableViewCell::make();
    // A row outside the list comes back as the dequeued cell, unconfigured.
    if (path.row < 0 || path.row >= static_cast<long>(l.orders.rows().size())) return cell;
    const VRoomTaskOutroom& order = l.orders.rows()[static_cast<std::size_t>(path.row)];
    cell->configModel(order);
    auto self = weakSelf<ViewerViewController>();
    // The order is captured by value, so a later tap acts on the order the row showed even after a
    // refresh replaced the rows.
    cell->configButtons(*which == Which::NoSee ? std::vector<std::string>{kCancel}
                                               : seenOrderButtons(order.oStatus, order.eStatus),
                        [self, which = *which, order](const std::string& title) {
                            if (auto screen = self.lock()) screen->rowButton(which, order, title);
                        });
    return cell;
}

std::optional<double> ViewerViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ViewerCell::kHeight;
}

void ViewerViewController::rowButton(Which which, const VRoomTaskOutroom& order, const std::string& title) {
    // The not-seen list has only the cancel button; any other title is ignored there.
    if (which == Which::NoSee) {
        if (title == kCancel) cancelTask(order);
        return;
    }
    if (title == kRefund) {
        requestRefund(order);
    } else if (title == kEvaluate) {
        evaluate(order);
    } else if (title == kDelete) {
        deleteTask(order);
    } else if (title == kService) {
        callService();
    }
}

bool ViewerViewController::removeOrder(Which which, const std::optional<std::string>& taskId) {
    List& l = list(which);
    // Orders are matched by taskId; only the first match is taken out, and an absent taskId
    // matches the first order that also lacks one.
    const auto it = std::find_if(l.orders.rows().begin(), l.orders.rows().end(),
                                 [&taskId](const VRoomTaskOutroom& order) { return order.taskId == taskId; });
    if (it == l.orders.rows().end()) return false;
    // The row is erased straight from the list's rows, outside paging, then the table reloads.
    l.orders.rows().erase(it);
    if (l.table) l.table->reloadData();
    return true;
}

// --- actions --------------------------------------------------------------------------------

bool ViewerViewController::startAction(const VRoomTaskOutroom& order) {
    // A missing taskId becomes the empty key, so every order without one shares a single slot.
    if (actionsOut_.start(order.taskId.value_or(""))) return true;
    QV_LOG("order " + order.taskId.value_or("-") + ": its request is still out, nothing sent");
    return false;
}

api::FailureBlock ViewerViewController::actionFailed(const std::optional<std::string>& taskId) {
    // The block holds the screen weakly; it frees the order's slot before toasting, so the buttons
    // work again after a failure.
    return [self = weakSelf<ViewerViewController>(), taskId](const std::optional<std::string>& msg) {
        auto screen = self.lock();
        if (!screen) return;
        screen->actionsOut_.finish(taskId.value_or(""));
        screen->showFailure(msg);
    };
}

void ViewerViewController::cancelTask(const VRoomTaskOutroom& order) {
    if (!startAction(order)) return;
    auto self = weakSelf<ViewerViewController>();
    api::WebClient::sharedClient().cancelTask(
        order.taskId,
        [self, taskId = order.taskId] {
            // The taskId is captured by value so the reply acts on that order whatever the list
            // shows by then.
            if (auto screen = self.lock()) screen->onCancelled(taskId);
        },
        actionFailed(order.taskId));
}

void ViewerViewController::onCancelled(const std::optional<std::string>& taskId) {
    // The slot is freed first, so the order can be acted on again once the reply is in.
    actionsOut_.finish(taskId.value_or(""));
    showSuccess(std::string(kCancelledText));
    // The row goes at once; the refresh that follows reloads page 1.
    removeOrder(Which::NoSee, taskId);
    // The server's list has shrunk by one: its next page no longer starts where ours ends.
    refresh(Which::NoSee);
}

void ViewerViewController::deleteTask(const VRoomTaskOutroom& order) {
    if (!startAction(order)) return;
    auto self = weakSelf<ViewerViewController>();
    api::WebClient::sharedClient().notShowTask(
        order.taskId, std::string(kDeleteWhich),
        [self, taskId = order.taskId] {
            // Same pattern as cancelTask, with kDeleteWhich sent alongside the taskId.
            if (auto screen = self.lock()) screen->onDeleted(taskId);
        },
        actionFailed(order.taskId));
}

void ViewerViewController::onDeleted(const std::optional<std::string>& taskId) {
    actionsOut_.finish(taskId.value_or(""));
    showSuccess(std::string(kDeletedText));
    // Only the seen list holds deletable orders.
    removeOrder(Which::Seed, taskId);
    // A page asked before the delete may still list the order: it is asked again, so that no
    // reply older than the delete brings the order back.
    if (list(Which::Seed).orders.isLoading()) refresh(Which::Seed);
}

void ViewerViewController::onActionFailed(const std::optional<std::string>& msg) { showFailure(msg); }

void ViewerViewController::requestRefund(const VRoomTaskOutroom& order) {
    auto nav = navigationController();
    if (!nav) return;
    // Missing taskId or rewardAmt is passed as an empty string.
    nav->pushViewController(RefundViewController::initWithTaskId(order.taskId.value_or(""), order.rewardAmt.value_or("")),
                            true);
}

void ViewerViewController::evaluate(const VRoomTaskOutroom& order) {
    live::HintAlertInfo info;
    info.titles = {kEvaluateButtonTitle};
    TaskInfo reward;
    reward.quenvoxAmt = order.rewardAmt;
    info.taskInfo = reward;
    // The dialog's own presenter, which its button and its reply close (a later dialog is not
    // theirs to close).
    auto presenterOf = std::make_shared<std::weak_ptr<ui::AlertPresenter>>();
    // The dialog's close block dismisses only the presenter held in presenterOf, which is filled
    // in after the presenter is made below.
    auto dialog = live::HintAlertView::hintAlertWithInfo(info, live::HintAlertView::kEvaluation,
                                                          [presenterOf] {
                                                              if (auto presenter = presenterOf->lock()) {
                                                                  presenter->dismiss(true);
                                                              }
                                                          },
                                                          {});
    auto self = weakSelf<ViewerViewController>();
    // The assess action sends the evaluation only while the screen exists; its blocks hold the
    // screen weakly.
    dialog->setAssessAction([self, presenterOf, taskId = order.taskId](const std::string& score,
                                                                       const std::optional<std::string>& text) {
        auto screen = self.lock();
        if (!screen) return;
        api::WebClient::sharedClient().evaluate(
            taskId, score, text, std::string(kEvaluationSource),
            [self, presenterOf] {
                // The dialog closes on success and on failure alike, before the screen is told.
                if (auto presenter = presenterOf->lock()) presenter->dismiss(true);
                if (auto s = self.lock()) s->onEvaluated();
            },
            [self, presenterOf](const std::optional<std::string>& msg) {
                if (auto presenter = presenterOf->lock()) presenter->dismiss(true);
                if (auto s = self.lock()) s->onActionFailed(msg);
            });
    });
    // The screen keeps the presenter alive; presenterOf only points at it weakly, so a later
    // dialog replacing it leaves this one's blocks with nothing to close.
    notiAlertController_ = ui::AlertPresenter::make(dialog, ui::AlertPresenter::Style::Alert, true);
    *presenterOf = notiAlertController_;
    notiAlertController_->present(sharedSelf<ViewerViewController>(), true);
}

void ViewerViewController::onEvaluated() {
    showSuccess(std::string(kEvaluatedText));
    // The seen list is reloaded from page 1 so the order's new state shows.
    refresh(Which::Seed);
}

void ViewerViewController::callService() {
    // The setting's value is appended to the tel scheme as stored.
    ui::Application::shared().openURL(std::string(kTelScheme) +
                                      foundation::Settings::shared().get(kServicePhoneSetting));
}

}  // namespace tasks

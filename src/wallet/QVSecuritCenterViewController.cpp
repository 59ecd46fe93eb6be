/*
 * Builds the security center table and logout button, loads the bound card and the trade-password
 * flag, and routes row taps to other screens. getInitData starts both questions. cardAnswered and
 * passwordAnsweredWith store their results and reload the table, which cellForRowAtIndexPath
 * reads. passwordQuery_ numbers the trade-password queries so only the latest is applied.
 * passwordAnswered_ says whether a tap may use the stored flag, and askingForTap_ blocks repeat
 * taps while a tap's own query runs. Every push goes through push(), which does nothing unless
 * this screen is on top.
 */
#include "wallet/QVSecuritCenterViewController.h"

#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "shell/AccountFormSeam.h"
#include "shell/ColorHex.h"
#include "shell/ScreenRegistry.h"
#include "ui/BlockAlertView.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "wallet/MyBankCardSeam.h"
#include "wallet/SecuritCenterTableViewCell.h"
#include "wallet/SetDealPSWSeam.h"

namespace wallet {

namespace {

using ui::LayoutConstraintMaker;

// This is the logout button's corner radius in points.
constexpr double kSecurityButtonCornerRadius = 3;

// This is the same grey as the "#f7f7f7" view background, because 0xf7 is 247.
ui::Color grey() { return ui::Color::rgb(247 / 255.0, 247 / 255.0, 247 / 255.0); }

// The flag is read on each call, so cells, heights and taps follow the current review state.
bool inReview() { return shell::QVAPPSingleton::instance().isInReview(); }

}  // namespace

// --- building -------------------------------------------------------------------------------

void QVSecuritCenterViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    view()->setBackgroundColor(shell::ColorHex::hexStringToColor("#f7f7f7"));

    // The view bounds are only the starting frame; the constraints below take over.
    securitTableView_ = ui::TableView::make(view()->bounds(), ui::TableView::Style::Plain);
    securitTableView_->setAccessibilityIdentifier("securitTableView");
    securitTableView_->setBackgroundColor(grey());
    securitTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    securitTableView_->setTableFooterView(ui::View::make(ui::Rect{}));
    securitTableView_->registerLayout(SecuritCenterTableViewCell::kLayoutName,
                                      SecuritCenterTableViewCell::reuseIdentifier());
    // A weak reference is used as data source and delegate, so the table does not keep the screen
    // alive.
    auto self = weakSelf<QVSecuritCenterViewController>();
    securitTableView_->setDataSource(self);
    securitTableView_->setTableDelegate(self);
    view()->addSubview(securitTableView_);
    LayoutConstraintMaker::make(securitTableView_, [](LayoutConstraintMaker& make) {
        make.top().equalToSuperview();
        make.horizontalEdges().equalToSuperview();
        // The table stops 74 pt above the bottom: a 15 pt gap, plus the 44 pt button, plus its 15
        // pt bottom margin.
        make.bottom().equalTo(-kTableBottom);
    });

    btnLogout_ = ui::Button::make(ui::Button::Type::Custom);
    btnLogout_->setAccessibilityIdentifier("btnLogout");
    btnLogout_->setTitle(kLogoutTitle, ui::ControlState::Normal);
    btnLogout_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    btnLogout_->setBackgroundColor(themeColor());
    btnLogout_->layer()->setCornerRadius(kSecurityButtonCornerRadius);
    btnLogout_->addTarget(sharedSelf<QVSecuritCenterViewController>(), &QVSecuritCenterViewController::showLogotAlert,
                          ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnLogout_);
    LayoutConstraintMaker::make(btnLogout_, [](LayoutConstraintMaker& make) {
        make.horizontalEdges().equalToSuperview().inset(kButtonMargin);
        make.bottom().equalTo(-kButtonMargin);
        make.height().equalTo(kButtonHeight);
    });
}

void QVSecuritCenterViewController::viewDidLoad() {
    shell::BaseViewController::viewDidLoad();
    getInitData();
}

void QVSecuritCenterViewController::reload() {
    // The table is null until initUIView builds it. Answers that arrive earlier are stored and
    // shown on the next reload.
    if (securitTableView_) securitTableView_->reloadData();
}

// --- the two questions ----------------------------------------------------------------------

void QVSecuritCenterViewController::getInitData() {
    // This overlay is ended by the card answer alone. The password query only hides an overlay it
    // showed itself for a tap.
    showWaiting();
    fetchCard();
    askPassword(false);
}

void QVSecuritCenterViewController::fetchCard() {
    cardFetch_.start(*this, weakly(&QVSecuritCenterViewController::cardAnswered));
}

void QVSecuritCenterViewController::cardAnswered(bool accepted, const std::optional<MyBankCardInfoModel>& card,
                                                 const std::optional<std::string>& msg) {
    // The overlay is hidden on success and on failure alike, so the load's overlay ends once the
    // card question is answered.
    hideWaiting();
    if (accepted) {
        currentBankCard_ = card;
    } else {
        currentBankCard_.reset();
        showFailure(msg);
    }
    reload();
}

void QVSecuritCenterViewController::askPassword(bool forTap) {
    // Each query gets a new number, captured by both reply blocks. For example, if load query 3 is
    // still running when a tap starts query 4, the late answer to 3 fails the check against 4 and
    // is ignored.
    const std::uint64_t query = ++passwordQuery_;
    // Until this one answers, no earlier answer decides where a tap goes.
    passwordAnswered_ = false;
    // Only a tap's query shows an overlay; passwordAnsweredWith hides it when forTap is set.
    if (forTap) {
        askingForTap_ = true;
        showWaiting();
    }
    auto weak = weakSelf<QVSecuritCenterViewController>();
    registerRequest(api::WebClient::sharedClient().isFirstModifyDealPwd(
        [weak, query, forTap](const api::Task&, bool hasOne, bool accepted, const std::optional<std::string>& msg) {
            if (auto screen = weak.lock()) screen->passwordAnsweredWith(query, forTap, accepted, hasOne, msg);
        },
        weakly(&QVSecuritCenterViewController::passwordAnsweredWith, query, forTap, false, false)));
}

void QVSecuritCenterViewController::passwordAnsweredWith(std::uint64_t query, bool forTap, bool accepted,
                                                         bool hasOne, const std::optional<std::string>& msg) {
    // This runs before the staleness check, so every tap query ends its own waiting state and
    // releases the tap block, even when a newer query replaced it.
    if (forTap) {
        askingForTap_ = false;
        hideWaiting();
    }
    if (query != passwordQuery_) return;
    // On failure or refusal, hasSetTransPSW_ keeps its last value but passwordAnswered_ stays
    // false, so the next tap asks again.
    if (accepted) {
        hasSetTransPSW_ = hasOne;
        passwordAnswered_ = true;
        reload();
    }
    // A query started by getInitData only updates the rows; it opens nothing.
    if (!forTap) return;
    if (!accepted) {
        // Not knowing whether a password exists, open nothing.
        showFailure(msg);
        return;
    }
    openTradePassword();
}

// --- the rows -------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> QVSecuritCenterViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& path) {
    // The cell is dequeued under the registered identifier. If the cast fails, a plain cell is
    // returned so the table still gets a row.
    auto cell = std::dynamic_pointer_cast<SecuritCenterTableViewCell>(
        table.dequeueReusableCell(SecuritCenterTableViewCell::reuseIdentifier(), path));
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // These are reset on every use because a reused cell may have been the hidden review-mode card
    // row.
    cell->setHidden(false);
    cell->setClipsToBounds(false);
    switch (path.row) {
        case kCodeRow: {
            const auto& stored = shell::QVAPPSingleton::instance().currentLoginUserInfo();
            // The text is empty when there is no stored user or the user has no expandCode.
            cell->setTexts("推广码", "", stored ? stored->expandCode.value_or("") : std::string());
            break;
        }
        case kCardRow:
            if (inReview()) {
                // Cleared texts, hiding and clipping work together with the 0 height below to make
                // the row vanish.
                cell->setTexts("", "", "");
                cell->setHidden(true);
                cell->setClipsToBounds(true);
            } else {
                cell->setTexts("我的银行卡", "(用于提现)", currentBankCard_ ? kBound : kUnbound);
            }
            break;
        // The right-hand text is empty when a password exists, so only the unset case shows a call
        // to action.
        case kTradePasswordRow: cell->setTexts("交易密码", "", hasSetTransPSW_ ? "" : kSetPassword); break;
        case kLoginPasswordRow: cell->setTexts("登录密码", "", kReset); break;
        default: break;
    }
    return cell;
}

std::optional<double> QVSecuritCenterViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                            const ui::IndexPath& path) {
    // The height is 0 for the card row in review mode and 55 pt for every other case.
    return path.row == kCardRow && inReview() ? 0 : kRowHeight;
}

void QVSecuritCenterViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    switch (path.row) {
        case kCardRow:
            // The row is also guarded here, so a tap on the collapsed row in review mode opens
            // nothing.
            if (inReview()) return;
            push(MyBankCardSeam::make(
                hasSetTransPSW_,
                weakly(&QVSecuritCenterViewController::getInitData),
                currentBankCard_));
            break;
        case kTradePasswordRow:
            // Taps are ignored while a tap's query runs, so repeated taps cannot start several
            // queries or pushes.
            if (askingForTap_) return;
            if (passwordAnswered_) {
                openTradePassword();
            } else {
                askPassword(true);
            }
            break;
        case kLoginPasswordRow: push(shell::AccountFormSeam::makeResetLogin()); break;
        default: break;
    }
}

void QVSecuritCenterViewController::openTradePassword() {
    if (hasSetTransPSW_) {
        push(shell::ScreenRegistry::make(shell::ScreenRegistry::kDealPSWManager));
        return;
    }
    // The set screen's success block reruns getInitData, so the flag and rows change to "password
    // set".
    push(SetDealPSWSeam::make(weakly(&QVSecuritCenterViewController::getInitData)));
}

void QVSecuritCenterViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    auto nav = navigationController();
    // Never from under another screen (an answer that came after the user moved on).
    if (!nav || nav->topViewController().get() != this) return;
    nav->pushViewController(screen, true);
}

// --- logout ---------------------------------------------------------------------------------

void QVSecuritCenterViewController::showLogotAlert() {
    ui::BlockAlertView::make(kLogoutQuestion, std::nullopt, kLogoutCancel, {kLogoutConfirm},
                             weakly(&QVSecuritCenterViewController::logoutAnswered))
        ->show();
}

void QVSecuritCenterViewController::logoutAnswered(long buttonIndex) {
    // Only index 1 leads to logout; any other index, such as the cancel button's, does nothing.
    if (buttonIndex == 1) logout();
}

void QVSecuritCenterViewController::logout() {
    // loggingOut_ keeps to one logout request at a time until a reply clears it.
    if (loggingOut_) return;
    loggingOut_ = true;
    showWaiting();
    auto weak = weakSelf<QVSecuritCenterViewController>();
    // Not registered: once the server has ended the session, it ends here too, whatever
    // became of the screen.
    api::WebClient::sharedClient().logout(
        [weak](const api::Task&, bool) {
            // The screen may be gone by now; only its own waiting state is reset, and only when it
            // still exists.
            if (auto screen = weak.lock()) {
                screen->loggingOut_ = false;
                screen->hideWaiting();
            }
            shell::QVAPPSingleton::instance().logOut();
        },
        [weak](const std::optional<std::string>&) {
            auto screen = weak.lock();
            // If the screen is gone there is nowhere to show the failure, so the block stops here.
            if (!screen) return;
            screen->loggingOut_ = false;
            screen->hideWaiting();
            // A fixed text is shown; the server's message is not used.
            screen->showFailure(kLogoutFailed);
        });
}

}  // namespace wallet

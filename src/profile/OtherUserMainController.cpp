/*
 * Shows another user's page: a table of that user's record under a header view, above a bottom bar
 * with follow, private-chat and black-list buttons, plus a report item in the navigation bar. The
 * layout registered under kLayoutName builds the table, bar and buttons, and gives each button an
 * action name that the constructor binds to a method. initUIView makes the page the table's source
 * and delegate, adds the header and fetches the record. configWithUserInfo then fills the header,
 * the follow title, the black-list state and the row values. Chat, black list and report all go
 * through showLoginViewController first.
 */
#include "profile/OtherUserMainController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "foundation/Utf16.h"
#include "im/ImClient.h"
#include "models/live/ReportRequestModel.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "profile/UserInfoCell.h"
#include "shell/ChatScreenSeam.h"
#include "shell/ColorHex.h"
#include "ui/AlertPresenter.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "widgets/HintAlertView.h"
#include "widgets/ProfileLayout.h"

namespace profile {

namespace {

using ui::LayoutConstraintMaker;

// This is the title color of the bar's buttons in the normal state; kDisabledColor takes over once
// a button is disabled, as showBlacked does.
constexpr const char* kTitleColor = "282828";
constexpr const char* kDisabledColor = "9C9C9C";
// Characters 4 to 7 of the phone are masked.
constexpr std::size_t kMaskFrom = 3;
constexpr std::size_t kMaskLength = 4;

// Compares the id with the signed-in user's id; following and reporting are both refused when they
// match.
bool isSelf(const std::string& userId) {
    return shell::QVAPPSingleton::instance().currentLoginUserId() == userId;
}

// A button with no title yields an empty string, which never matches kUnfollowTitle, so
// followButtonAction then sends a follow.
std::string followTitleOf(const ui::Button& button) { return button.currentTitle().value_or(""); }

}  // namespace

OtherUserMainController::OtherUserMainController(std::string userId) : userId_(std::move(userId)) {
    // Each name here matches an action string the layout gives a button. The lambdas hold the page
    // by raw pointer.
    defineAction("followButtonAction:", [this](ui::Control&) { followButtonAction(); });
    defineAction("privateButtonAction:", [this](ui::Control&) { privateButtonAction(); });
    defineAction("pushBlackButtonAction:", [this](ui::Control&) { pushBlackButtonAction(); });
}

// --- the layout -----------------------------------------------------------------------------

void OtherUserMainController::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        auto table = ui::TableView::make(root->bounds());
        root->addSubview(table);
        b.namedOutlet("tableView", table);

        // The bar is pinned to the bottom at kBarHeight, and the table fills from the top down to
        // the bar's top edge, so rows never sit behind the buttons.
        auto bar = ui::View::make();
        bar->setBackgroundColor(ui::Color::white());
        root->addSubview(bar);
        LayoutConstraintMaker::make(bar, [](LayoutConstraintMaker& make) {
            make.horizontalEdges().equalToSuperview();
            make.bottom().equalToSuperview();
            make.height().equalTo(kBarHeight);
        });
        LayoutConstraintMaker::make(table, [&](LayoutConstraintMaker& make) {
            make.top().equalToSuperview();
            make.horizontalEdges().equalToSuperview();
            make.bottom().equalTo(bar, ui::LayoutAttribute::Top);
        });
        // This 0.5-pt rule runs along the bar's top; the buttons start at y 0.5 so they don't
        // cover it.
        auto line = ui::View::make(ui::Rect{0, 0, ui::Screen::main().size().width, 0.5});
        line->setBackgroundColor(ui::Color::white(0.85));
        bar->addSubview(line);

        const struct {
            const char* outlet;
            const char* title;
            const char* action;
        } controls[] = {{"followButton", kFollowTitle, "followButtonAction:"},
                        {"privateButton", kPrivateTitle, "privateButtonAction:"},
                        {"pushBlackButton", kBlackTitle, "pushBlackButtonAction:"}};
        // The bar is split into three equal columns. On a 375-pt screen each button is 125 wide at
        // x 0, 125 and 250, and the dividers below sit at x 125 and 250.
        const double width = ui::Screen::main().size().width / 3;
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            auto button = ui::Button::make(ui::Button::Type::Custom,
                                           ui::Rect{width * static_cast<double>(i), 0.5, width, kBarHeight - 0.5});
            button->setTitle(std::string(controls[i].title));
            button->setTitleColor(shell::ColorHex::hexStringToColor(kTitleColor));
            button->setTitleColor(shell::ColorHex::hexStringToColor(kDisabledColor), ui::ControlState::Disabled);
            button->titleLabel()->setFont(ui::Font::systemFont(15));
            bar->addSubview(button);
            b.namedOutlet(controls[i].outlet, button);
            b.action(button, ui::ControlEvent::TouchUpInside, controls[i].action);
        }
        for (double x : {width, 2 * width}) {
            // Each divider is inset 14 pt from the bar's top and bottom, hence its height is
            // kBarHeight less 28.
            auto divider = ui::View::make(ui::Rect{x, 14, 0.5, kBarHeight - 28});
            divider->setBackgroundColor(ui::Color::white(0.85));
            bar->addSubview(divider);
        }
    });
}

std::shared_ptr<ui::TableView> OtherUserMainController::tableView() const {
    return outlet<ui::TableView>("tableView");
}
std::shared_ptr<ui::Button> OtherUserMainController::followButton() const { return outlet<ui::Button>("followButton"); }
std::shared_ptr<ui::Button> OtherUserMainController::privateButton() const {
    return outlet<ui::Button>("privateButton");
}
std::shared_ptr<ui::Button> OtherUserMainController::pushBlackButton() const {
    return outlet<ui::Button>("pushBlackButton");
}

// --- building -------------------------------------------------------------------------------

void OtherUserMainController::initUIView() {
    view()->setBackgroundColor(ui::Color::white());
    if (auto table = tableView()) {
        table->setTableFooterView(ui::View::make(ui::Rect{}));
        table->setShowsVerticalScrollIndicator(false);
        table->setShowsHorizontalScrollIndicator(false);
        // The table is given a weak reference to the page as its source and delegate.
        auto self = weakSelf<OtherUserMainController>();
        table->setDataSource(self);
        table->setTableDelegate(self);
    }
    // The header must exist before the record arrives, because configWithUserInfo writes into
    // headerView_ and skips it while it is null.
    setupTableViewHeader();
    getUserData();
}

void OtherUserMainController::viewDidLoad() {
    shell::LayoutScreen<OtherUserMainController>::viewDidLoad();
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        kReportTitle, ui::BarButtonItem::Style::Plain,
        [weak = weakSelf<OtherUserMainController>()](ui::BarButtonItem&) {
            // The report item holds the page weakly; once the page is gone, a tap does nothing.
            if (auto page = weak.lock()) page->reportUser();
        }));
}

void OtherUserMainController::setupTableViewHeader() {
    headerView_ = UserInfoHeaderView::load();
    // If the header cannot be loaded, the table gets no header and configWithUserInfo skips it.
    if (!headerView_) return;
    // Its avatar tap is not answered here.
    headerView_->setDelegate(std::weak_ptr<UserInfoHeaderViewDelegate>(sharedSelf<OtherUserMainController>()));
    headerView_->setFrame({0, 0, ui::Screen::main().size().width, UserInfoHeaderView::kHeight});
    if (auto table = tableView()) table->setTableHeaderView(headerView_);
}

void OtherUserMainController::viewDidLayoutSubviews() {
    shell::LayoutScreen<OtherUserMainController>::viewDidLayoutSubviews();
    // Separators run the full width.
    if (auto table = tableView()) {
        table->setSeparatorInset({});
        table->setLayoutMargins({});
    }
}

// --- the record -----------------------------------------------------------------------------

void OtherUserMainController::getUserData() {
    // onUserData and onUserDataFailed both hide this waiting indicator, so every reply path ends
    // it.
    showWaiting();
    api::WebClient::sharedClient().getUserInfo(
        userId_,
        [weak = weakSelf<OtherUserMainController>()](const api::Task&, const std::optional<shell::UserInfo>& info) {
            if (auto page = weak.lock()) page->onUserData(info);
        },
        weakly(&OtherUserMainController::onUserDataFailed));
}

void OtherUserMainController::onUserData(const std::optional<shell::UserInfo>& info) {
    hideWaiting();
    // A refusal or a reply without a record: nothing to show.
    if (!info) return;
    configWithUserInfo(*info);
    // userInfo_ is set only for a reply that has a record; until then openChat and addToBlackList
    // do nothing.
    userInfo_ = info;
}

void OtherUserMainController::onUserDataFailed(const std::optional<std::string>& message) {
    hideWaiting();
    showFailure(message);
}

void OtherUserMainController::configWithUserInfo(const shell::UserInfo& info) {
    if (headerView_) headerView_->setUserInfo(info);
    if (auto button = followButton()) {
        // A followed user gets the unfollow title. The enabled state is set only in the other
        // branch, so here it stays as it was.
        if (info.isFollowed) {
            button->setTitle(std::string(kUnfollowTitle));
        } else {
            button->setTitle(std::string(kFollowTitle));
            button->setEnabled(true);
        }
    }
    // The black-list check runs only when the record has an IM identifier. Its reply comes later
    // and marks the black-list button only if that identifier is in the list.
    if (const auto identifier = info.txIdentifier) {
        im::ImClient::shared().getBlackList(
            [weak = weakSelf<OtherUserMainController>(), identifier = *identifier](std::vector<std::string> listed) {
                auto page = weak.lock();
                if (page && std::find(listed.begin(), listed.end(), identifier) != listed.end()) page->showBlacked();
            },
            // A list that cannot be read changes nothing.
            [](int code, const std::string& msg) {
                QV_LOGF("black list not read (%@ %@)", std::to_string(code), msg);
            });
    }
    // The row values are rebuilt from this record and the table is reloaded, replacing any earlier
    // rows.
    rightDatas_ = valuesFor(info);
    if (auto table = tableView()) table->reloadData();
}

std::string OtherUserMainController::chectStr(const std::optional<std::string>& text) { return text.value_or(""); }

std::string OtherUserMainController::maskedPhone(const std::string& phone) {
    // Masking counts Unicode code points, not bytes. For an 11-digit phone, code points 0 to 2
    // stay, 3 to 6 become kPhoneMask, and the last four stay.
    std::u32string characters = foundation::Utf16::toUtf32(phone);
    // A phone of three code points or fewer, empty included, is returned unmasked.
    if (characters.size() <= kMaskFrom) return phone;
    // A shorter phone masks only what exists: for 5 code points, end is min(5, 7) = 5, so two are
    // replaced.
    const std::size_t end = std::min(characters.size(), kMaskFrom + kMaskLength);
    characters.replace(kMaskFrom, end - kMaskFrom, foundation::Utf16::toUtf32(kPhoneMask));
    return foundation::Utf16::fromUtf32(characters);
}

UserInfoRows::Values OtherUserMainController::valuesFor(const shell::UserInfo& record) {
    const auto filled = [](const std::optional<std::string>& text) { return text && !text->empty(); };
    // The cover is the live cover when it is present and non-empty, otherwise the avatar,
    // otherwise empty.
    const std::string cover = filled(record.liveCoverUrl) ? *record.liveCoverUrl : chectStr(record.avatar);
    // An absent phone becomes empty and passes through maskedPhone unchanged.
    return UserInfoRows::valuesFor(record, maskedPhone(chectStr(record.phone)), cover,
                                   widgets::TagRecords::wrap(record.tagModels()), kEvaluationCount);
}

// --- rows -----------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> OtherUserMainController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    return UserInfoRows::cellForRow(table, path, rightDatas_);
}

std::optional<double> OtherUserMainController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    return UserInfoRows::heightForRow(path, rightDatas_);
}

std::optional<double> OtherUserMainController::heightForHeaderInSection(ui::TableView&, long) {
    return UserInfoRows::kSectionHeaderHeight;
}

std::shared_ptr<ui::View> OtherUserMainController::viewForHeaderInSection(ui::TableView&, long) {
    return UserInfoRows::sectionHeaderView();
}

void OtherUserMainController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // This per-cell reset matches the zero insets the table gets after layout, applied to each
    // cell as it appears.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void OtherUserMainController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
}

void OtherUserMainController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Any pull past the top is undone at once: a negative vertical offset resets the whole offset
    // to (0, 0).
    if (scroll.contentOffset().y < 0) scroll.setContentOffset({0, 0});
}

// --- follow ---------------------------------------------------------------------------------

void OtherUserMainController::followButtonAction() {
    // Following oneself is refused here, before any request is sent.
    if (isSelf(userId_)) {
        showFailure(std::string(kFollowSelfText));
        return;
    }
    auto button = followButton();
    ChangeToUserFocusStatusRequestModel request;
    request.targetId = userId_;
    // The button's current title picks the action. The unfollow title sends 0 (unfollow); any
    // other title, or no button at all, sends 1 (follow).
    request.action = button && followTitleOf(*button) == kUnfollowTitle ? 0 : 1;
    // The action is copied out so the reply callback reports the action that was sent.
    const std::int64_t action = request.action;
    api::WebClient::sharedClient().changeToUserFocusStatus(
        request,
        // The reply's status is not read: the action sent decides.
        [weak = weakSelf<OtherUserMainController>(), action](const api::Task&, std::int64_t) {
            if (auto page = weak.lock()) page->onFollowed(action);
        },
        weakly(&OtherUserMainController::showFailure));
}

void OtherUserMainController::onFollowed(std::int64_t action) {
    showSuccess(std::string(action == 1 ? kFollowedText : kUnfollowedText));
    // The title flips to the opposite action, so the next tap sends the reverse request.
    if (auto button = followButton()) button->setTitle(std::string(action == 1 ? kUnfollowTitle : kFollowTitle));
}

// --- private chat and black list ------------------------------------------------------------

void OtherUserMainController::privateButtonAction() {
    // showLoginViewController is given openChat to run afterwards.
    showLoginViewController(weakly(&OtherUserMainController::openChat));
}

void OtherUserMainController::openChat() {
    // Before the record there is no IM identifier to write to.
    if (!userInfo_) return;
    auto conversation =
        im::ImClient::shared().getConversation(im::ConversationType::C2C, userInfo_->txIdentifier.value_or(""));
    if (!conversation) {
        QV_LOGF("no private chat with %@: no conversation", userId_);
        return;
    }
    auto chat = shell::ChatScreenSeam::make(conversation, *userInfo_);
    if (auto nav = navigationController()) nav->pushViewController(chat, true);
}

void OtherUserMainController::pushBlackButtonAction() {
    showLoginViewController(weakly(&OtherUserMainController::addToBlackList));
}

void OtherUserMainController::addToBlackList() {
    auto button = pushBlackButton();
    // A button already titled kBlackedTitle means the user is already listed, so nothing is sent
    // again.
    if (button && button->currentTitle() == std::optional<std::string>(kBlackedTitle)) return;
    if (!userInfo_ || !userInfo_->txIdentifier) return;
    im::ImClient::shared().addBlackList(
        {*userInfo_->txIdentifier},
        [weak = weakSelf<OtherUserMainController>()] {
            auto page = weak.lock();
            if (!page) return;
            page->showSuccess(std::string(kBlackedText));
            // On success the button is retitled and disabled, which also gives it the disabled
            // title color.
            page->showBlacked();
        },
        [weak = weakSelf<OtherUserMainController>()](int, const std::string& msg) {
            if (auto page = weak.lock()) page->showFailure(msg);
        });
}

void OtherUserMainController::showBlacked() {
    auto button = pushBlackButton();
    if (!button) return;
    button->setTitle(std::string(kBlackedTitle));
    // The button is disabled so later taps don't reach pushBlackButtonAction.
    button->setEnabled(false);
}

// --- report ---------------------------------------------------------------------------------

void OtherUserMainController::reportUser() {
    showLoginViewController(weakly(&OtherUserMainController::showReport));
}

void OtherUserMainController::showReport() {
    if (isSelf(userId_)) {
        showFailure(std::string(kReportSelfText));
        return;
    }
    // This is a shared weak slot, empty at first. The dialog's cancel and feedback callbacks must
    // be made before the presenter that wraps the dialog exists, so they read the presenter from
    // this slot, which is filled once it is made.
    auto presenter = std::make_shared<std::weak_ptr<ui::AlertPresenter>>();
    live::HintAlertInfo info;
    info.titles = {kReportCancel, kReportSubmit};
    auto dialog = live::HintAlertView::hintAlertWithInfo(
        info, live::HintAlertView::kReport,
        [presenter] {
            if (auto shown = presenter->lock()) shown->dismiss(true);
        },
        nullptr);
    auto alert = ui::AlertPresenter::make(dialog, ui::AlertPresenter::Style::Alert, false);
    *presenter = alert;
    dialog->setFeedbackBlock([weak = weakSelf<OtherUserMainController>(), presenter](
                                 const std::optional<std::string>& text) {
        if (auto page = weak.lock()) page->sendReport(text, *presenter);
    });
    // The page holds the presenter strongly here; the slot and the callbacks hold it only weakly.
    notiAlertController_ = alert;
    alert->present(sharedSelf<OtherUserMainController>(), true);
}

void OtherUserMainController::sendReport(const std::optional<std::string>& text,
                                         std::weak_ptr<ui::AlertPresenter> dialog) {
    live::ReportRequestModel report;
    report.personId = userId_;
    // An absent feedback text is sent as an empty reason.
    report.reason = text.value_or("");
    api::WebClient::sharedClient().tipOff(
        report,
        weakly(&OtherUserMainController::onReported, dialog),
        weakly(&OtherUserMainController::showFailure));
}

void OtherUserMainController::onReported(const std::weak_ptr<ui::AlertPresenter>& dialog) {
    showSuccess(std::string(kReportedText));
    // Only the dialog this report came from, and only while it is still up.
    auto shown = dialog.lock();
    // A dialog that is gone, no longer presented, or already being dismissed is left alone; the
    // success toast shows either way.
    if (shown && shown->presentingViewController() && !shown->isBeingDismissed()) shown->dismiss(true);
}

}  // namespace profile

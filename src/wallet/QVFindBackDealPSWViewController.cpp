/*
 * Leads the user through recovering the trade password as a small state machine held in state_. A
 * WebClient request sends the code, a length check passes to the password boxes, a second request
 * resets the password, and a timed return follows. The table shows a phone row and a code row that
 * hosts one text field owned by the screen. After success the row count drops to zero and the
 * empty-data view shows the success image and title. Network callbacks are bound weakly and each
 * one moves state_. The closing count uses timer_ and counter_: viewWillAppear resets it, teardown
 * stops it, and leave goes back only while this screen is on top.
 */
#include "wallet/QVFindBackDealPSWViewController.h"

#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Timer.h"
#include "foundation/Utf16.h"
#include "models/shell/GetVerfyCodeRequestModel.h"
#include "models/wallet/FindDealPswRequestModel.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "wallet/DealPSWLayout.h"
#include "wallet/FormTableViewCell.h"

namespace wallet {

namespace {

using foundation::Utf16;
using ui::LayoutConstraintMaker;

constexpr std::size_t kMaskFrom = 3;
constexpr std::size_t kMaskLength = 4;
constexpr double kSuccessTitleSize = 15;

}  // namespace

// Examples: "12345678901" (11 units) gives "123****8901"; "12345" gives "123**"; "123" and "" come
// back unchanged; nullopt gives "".
std::string QVFindBackDealPSWViewController::maskedPhone(const std::optional<std::string>& phone) {
    if (!phone) return {};
    const std::size_t length = Utf16::length(*phone);
    // The length is counted in UTF-16 units, the same unit as the replaced range.
    if (length >= kMaskFrom + kMaskLength) return Utf16::replace(*phone, {kMaskFrom, kMaskLength}, "****");
    if (length <= kMaskFrom) return *phone;
    // Keeps the first 3 units and adds one '*' for each remaining unit: a length of 5 gives 2
    // stars.
    return Utf16::prefix(*phone, kMaskFrom) + std::string(length - kMaskFrom, '*');
}

// Example: 3 gives "确认(3s)".
std::string QVFindBackDealPSWViewController::countTitle(long counter) {
    return foundation::Format::format("确认(%ds)", counter);
}

std::optional<std::string> QVFindBackDealPSWViewController::storedPhone() {
    const auto& record = shell::QVAPPSingleton::instance().currentLoginUserInfo();
    // Without a logged-in record this is nullopt; the row then shows an empty phone and the
    // requests carry no phone.
    return record ? record->phone : std::nullopt;
}

// --- building -------------------------------------------------------------------------------

void QVFindBackDealPSWViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    // The table, the delegate and the empty view get this weak handle rather than a strong one.
    auto self = weakSelf<QVFindBackDealPSWViewController>();

    table_ = ui::TableView::make(view()->bounds(), ui::TableView::Style::Plain);
    table_->setAccessibilityIdentifier("findBackDealPSWTableView");
    table_->setTableFooterView(ui::View::make(ui::Rect{}));
    table_->registerClass<FormTableViewCell>(FormTableViewCell::kReuseIdentifier);
    table_->setDataSource(self);
    table_->setTableDelegate(self);
    view()->addSubview(table_);
    LayoutConstraintMaker::make(table_, [](LayoutConstraintMaker& make) {
        make.top().equalToSuperview();
        make.horizontalEdges().equalToSuperview();
        // Leaves 60 pt at the bottom for the button, which is 44 tall and 15 above the bottom
        // edge: its top is 59 up, inside that gap.
        make.bottom().equalTo(-kTableBottom);
    });
    // The empty view takes its title and image from this screen; its content applies when the
    // table has no rows, which happens only in Success.
    emptyView_ = ui::EmptyDataSetView::attach(table_, self);

    btnConfirm_ = ui::Button::make(ui::Button::Type::Custom);
    btnConfirm_->setAccessibilityIdentifier("btnConfirm");
    btnConfirm_->setTitle(kConfirmTitle, ui::ControlState::Normal);
    btnConfirm_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    btnConfirm_->setBackgroundColor(themeColor());
    btnConfirm_->layer()->setCornerRadius(kButtonCornerRadius);
    // One target for every state; confirmVerfyCode decides by state_ what a tap does.
    btnConfirm_->addTarget(sharedSelf<QVFindBackDealPSWViewController>(),
                           &QVFindBackDealPSWViewController::confirmVerfyCode, ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnConfirm_);
    LayoutConstraintMaker::make(btnConfirm_, [](LayoutConstraintMaker& make) {
        make.horizontalEdges().equalToSuperview().inset(kButtonMargin);
        make.bottom().equalTo(-kButtonMargin);
        make.height().equalTo(kButtonHeight);
    });

    lblNotice_ = DealPSWLayout::caption(kNoticeText, kNoticeTop, "lblNotice");
    // Stays hidden until the code step is passed, together with the boxes.
    lblNotice_->setHidden(true);
    view()->addSubview(lblNotice_);

    newPSWView_ =
        DealPSWLayout::boxes("newPSWView", "newPSWField", weakly(&QVFindBackDealPSWViewController::passwordTyped));
    newPSWView_->setHidden(true);
    view()->addSubview(newPSWView_);

    // The code field is not added to the view here; cellForRowAtIndexPath puts it into the code
    // row.
    buildCodeField();
}

void QVFindBackDealPSWViewController::buildCodeField() {
    // The width is read once at build time: a 375-pt screen gives a 345-pt field.
    const double width = ui::Screen::main().bounds().width();
    btnGetVerfyCode_ = widgets::CountDownButton::make({0, 0, kCodeButtonSize.width, kCodeButtonSize.height});
    btnGetVerfyCode_->setAccessibilityIdentifier("btnGetVerfyCode");
    btnGetVerfyCode_->setTitle(kSendCodeTitle, ui::ControlState::Normal);
    btnGetVerfyCode_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    btnGetVerfyCode_->setTitleColor(ui::Color::white(), ui::ControlState::Disabled);
    btnGetVerfyCode_->titleLabel()->setFont(ui::Font::systemFont(kCodeButtonFontSize));
    btnGetVerfyCode_->setBackgroundColor(themeColor());
    btnGetVerfyCode_->layer()->setCornerRadius(kButtonCornerRadius);
    btnGetVerfyCode_->addTarget(sharedSelf<QVFindBackDealPSWViewController>(),
                                &QVFindBackDealPSWViewController::sendVerfyCode, ui::ControlEvent::TouchUpInside);

    // Kept by the screen, so the code outlives the table's cells (the table hides in the
    // password step and shows no rows after the success).
    txtVerfyCode_ = ui::TextField::make({kCodeFieldLeft, 0, width - 2 * kCodeFieldLeft, kRowHeight});
    txtVerfyCode_->setAccessibilityIdentifier("txtVerfyCode");
    txtVerfyCode_->setPlaceholder(kCodePlaceholder);
    txtVerfyCode_->setKeyboardType(ui::TextInput::KeyboardType::NumberPad);
    // As the field's right view, the code button moves with whichever cell hosts the field.
    txtVerfyCode_->setRightView(btnGetVerfyCode_);
    txtVerfyCode_->setRightViewMode(ui::TextField::ViewMode::Always);
}

void QVFindBackDealPSWViewController::viewWillAppear(bool animated) {
    shell::BaseViewController::viewWillAppear(animated);
    // The counter is reset before the timer is stopped, so a later enterCountDown starts from 5
    // again.
    counter_ = kClosingCount;
    stopCountDown();
    // A count shown before has stopped: the button no longer says it is counting.
    if (state_ == State::Success) btnConfirm_->setTitle(kConfirmTitle, ui::ControlState::Normal);
}

void QVFindBackDealPSWViewController::teardown() {
    stopCountDown();
    // The code button's own count-down keeps the button alive until it ends.
    if (btnGetVerfyCode_) btnGetVerfyCode_->stopCountDown();
    shell::BaseViewController::teardown();
}

// --- the rows -------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> QVFindBackDealPSWViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<FormTableViewCell>(
        table.dequeueReusableCell(FormTableViewCell::kReuseIdentifier, path));
    // A dequeued cell of another type gives a blank plain cell instead of a null result.
    if (!cell) return ui::TableViewCell::make();
    if (path.row == kPhoneRow) {
        // A cell that showed the code row before.
        if (txtVerfyCode_->superview() == cell->contentView()) txtVerfyCode_->removeFromSuperview();
        cell->setTitleFont(ui::Font::systemFont(kPhoneFontSize));
        // The phone is read again from the stored record each time the row is built.
        cell->configContentView(foundation::Format::format(kPhoneRowFormat, maskedPhone(storedPhone())), "", nullptr);
    } else {
        cell->configContentView("", "", nullptr);
        // There is only one field, so it is added to whichever cell shows the code row.
        cell->contentView()->addSubview(txtVerfyCode_);
    }
    return cell;
}

std::optional<ui::AttributedString> QVFindBackDealPSWViewController::titleForEmptyDataSet(ui::ScrollView&) {
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFont(kSuccessTitleSize);
    attributes.color = ui::Color::darkGray();
    return ui::AttributedString(kSuccessTitle, attributes);
}

std::shared_ptr<ui::Image> QVFindBackDealPSWViewController::imageForEmptyDataSet(ui::ScrollView&) {
    return ui::Image::named(kSuccessImage);
}

// --- the code -------------------------------------------------------------------------------

void QVFindBackDealPSWViewController::sendVerfyCode() {
    // A second tap while a request is pending is ignored; both callbacks clear the flag and hide
    // the overlay.
    if (sendingCode_) return;
    sendingCode_ = true;
    showWaiting();
    api::WebClient::sharedClient().getVerfyCode(
        shell::GetVerfyCodeRequestModel::modelWithPhone(storedPhone(),
                                                        shell::GetVerfyCodeRequestModel::kTypeTradePassword),
        weakly(&QVFindBackDealPSWViewController::codeSent), weakly(&QVFindBackDealPSWViewController::codeFailed));
}

void QVFindBackDealPSWViewController::codeSent(const api::Task&, bool) {
    sendingCode_ = false;
    hideWaiting();
    txtVerfyCode_->resignFirstResponder();
    // Focus leaves the field before the 60-s count starts on the code button.
    btnGetVerfyCode_->startCountDownWithSecond(kCodeCountDownSeconds);
    showSuccess(std::string(kCodeSentText));
    btnGetVerfyCode_->setBackgroundColor(ui::Color::lightGray());
}

void QVFindBackDealPSWViewController::codeFailed(const std::optional<std::string>& msg) {
    sendingCode_ = false;
    hideWaiting();
    showFailure(msg);
}

// --- "确认" and the password ------------------------------------------------------------------

void QVFindBackDealPSWViewController::confirmVerfyCode() {
    switch (state_) {
        case State::Success:
            // The timer is stopped before going back, so no tick runs afterwards.
            stopCountDown();
            leave();
            return;
        case State::Password:
            // What the boxes hold now is what goes out.
            dealPSW_ = newPSWView_->password();
            // Example: with 4 of 6 digits typed, the lengths differ, so a toast appears and the
            // state stays Password.
            if (static_cast<std::int64_t>(Utf16::length(dealPSW_)) == newPSWView_->passwordLength()) {
                resetDealPSW();
            } else {
                showFailure(std::string(kNoticeText));
            }
            return;
        // A tap while the reset request is pending does nothing.
        case State::Sending: return;
        case State::Code: break;
    }
    // Only the length is checked here; the server checks the code with the new password.
    if (Utf16::length(txtVerfyCode_->text()) != kCodeLength) {
        showFailure(std::string(kWrongCodeLength));
        return;
    }
    // The table is hidden rather than removed, so the field and its text stay for the request.
    state_ = State::Password;
    table_->setHidden(true);
    lblNotice_->setHidden(false);
    newPSWView_->setHidden(false);
    newPSWView_->beginInput();
}

void QVFindBackDealPSWViewController::passwordTyped(const std::string& digits) {
    // The boxes may still report outside the Password step; this guard keeps a pending request
    // from being sent twice.
    if (state_ != State::Password) return;
    dealPSW_ = digits;
    resetDealPSW();
}

void QVFindBackDealPSWViewController::resetDealPSW() {
    if (state_ != State::Password) return;
    // Moves to Sending before the request, so further taps and digits send nothing until a
    // callback sets the state.
    state_ = State::Sending;
    showWaiting();
    FindDealPswRequestModel request;
    request.phone = storedPhone();
    // The code is read from the field when sending, so a retry after a failure uses the same code.
    request.code = txtVerfyCode_->text();
    request.psw = dealPSW_;
    api::WebClient::sharedClient().findDealPsw(request, weakly(&QVFindBackDealPSWViewController::foundBack),
                                               weakly(&QVFindBackDealPSWViewController::findFailed));
}

void QVFindBackDealPSWViewController::foundBack(const api::Task&, bool) {
    hideWaiting();
    // Set before reloadData, so numberOfRowsInSection returns 0 and the empty view shows the
    // success content.
    state_ = State::Success;
    newPSWView_->endInput();
    lblNotice_->setHidden(true);
    newPSWView_->setHidden(true);
    table_->setHidden(false);
    table_->reloadData();
    enterCountDown();
}

void QVFindBackDealPSWViewController::findFailed(const std::optional<std::string>& msg) {
    hideWaiting();
    // Back to Password with dealPSW_ and the field kept, so "确认" sends the same values again.
    state_ = State::Password;
    showFailure(msg);
}

// --- the closing count-down -----------------------------------------------------------------

void QVFindBackDealPSWViewController::enterCountDown() {
    // Any earlier timer is stopped first, so two counts never run together.
    stopCountDown();
    auto weak = weakSelf<QVFindBackDealPSWViewController>();
    // A repeating 1-s timer holding only a weak handle; once the screen is gone, each tick does
    // nothing.
    timer_ = foundation::Timer::scheduled(1.0, true, [weak](foundation::Timer&) {
        if (auto screen = weak.lock()) screen->countDownFired();
    });
    // Fires at once: "确认(5s)" shows straight away and the counter drops to 4.
    timer_->fire();
}

void QVFindBackDealPSWViewController::countDownFired() {
    // Trace from 5: firings at 0 to 4 s show 5 down to 1. The firing at 5 s shows "确认(0s)", finds
    // the counter below 1, stops the timer and leaves.
    btnConfirm_->setTitle(countTitle(counter_), ui::ControlState::Normal);
    if (counter_ < 1) {
        stopCountDown();
        leave();
        return;
    }
    --counter_;
}

void QVFindBackDealPSWViewController::stopCountDown() {
    // Safe to call when no timer runs; timer_ becomes null, which the timer() accessor reports.
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void QVFindBackDealPSWViewController::leave() {
    // Never from under another screen: the base back action pops whatever is on top.
    auto nav = navigationController();
    // Without a navigation controller the check is skipped and goBack still runs.
    if (nav && nav->topViewController().get() != this) return;
    goBack();
}

}  // namespace wallet

/*
 * Runs the room overlay for both host and viewer: a header built from a registered layout, a
 * capped chat list, a hidden chat input and a toolbar. Room lines and system notices arrive
 * through the notification center. They are filtered by group or room, and chat lines also by the
 * sender's known identifier, then appended to messages_. The list is refreshed at most once per
 * reload interval by inserting and deleting only the changed rows. Feature actions go through
 * process-wide hooks that every overlay shares and can record. One dialog slot holds the room's
 * current dialog. destructionNoti stops all of this exactly once.
 */
#include "live/TovuLiveAnchorView.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"
#include "live/AnimOperationManager.h"
#include "live/FullScreenGifView.h"
#include "live/LiveHostHeader.h"
#include "live/LiveMessageCell.h"
#include "live/LiveToolBar.h"
#include "live/NotificationCell.h"
#include "live/RoomDialogSeam.h"
#include "live/UserCardActions.h"
#include "models/shell/SystemNotiModel.h"
#include "shell/BaseViewController.h"
#include "shell/ViewFrameChange.h"
#include "ui/AlertPresenter.h"
#include "ui/BlockAlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/GradientLayer.h"
#include "ui/ImageView.h"
#include "ui/KeyboardNotification.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextInputNotifications.h"
#include "ui/Transaction.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"

namespace live {

namespace {

// Header layout (points, in the overlay).
constexpr double kHeaderX = 10;
// The header's place, height and child sizes are used by the layout builder below.
constexpr double kHeaderY = 25;
constexpr double kHeaderHeight = 36;
constexpr double kAvatarSide = 32;
constexpr double kCareHeight = 26;
constexpr double kCareRightInset = 5;
constexpr double kCharmWidth = 70;
constexpr double kCharmHeight = 20;

// Holds one set of hooks and one recording flag for the whole process, shared by every overlay,
// current or future.
struct HookState {
    RoomFeatureHooks hooks;
    bool recording = false;
};

// This is a function-local static, created on first use, so every overlay reads and writes the
// same state.
HookState& hookState() {
    static HookState state;
    return state;
}

// Like, system and gift rows show as one-line notices; chat rows as bubbles. The cell and the
// row's height both follow this.
bool isNoticeRow(const LiveMessage& message) {
    return message.messageType == LiveMessage::kLikeOrSystem || message.messageType == LiveMessage::kGift;
}

// Gives a value only when `info` is an object and `key` maps to a string. A missing key, a number
// or a null all give nullopt, which never equals a real group id in the intake check.
std::optional<std::string> stringEntry(const nlohmann::json& info, const char* key) {
    if (!info.is_object()) return std::nullopt;
    auto it = info.find(key);
    if (it == info.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// --- build ----------------------------------------------------------------------------------------

std::shared_ptr<TovuLiveAnchorView> TovuLiveAnchorView::load() {
    // The layout is registered the first time an overlay is loaded. Later loads reuse it.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<TovuLiveAnchorView>();
}

void TovuLiveAnchorView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        const ui::Size screen = ui::Screen::main().size();
        // The overlay is sized to the screen as it is when the layout runs.
        auto overlay = b.topLevel(foundation::Object::create<TovuLiveAnchorView>(ui::Rect{{0, 0}, screen}));
        overlay->setBackgroundColor(ui::Color::clear());

        // The header starts 170 wide, the same value as the width constraint below.
        auto anchor = b.add(ui::View::make({kHeaderX, kHeaderY, 170, kHeaderHeight}));
        anchor->setBackgroundColor(ui::Color::black().withAlpha(0.4));
        overlay->addSubview(anchor);

        // inset = (36 - 32) / 2 = 2, which centres the 32-point avatar in the 36-point header.
        const double inset = (kHeaderHeight - kAvatarSide) / 2;
        auto head = b.add(ui::ImageView::make({inset, inset, kAvatarSide, kAvatarSide}));
        anchor->addSubview(head);

        auto name = b.add(ui::Label::make({LiveHostHeader::kAvatarWidth - 5, 3, LiveHostHeader::kMaxTextWidth, 16}));
        name->setFont(ui::Font::systemFont(LiveHostHeader::kNameFontSize));
        name->setTextColor(ui::Color::white());
        anchor->addSubview(name);

        auto people = b.add(ui::Label::make({LiveHostHeader::kAvatarWidth - 5, 19, LiveHostHeader::kMaxTextWidth, 14}));
        people->setFont(ui::Font::systemFont(LiveHostHeader::kCountFontSize));
        people->setTextColor(ui::Color::white());
        anchor->addSubview(people);

        // The follow button sits 5 from the header's right edge: x = 170 - 5 - button width. It is
        // centred vertically: y = (36 - 26) / 2 = 5.
        auto care = b.add(ui::Button::make(ui::Button::Type::Custom,
                                           {170 - kCareRightInset - LiveHostHeader::kCareButtonWidth,
                                            (kHeaderHeight - kCareHeight) / 2, LiveHostHeader::kCareButtonWidth,
                                            kCareHeight}));
        care->setTitleColor(ui::Color::white());
        care->titleLabel()->setFont(ui::Font::systemFont(12));
        anchor->addSubview(care);

        // The charm button sits under the header at y = 25 + 36 + 6 = 67.
        auto charm = b.add(ui::Button::make(ui::Button::Type::Custom,
                                            {kHeaderX, kHeaderY + kHeaderHeight + 6, kCharmWidth, kCharmHeight}));
        charm->setTitle(std::string(LiveHostHeader::kCharmTitle));
        charm->setTitleColor(ui::Color::white());
        charm->titleLabel()->setFont(ui::Font::systemFont(11));
        overlay->addSubview(charm);

        // The header's width, and the follow button's width and place at its right edge.
        auto width = b.constraint(ui::LayoutConstraint::make(anchor, ui::LayoutAttribute::Width, 170));
        auto careWidth = b.constraint(
            ui::LayoutConstraint::make(care, ui::LayoutAttribute::Width, LiveHostHeader::kCareButtonWidth));
        // This constraint keeps the follow button's right edge at the header's width minus 5. It
        // is handed only to the builder, and no outlet stores it.
        auto careRight = b.constraint(ui::LayoutConstraint::make(care, ui::LayoutAttribute::Right, ui::LayoutRelation::Equal,
                                                                  anchor, ui::LayoutAttribute::Width, 1, -kCareRightInset));
        (void)careRight;

        // These outlet names are the strings the accessor methods below look up. A name changed on
        // one side only breaks that lookup.
        b.namedOutlet(overlay, "anchorView", anchor);
        b.namedOutlet(overlay, "headImageView", head);
        b.namedOutlet(overlay, "nameLabel", name);
        b.namedOutlet(overlay, "peopleLabel", people);
        b.namedOutlet(overlay, "careBtn", care);
        b.namedOutlet(overlay, "chramView", charm);
        b.outlet(overlay, "HostDetailViewWidth", width);
        b.outlet(overlay, "careWidth", careWidth);
        // The action names must match those defined in the constructor, which forward the taps to
        // the header.
        b.action(care, ui::ControlEvent::TouchUpInside, overlay, "Device:");
        b.action(charm, ui::ControlEvent::TouchUpInside, overlay, "charmRankAction:");
    });
}

// This affects every overlay, because the hook state is process-wide.
void TovuLiveAnchorView::setHooks(RoomFeatureHooks hooks) { hookState().hooks = std::move(hooks); }

// Resetting replaces the whole state, so it also turns recording off.
void TovuLiveAnchorView::resetHooks() { hookState() = {}; }

RoomFeatureHooks& TovuLiveAnchorView::hooks() { return hookState().hooks; }

// Recording only appends call names to this overlay's hookCalls_. The hooks run whether recording
// is on or not.
void TovuLiveAnchorView::setRecordsHooks(bool on) { hookState().recording = on; }

TovuLiveAnchorView::TovuLiveAnchorView(const ui::Rect& frame) : ui::View(frame) {
    // header_ is null until awakeFromNib, so a tap before that does nothing.
    defineAction("Device:", [this](ui::Control&) {
        if (header_) header_->careButtonAction();
    });
    defineAction("charmRankAction:", [this](ui::Control&) {
        if (header_) header_->charmRankAction();
    });
}

TovuLiveAnchorView::~TovuLiveAnchorView() = default;

void TovuLiveAnchorView::awakeFromNib() {
    // The guard keeps a second awake from building a second header and list, and from registering
    // every observer twice.
    if (built_) return;
    built_ = true;
    // The header and the list are built before the observers are added, so the first notification
    // finds both in place.
    header_ = LiveHostHeader::make(weakSelf<TovuLiveAnchorView>());
    header_->build();
    // The role is the value of any setToolBarType call made before the awake, or the default.
    header_->setRole(toolBarType_);
    // Room views that slide in from an edge stay inside the page.
    setClipsToBounds(true);
    buildChatList();
    observe();
}

void TovuLiveAnchorView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    // After teardown the roomShown hook stays silent, even if the view is put into a window again.
    if (!window() || tornDown_) return;
    // Not recorded: the room shows again whenever a screen that covered it goes.
    if (const auto& hook = hookState().hooks.roomShown) hook(*this);
}

void TovuLiveAnchorView::buildChatList() {
    const ui::Size screen = ui::Screen::main().size();
    // The list takes kListHeightShare of the screen height and sits kListBottomGap above the
    // bottom of the screen.
    const double h = screen.height * kListHeightShare;
    tableView_ = ui::TableView::make({0, screen.height - h - kListBottomGap, screen.width, h});
    // The table holds weak references to its data source and delegate, so it does not keep the
    // overlay alive.
    tableView_->setDataSource(weakSelf<TovuLiveAnchorView>());
    tableView_->setTableDelegate(weakSelf<TovuLiveAnchorView>());
    tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setTableHeaderView(ui::View::make());
    tableView_->setTableFooterView(ui::View::make());
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setAccessibilityIdentifier("chatList");
    // Only the notice cell comes from a registered layout. Chat cells are made directly in
    // cellForRowAtIndexPath when none can be reused.
    if (!ui::LayoutRegistry::shared().contains(NotificationCell::kLayoutName)) NotificationCell::registerLayout();
    tableView_->registerLayout(NotificationCell::kLayoutName, NotificationCell::kReuseId);
    // A whole reload, whoever asks for it, leaves the list holding every row there is now.
    tableView_->addHook([weak = weakSelf<TovuLiveAnchorView>()](ui::ScrollView&, ui::ScrollView::HookEvent event) {
        if (event != ui::ScrollView::HookEvent::DidReload) return;
        if (auto self = weak.lock()) {
            self->rowsGiven_ = self->messages_.size();
            self->droppedSinceGiven_ = 0;
        }
    });
    addSubview(tableView_);
    // The mask is set up after the table has its final bounds, because the mask takes its size
    // from them.
    setUpTableViewMask();

    // The input stays hidden at the bottom of the screen until the message button shows it.
    textField_ = ui::TextField::make({0, screen.height - kInputHeight, screen.width, kInputHeight});
    textField_->setPlaceholder(kInputPlaceholder);
    textField_->setReturnKeyType(ui::TextInput::ReturnKeyType::Send);
    textField_->setBorderStyle(ui::TextField::BorderStyle::None);
    textField_->setBackgroundColor(ui::Color::white());
    textField_->setDelegate(weakSelf<TovuLiveAnchorView>());
    textField_->setHidden(true);
    textField_->setAccessibilityIdentifier("chatInput");
    addSubview(textField_);
}

void TovuLiveAnchorView::observe() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    std::weak_ptr<TovuLiveAnchorView> weak = weakSelf<TovuLiveAnchorView>();
    // Each handler locks the weak reference first, so a notification delivered after the overlay
    // is freed does nothing.
    auto bind = [weak](void (TovuLiveAnchorView::*handler)(const foundation::Notification&)) {
        return [weak, handler](const foundation::Notification& n) {
            if (auto self = weak.lock()) ((*self).*handler)(n);
        };
    };
    center.addObserver(weak, ui::kKeyboardWillChangeFrameNotification, bind(&TovuLiveAnchorView::keyboardChange));
    // Every system notice name except the last is observed. Writing the test as `i + 1 < size`
    // means an empty list skips the loop instead of wrapping around to a huge bound.
    for (std::size_t i = 0; i + 1 < shell::kSystemNoticeNames.size(); ++i) {
        center.addObserver(weak, shell::kSystemNoticeNames[i], bind(&TovuLiveAnchorView::roomSystemMessage));
    }
    center.addObserver(weak, shell::GroupMessagesNotification, bind(&TovuLiveAnchorView::groupMessagesNotification));
    center.addObserver(weak, shell::TextOnlyMessagesNotification,
                       bind(&TovuLiveAnchorView::textOnlyMessagesNotification));
}

// --- outlets --------------------------------------------------------------------------------------

std::shared_ptr<ui::View> TovuLiveAnchorView::anchorView() const { return outlet<ui::View>("anchorView"); }
// Each accessor reads the builder outlet of the same name. It depends on the load path having run.
std::shared_ptr<ui::ImageView> TovuLiveAnchorView::headImageView() const {
    return outlet<ui::ImageView>("headImageView");
}
std::shared_ptr<ui::Label> TovuLiveAnchorView::nameLabel() const { return outlet<ui::Label>("nameLabel"); }
std::shared_ptr<ui::Label> TovuLiveAnchorView::peopleLabel() const { return outlet<ui::Label>("peopleLabel"); }
std::shared_ptr<ui::Button> TovuLiveAnchorView::careBtn() const { return outlet<ui::Button>("careBtn"); }
std::shared_ptr<ui::Button> TovuLiveAnchorView::chramView() const { return outlet<ui::Button>("chramView"); }
std::shared_ptr<ui::LayoutConstraint> TovuLiveAnchorView::hostDetailViewWidth() const {
    return outlet<ui::LayoutConstraint>("HostDetailViewWidth");
}
std::shared_ptr<ui::LayoutConstraint> TovuLiveAnchorView::careWidth() const {
    return outlet<ui::LayoutConstraint>("careWidth");
}

// The owning screen is found through the view hierarchy, so it is null while the overlay is on no
// screen.
std::shared_ptr<ui::ViewController> TovuLiveAnchorView::owningScreen() const {
    return shell::ViewFrameChange::belongViewController(*this);
}

std::shared_ptr<shell::BaseViewController> TovuLiveAnchorView::owningBaseScreen() const {
    // This is null when there is no screen, or when the screen is not a BaseViewController.
    return std::dynamic_pointer_cast<shell::BaseViewController>(owningScreen());
}

void TovuLiveAnchorView::toastOnScreen(const std::optional<std::string>& text) {
    // A missing or empty message shows no toast.
    if (!text || text->empty()) return;
    shell::BaseViewController::toastFrom(*this, *text,
                                         shell::BaseViewController::WithoutScreen::OnView);
}

// --- per-room set-up --------------------------------------------------------------------------------

void TovuLiveAnchorView::setToolBarType(std::int64_t type) {
    // The type is stored even before the header exists. awakeFromNib applies it when it builds the
    // header.
    toolBarType_ = type;
    if (header_) header_->setRole(type);
    // Only the first call builds the toolbar, with that call's role. Later calls change the
    // header's role but not the toolbar's.
    if (!toolbar_) {
        // Built once, with the role of this first call; under the chat input, which covers it.
        const ui::Size screen = ui::Screen::main().size();
        toolbar_ = LiveToolBar::initWithFrame(
            {0, screen.height - LiveToolBar::kBottomGap, screen.width, LiveToolBar::kHeight}, type);
        toolbar_->setClickToolBlock([weak = weakSelf<TovuLiveAnchorView>()](LiveToolBar&, unsigned index) {
            if (auto self = weak.lock()) self->toolBarClick(index);
        });
        if (textField_) {
            // The toolbar goes below the input, so the input covers it when shown.
            insertSubviewBelow(toolbar_, textField_.get());
        } else {
            addSubview(toolbar_);
        }
    }
}

void TovuLiveAnchorView::setLiveInfo(std::shared_ptr<LiveInfo> info) {
    // The delegate is refreshed before the null check, so clearing the info still picks up the
    // current screen. An owner that is not a delegate leaves the previous delegate in place.
    liveInfo_ = std::move(info);
    auto owner = owningScreen();
    if (auto screen = std::dynamic_pointer_cast<TovuLiveAnchorViewDelegate>(owner)) delegate_ = screen;
    if (!liveInfo_) return;

    const auto& session = shell::QVAPPSingleton::instance();
    if (const auto& me = session.currentLoginUserInfo()) {
        // Storing the logged-in user's own identifier lets this user's own lines pass the sender
        // check in groupMessagesNotification.
        if (me->userId && me->txIdentifier && !me->txIdentifier->empty()) imIdentifiers_[*me->userId] = *me->txIdentifier;
    }

    // Each feature call follows the same pattern: record its name if recording is on, then run the
    // hook if one is set.
    record("loadViewerStrip");
    if (const auto& hook = hookState().hooks.loadViewerStrip) hook(*this);
    if (header_) header_->fill(*liveInfo_, toolBarType_);

    // Only a viewer shows their own entry barrage. With no logged-in user, it shows level 0 and an
    // empty name.
    if (toolBarType_ == kViewerRole) {
        const auto& me = session.currentLoginUserInfo();
        showBarrageView(std::to_string(me ? me->level : 0), me && me->name ? *me->name : std::string(),
                        session.currentLoginUserId());
    }
}

void TovuLiveAnchorView::sendEnterLine() {
    // The enter line goes out at most once per overlay, only from a viewer, and only after the
    // room info is set.
    if (toolBarType_ != kViewerRole || !liveInfo_ || enterLineSent_) return;
    enterLineSent_ = true;
    sendIMMessage(kEnterText, shell::UserBaseInfo::kRoomLineEnter);
}

// --- hooks ----------------------------------------------------------------------------------------

void TovuLiveAnchorView::record(std::string call) {
    if (hookState().recording) hookCalls_.push_back(std::move(call));
}

void TovuLiveAnchorView::sendIMMessage(const std::string& text, std::int64_t type) {
    record("sendIMMessage " + text + " " + std::to_string(type));
    if (const auto& hook = hookState().hooks.sendIMMessage) hook(*this, text, type);
}

void TovuLiveAnchorView::showHeart() {
    record("showHeart");
    if (const auto& hook = hookState().hooks.showHeart) hook(*this);
}

void TovuLiveAnchorView::showBarrageView(const std::string& level, const std::string& name,
                                         const std::optional<std::string>& userId) {
    record("showBarrageView " + level + " " + name);
    if (const auto& hook = hookState().hooks.showBarrageView) hook(*this, level, name, userId);
}

void TovuLiveAnchorView::sendGift(const shell::SystemContent& content) {
    record("sendGift " + content.userId.value_or(""));
    if (const auto& hook = hookState().hooks.sendGift) hook(*this, content);
}

std::shared_ptr<GiftModel> TovuLiveAnchorView::getGiftModelByUserId(const std::string& key) const {
    // find is used rather than operator[] so that a lookup never inserts an entry. An absent key
    // gives null.
    const auto it = giftDictionary_.find(key);
    return it == giftDictionary_.end() ? nullptr : it->second;
}

AnimOperationManager& TovuLiveAnchorView::manager() {
    // The manager is made on first use. Teardown drops it, so a later call makes a fresh one.
    if (!manager_) manager_ = AnimOperationManager::make();
    return *manager_;
}

void TovuLiveAnchorView::showTaskNoti(const shell::SystemContent& content) {
    record("showTaskNoti " + content.taskId.value_or(""));
    if (const auto& hook = hookState().hooks.showTaskNoti) hook(*this, content);
}

void TovuLiveAnchorView::showGifts(const std::vector<ProductGift>& gifts) {
    record("showGiftView " + std::to_string(gifts.size()));
    if (const auto& hook = hookState().hooks.showGiftView) hook(*this, gifts);
}

void TovuLiveAnchorView::countDownBegin() {
    // The counter counts every call, whether or not recording is on.
    ++countDownBegins_;
    record("countDownBegin");
    if (const auto& hook = hookState().hooks.countDownBegin) hook(*this);
}

// --- toolbar --------------------------------------------------------------------------------------

void TovuLiveAnchorView::toolBarClick(unsigned index) {
    const auto& hooks = hookState().hooks;
    const bool host = toolBarType_ == kHostRole;
    // The buttons that only open a view share this record-then-hook step.
    auto plain = [this](const char* name, const RoomFeatureHooks::Plain& hook) {
        record(name);
        if (hook) hook(*this);
    };
    switch (index) {
        case kMessageButton:
            // The input is shown and focused here. textFieldDidEndEditing hides it again.
            if (textField_) {
                textField_->setHidden(false);
                textField_->becomeFirstResponder();
            }
            break;
        case kTaskButton:
            if (host) {
                plain("showTaskList", hooks.showTaskList);
            } else {
                plain("showTaskView", hooks.showTaskView);
            }
            break;
        case kFriendButton: plain("showFriendView", hooks.showFriendView); break;
        case kShareButton: plain("showShareView", hooks.showShareView); break;
        case kLikeOrCameraButton:
            if (host) {
                // For the host, this slot goes to the delegate rather than to a hook.
                if (auto d = delegate()) d->toolBarClick(*this, index);
            } else {
                // Only the first like tap sends a like line. Every tap, including the first, shows
                // a heart.
                if (!liked_) {
                    sendIMMessage(kLikeText, shell::UserBaseInfo::kRoomLineLike);
                    liked_ = true;
                }
                showHeart();
            }
            break;
        case kGiftButton:
            if (host) {
                plain("showReceivedGiftsAlert", hooks.showReceivedGiftsAlert);
            } else {
                // The failure callback ignores the error, so a failed fetch shows nothing.
                api::WebClient::sharedClient().proGifts(weakly(&TovuLiveAnchorView::showGifts),
                                                        [](const std::optional<std::string>&) {});
            }
            break;
        default: break;
    }
}

// --- dialog slot ----------------------------------------------------------------------------------

std::shared_ptr<ui::AlertPresenter> TovuLiveAnchorView::presentInSlot(const std::shared_ptr<ui::View>& dialog) {
    // The presenter takes the slot even when it cannot be shown. That way hiddenAllAlert and
    // hiddenAlertIfCurrent act on this newest dialog rather than an older one.
    auto presenter = ui::AlertPresenter::make(dialog, ui::AlertPresenter::Style::Alert, false);
    notiAlertController_ = presenter;
    auto screen = owningScreen();
    if (!screen) {
        QV_LOG("room dialog not shown: the overlay is on no screen");
        return presenter;
    }
    // presentWhenFree waits when something else is already presented over the screen. The log
    // below notes that case.
    presenter->presentWhenFree(screen, true);
    if (presenter->isWaitingToBePresented()) QV_LOG("room dialog waits: something else is presented over the room");
    return presenter;
}

bool TovuLiveAnchorView::showView(const std::shared_ptr<ui::View>& view, ui::AlertPresenter::Style style,
                                  bool closeOnBackgroundTap, ui::AlertPresenter::Backdrop backdrop) {
    auto screen = owningScreen();
    if (!view || !screen) {
        QV_LOG("room dialog not shown: no view or the overlay is on no screen");
        return false;
    }
    // Anything presented and not already leaving blocks a new dialog. Nothing is queued, and the
    // caller gets false.
    if (auto up = screen->presentationHost()->presentedViewController(); up && !up->isBeingDismissed()) {
        QV_LOG("room dialog not shown: another dialog is still up");
        return false;
    }
    // A room dialog still waiting to show also blocks, so it is never displaced before it appears.
    if (notiAlertController_ && notiAlertController_->isWaitingToBePresented()) {
        QV_LOG("room dialog not shown: a dialog of the room waits to show");
        return false;
    }
    auto presenter = ui::AlertPresenter::make(view, style, closeOnBackgroundTap, backdrop);
    notiAlertController_ = presenter;
    presenter->present(screen, true);
    return true;
}

std::shared_ptr<HintAlertView> TovuLiveAnchorView::showNotiAlertType(const HintAlertInfo& info, int type,
                                                                     HintAlertView::Block cancel,
                                                                     HintAlertView::Block enter) {
    // The slot's current dialog is dismissed first, so a new notice always replaces it instead of
    // waiting behind it.
    hiddenAllAlert();
    auto dialog = HintAlertView::hintAlertWithInfo(info, type, std::move(cancel), std::move(enter));
    presentInSlot(dialog);
    return dialog;
}

std::shared_ptr<HintAlertView> TovuLiveAnchorView::showNotiAlertType(const HintAlertInfo& info, int type,
                                                                     bool isShut) {
    std::weak_ptr<TovuLiveAnchorView> weak = weakSelf<TovuLiveAnchorView>();
    // Cancel only hides the dialog. Enter hides it and then tells the delegate to close, passing
    // isShut.
    return showNotiAlertType(
        info, type,
        weakly(&TovuLiveAnchorView::hiddenAllAlert),
        [weak, isShut] {
            auto self = weak.lock();
            if (!self) return;
            self->hiddenAllAlert();
            if (auto d = self->delegate()) d->closeAction(*self, isShut);
        });
}

void TovuLiveAnchorView::hiddenAllAlert() {
    // Only the dialog in the slot is dismissed. Dialogs shown any other way stay up.
    if (notiAlertController_) notiAlertController_->dismiss(true);
}

bool TovuLiveAnchorView::hiddenAlertIfCurrent(const std::weak_ptr<ui::AlertPresenter>& dialog) {
    const auto sent = dialog.lock();
    // Comparing the dialog with the slot keeps a handle to an earlier, already replaced dialog
    // from closing the newer one.
    if (!sent || sent != notiAlertController_) return false;
    hiddenAllAlert();
    return true;
}

// --- close flow -----------------------------------------------------------------------------------

void TovuLiveAnchorView::closeButtonAction(ui::Control* /*sender*/) {
    auto screen = owningBaseScreen();
    // The waiting indicator stays up until onTaskCheck or onTaskCheckFailed hides it.
    if (screen) screen->showWaiting();
    api::WebClient::sharedClient().hasNotCompleteTaskInroom(liveInfo_ ? liveInfo_->roomId : std::nullopt,
                                                            weakly(&TovuLiveAnchorView::onTaskCheck),
                                                            weakly(&TovuLiveAnchorView::onTaskCheckFailed));
}

void TovuLiveAnchorView::onTaskCheck(bool has) {
    if (auto screen = owningBaseScreen()) screen->hideWaiting();
    HintAlertInfo info;
    info.titles = {kCancelTitle, kConfirmTitle};
    const bool host = toolBarType_ == kHostRole;
    if (has) {
        // With an open task, a message dialog opens and enter closes with isShut true. Without
        // one, a question dialog opens with isShut false.
        info.content = host ? kHostLeaveWithTask : kViewerLeaveWithTask;
        showNotiAlertType(info, HintAlertView::kMessage, true);
    } else {
        info.title = host ? kHostLeaveQuestion : kViewerLeaveQuestion;
        showNotiAlertType(info, HintAlertView::kQuestion, false);
    }
}

void TovuLiveAnchorView::onTaskCheckFailed(const std::optional<std::string>& msg) {
    auto screen = owningBaseScreen();
    if (!screen) return;
    screen->hideWaiting();
    screen->showToastOnWindow(msg);
}

// --- user card ------------------------------------------------------------------------------------

std::optional<std::string> TovuLiveAnchorView::knownIdentifier(const std::string& userId) const {
    // A user never seen gives nullopt, and that lets their lines through the sender check.
    auto it = imIdentifiers_.find(userId);
    if (it == imIdentifiers_.end()) return std::nullopt;
    return it->second;
}

void TovuLiveAnchorView::rememberIdentifier(const shell::UserBaseInfo& record) {
    // Only records carrying both a user id and a non-empty identifier are stored. A later record
    // for the same user overwrites the earlier one.
    if (record.userId && record.txIdentifier && !record.txIdentifier->empty()) {
        imIdentifiers_[*record.userId] = *record.txIdentifier;
    }
}

void TovuLiveAnchorView::showPersonDetail(const std::optional<std::string>& userId,
                                          const std::optional<std::string>& senderIdentifier) {
    endEditing(true);
    // A row without a user, such as a system row, opens no card.
    if (!userId || userId->empty()) {
        QV_LOG("no card: the row names no user");
        return;
    }
    // A tap on one of the user's own rows opens no card.
    if (*userId == shell::QVAPPSingleton::instance().currentLoginUserId()) return;
    // A card that is already showing is hidden before the request, so a stale card is not left up
    // while the new one loads.
    if (personAlert_ && personAlert_->isShowing()) personAlert_->hidden();
    std::weak_ptr<TovuLiveAnchorView> weak = weakSelf<TovuLiveAnchorView>();
    api::WebClient::sharedClient().getOtherUserBaseInfo(
        userId,
        [weak, senderIdentifier](const api::Task&, const std::optional<shell::UserBaseInfo>& record) {
            if (auto self = weak.lock()) self->onCardRecord(senderIdentifier, record);
        },
        weakly(&TovuLiveAnchorView::toastOnScreen));
}

void TovuLiveAnchorView::onCardRecord(const std::optional<std::string>& senderIdentifier,
                                      const std::optional<shell::UserBaseInfo>& record) {
    if (!record) {
        QV_LOG("no card: the reply carried no user record");
        return;
    }
    // A row with a sender must match the record's identifier, so a line cannot open the card of a
    // user other than the one who sent it. Rows without a sender, such as gift rows, skip this
    // check.
    if (senderIdentifier && record->txIdentifier != senderIdentifier) {
        QV_LOGF("no card: the line came from %@, the record names %@", *senderIdentifier,
                record->txIdentifier.value_or("(none)"));
        return;
    }
    rememberIdentifier(*record);
    // If the seam gives no card, nothing is shown. The next record tries to make one again.
    if (!personAlert_) {
        personAlert_ = RoomDialogSeam::makeUserCard();
        if (!personAlert_) return;
        const ui::Size screen = ui::Screen::main().size();
        personAlert_->setFrame({(screen.width - kCardWidth) / 2, (screen.height - kCardHeight) / 2, kCardWidth,
                                kCardHeight});
        personAlert_->setBackgroundColor(ui::Color::white());
    }
    // The card is shared by every room: it answers to the room that opened it last.
    if (!cardActions_) cardActions_ = UserCardActions::make(weakSelf<TovuLiveAnchorView>());
    personAlert_->setDelegate(cardActions_);
    personAlert_->setUserBaseInfo(*record);
    personAlert_->setLiveType(toolBarType_);
    personAlert_->showToView(sharedSelf<TovuLiveAnchorView>());
}

// --- intake ---------------------------------------------------------------------------------------

void TovuLiveAnchorView::groupMessagesNotification(const foundation::Notification& notification) {
    auto line = notification.objectAs<shell::UserBaseInfo>();
    if (!line) return;
    // Lines for another group are dropped. So is every line while the room info or its group id is
    // unset.
    const auto group = stringEntry(notification.userInfo(), shell::kImConversationReceiverKey);
    if (!liveInfo_ || !liveInfo_->groupId || group != liveInfo_->groupId) return;
    const auto sender = stringEntry(notification.userInfo(), shell::kImMessageSenderKey);
    if (line->userId) {
        // A user whose identifier is known must send from that identifier. An unknown user passes,
        // and is not learned from the line itself.
        if (auto known = knownIdentifier(*line->userId); known && known != sender) {
            QV_LOGF("line claiming user %@ from %@ dropped", *line->userId, sender.value_or("(none)"));
            return;
        }
    }
    switch (line->type) {
        case shell::UserBaseInfo::kRoomLineLike:
        case shell::UserBaseInfo::kRoomLineChat: {
            // A like both shows a heart and adds a row. A chat line only adds a row.
            const bool like = line->type == shell::UserBaseInfo::kRoomLineLike;
            if (like) showHeart();
            LiveMessage message = LiveMessage::ofLine(*line);
            // A like row always reads as a like, so a like line cannot pass for a system row.
            message.content = like ? std::optional<std::string>(kLikeText) : line->text;
            // No sender of ours sends more; a longer text is cut where a character ends.
            if (message.content && foundation::Utf16::length(*message.content) > kMaxChatUnits) {
                message.content = foundation::Utf16::prefix(*message.content, kMaxChatUnits);
            }
            message.senderIdentifier = sender;
            appendMessage(std::move(message));
            break;
        }
        case shell::UserBaseInfo::kRoomLineEnter:
            // An enter line shows a barrage and adds no row.
            showBarrageView(std::to_string(line->level), line->name.value_or(""), line->userId);
            break;
        default: break;
    }
}

bool TovuLiveAnchorView::isForThisRoom(const shell::SystemContent& content) const {
    // Without room info, only content that names neither a room nor a group is accepted.
    if (!liveInfo_) return !content.roomId && !content.groupId;
    // A field the content leaves out is not checked. Content with only a roomId is matched on the
    // room alone.
    if (content.roomId && content.roomId != liveInfo_->roomId) return false;
    if (content.groupId && content.groupId != liveInfo_->groupId) return false;
    return true;
}

void TovuLiveAnchorView::roomSystemMessage(const foundation::Notification& notification) {
    auto model = notification.objectAs<shell::SystemNotiModel>();
    if (!model) return;
    const auto& content = model->content;
    if (!isForThisRoom(content)) {
        QV_LOGF("%@ for room %@ ignored", notification.name(), content.roomId.value_or(content.groupId.value_or("")));
        return;
    }
    const std::string& name = notification.name();
    // A gift runs the gift hook and also adds a gift notice row to the list.
    if (name == shell::SendGiftSuccessNotification) {
        sendGift(content);
        LiveMessage message;
        message.userId = content.userId;
        message.giftUrl = content.giftUrl;
        message.name = content.name;
        message.content = kGiftRowText;
        message.level = LiveMessage::levelText(content.level);
        message.messageType = LiveMessage::kGift;
        appendMessage(std::move(message));
    } else if (name == shell::RoomTaskNotification) {
        showTaskNoti(content);
    } else if (name == shell::HostAgreedTaskNotification) {
        ui::BlockAlertView::make(kTaskAlertTitle, kTaskAgreedMessage, std::nullopt, {kTaskAgreedButton}, {})->show();
    } else if (name == shell::HostRefusedTaskNotification) {
        ui::BlockAlertView::make(kTaskAlertTitle, kTaskRefusedMessage, std::nullopt, {kTaskRefusedButton}, {})->show();
    } else if (model->mType == "3") {
        showTaskNoti(content);
    }
}

void TovuLiveAnchorView::textOnlyMessagesNotification(const foundation::Notification& notification) {
    auto text = notification.objectAs<std::string>();
    // An object that is not a string still adds a row, with empty text.
    appendSystemRow(text ? *text : std::string());
}

void TovuLiveAnchorView::appendSystemRow(const std::string& text) {
    LiveMessage message;
    message.name = kSystemRowName;
    message.content = text;
    message.messageType = LiveMessage::kLikeOrSystem;
    appendMessage(std::move(message));
}

// --- chat list ------------------------------------------------------------------------------------

void TovuLiveAnchorView::appendMessage(LiveMessage message) {
    // The screen and fonts never change, so a row's sizes are fixed when it is made.
    message.computeSizes(ui::Screen::main().size().width);
    // messages_ is kept at kMaxRows at most. Each row dropped from the front is counted, so
    // updateChatList can delete the same rows from the table.
    messages_.push_back(std::move(message));
    while (messages_.size() > kMaxRows) {
        messages_.pop_front();
        ++droppedSinceGiven_;
    }
    scheduleScrollToBottom();
}

void TovuLiveAnchorView::scheduleScrollToBottom() {
    // One reload per screen frame at most: a burst of lines in one delivery, and lines that
    // arrive one at a time faster than frames, share one update of the list and one scroll.
    if (scrollPending_) return;
    scrollPending_ = true;
    auto& loop = foundation::RunLoop::main();
    auto reload = [weak = weakSelf<TovuLiveAnchorView>()] {
        auto self = weak.lock();
        if (!self) return;
        self->scrollPending_ = false;
        self->lastScrollTime_ = foundation::RunLoop::main().now();
        self->scrollToBottom();
    };
    // The wait is whatever remains of the interval since the last reload. If the last reload was
    // at t and it is now t plus a quarter of the interval, the reload waits three quarters of it.
    // Before the first reload there is no last time, so it is posted at once.
    const double wait = lastScrollTime_ ? *lastScrollTime_ + kChatReloadInterval - loop.now() : 0;
    if (wait > 0) {
        loop.postAfter(wait, std::move(reload));
    } else {
        loop.post(std::move(reload));
    }
}

void TovuLiveAnchorView::scrollToBottom() {
    if (!tableView_) return;
    updateChatList();
    if (messages_.empty()) return;
    // The newest row is at section 0, row size - 1.
    tableView_->scrollToRow({0, static_cast<long>(messages_.size()) - 1}, ui::TableView::ScrollPosition::Bottom, true);
}

void TovuLiveAnchorView::updateChatList() {
    // Rows only come at the end and leave at the front, and a row's height never changes: the
    // list drops the rows that left and asks only the new ones, instead of asking all of them
    // again on every reload. Whenever the list does not hold what it was last given, or refuses
    // the update, it is reloaded whole.
    const std::size_t now = messages_.size();
    // Only an exact match counts as in step: one section, holding exactly the rows last given,
    // with no more drops than rows given. Say 100 rows were given, 3 were dropped and 3 appended.
    // Then kept = 97, rows 0 to 2 are deleted and rows 97 to 99 inserted. Drops beyond the rows
    // given mean rows the table never saw are gone, so the whole list is reloaded.
    const bool inStep = rowsGiven_ && tableView_->numberOfSections() == 1 &&
                        static_cast<std::size_t>(tableView_->numberOfRowsInSection(0)) == *rowsGiven_ &&
                        droppedSinceGiven_ <= *rowsGiven_;
    bool updated = false;
    if (inStep) {
        const auto kept = static_cast<long>(*rowsGiven_ - droppedSinceGiven_);
        std::vector<ui::IndexPath> gone, added;
        for (long r = 0; r < static_cast<long>(droppedSinceGiven_); ++r) gone.push_back({0, r});
        for (long r = kept; r < static_cast<long>(now); ++r) added.push_back({0, r});
        tableView_->beginUpdates();
        tableView_->deleteRows(gone, ui::TableView::RowAnimation::None);
        tableView_->insertRows(added, ui::TableView::RowAnimation::None);
        // endUpdates reports whether the table accepted the batch. A refusal falls through to a
        // full reload.
        updated = tableView_->endUpdates();
    }
    if (!updated) tableView_->reloadData();
    // After either path, the bookkeeping describes what the table now holds.
    rowsGiven_ = now;
    droppedSinceGiven_ = 0;
}

long TovuLiveAnchorView::numberOfRowsInSection(ui::TableView& /*table*/, long /*section*/) {
    return static_cast<long>(messages_.size());
}

std::shared_ptr<ui::TableViewCell> TovuLiveAnchorView::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    const auto row = static_cast<std::size_t>(path.row);
    // A row past the end gets an empty cell rather than indexing beyond messages_.
    if (row >= messages_.size()) return ui::TableViewCell::make();
    const auto& message = messages_[row];
    // A tap on a row's avatar or name opens its author's card, checked against the row's sender.
    std::weak_ptr<TovuLiveAnchorView> weak = weakSelf<TovuLiveAnchorView>();
    auto openCard = [weak](const LiveMessage& tapped) {
        if (auto self = weak.lock()) self->showPersonDetail(tapped.userId, tapped.senderIdentifier);
    };
    if (isNoticeRow(message)) {
        // Notice cells come from the registered layout, so dequeuing them with a path gives a
        // cell. Chat cells are dequeued without a path, and a new one is made when none comes
        // back.
        auto cell = std::dynamic_pointer_cast<NotificationCell>(table.dequeueReusableCell(NotificationCell::kReuseId, path));
        if (!cell) return ui::TableViewCell::make();
        cell->setLiveMessage(message);
        cell->setNameClickBlock(openCard);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<LiveMessageCell>(table.dequeueReusableCell(LiveMessageCell::kReuseId));
    if (!cell) cell = LiveMessageCell::make();
    cell->setLiveMessage(message);
    cell->setAvatarClickBlock(openCard);
    return cell;
}

std::optional<double> TovuLiveAnchorView::heightForRowAtIndexPath(ui::TableView& /*table*/, const ui::IndexPath& path) {
    const auto row = static_cast<std::size_t>(path.row);
    // A row past the end gets the list's default row height.
    if (row >= messages_.size()) return kRowHeight;
    const auto& message = messages_[row];
    if (isNoticeRow(message)) {
        return NotificationCell::kRowHeight;
    }
    // A chat row's height is the bubble height computed when the row was appended, plus the cell's
    // fixed extra.
    return message.cellHeight + LiveMessageCell::kRowExtraHeight;
}

void TovuLiveAnchorView::setUpTableViewMask() {
    if (!tableView_) return;
    // The mask is created only once. Later calls only recolour it and move it.
    if (!tableView_->layer()->mask()) {
        tableMask_ = ui::GradientLayer::make();
        tableMask_->setBounds({{0, 0}, tableView_->bounds().size});
        tableMask_->setAnchorPoint({0, 0});
        tableMask_->setLocations({0, kMaskFadeEnd});
        tableView_->layer()->setMask(tableMask_);
    }
    updateMask();
}

void TovuLiveAnchorView::updateMask() {
    if (!tableView_ || !tableMask_) return;
    const ui::Color clear = ui::Color::white().withAlpha(0);
    const ui::Color solid = ui::Color::white();
    const double offset = tableView_->contentOffset().y;
    const double top = tableView_->contentInset().top;
    // White with alpha 0 hides content through the mask. At the top of the list only the bottom
    // fades, at the bottom only the top fades, and in between both ends fade.
    if (offset + top <= 0) {
        tableMask_->setColors({solid, solid, solid, clear});
    } else if (offset + tableView_->bounds().size.height >= tableView_->contentSize().height) {
        tableMask_->setColors({clear, solid, solid, solid});
    } else {
        tableMask_->setColors({clear, solid, solid, clear});
    }
    // Turning actions off keeps the mask from animating its move and lagging behind the scroll.
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    // Placing the mask at the content offset keeps it fixed over the visible part of the list
    // while the content scrolls under it.
    tableMask_->setPosition({0, offset});
    ui::Transaction::commit();
}

void TovuLiveAnchorView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView == tableView_.get()) updateMask();
}

void TovuLiveAnchorView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    // Dragging the chat list ends editing, which also hides the input.
    if (&scrollView == tableView_.get() && textField_) textField_->endEditing(true);
}

// --- chat input and keyboard ----------------------------------------------------------------------

bool TovuLiveAnchorView::textFieldShouldReturn(ui::TextField& field) {
    record("sendChatText");
    if (const auto& hook = hookState().hooks.sendChatText) hook(*this, field);
    // The hook does the sending. This method only records the call and returns true.
    return true;
}

// The input hides whenever editing ends, whether by send, by drag or by focus moving elsewhere.
void TovuLiveAnchorView::textFieldDidEndEditing(ui::TextField& field) { field.setHidden(true); }

void TovuLiveAnchorView::keyboardChange(const foundation::Notification& notification) {
    const auto keyboard = ui::KeyboardNotification::from(notification);
    // d is the keyboard's top minus the app frame height. With the keyboard up, its top at 500 in
    // an 800-high frame gives -300, and both views move up 300. With the keyboard down, d is 0 and
    // they return to place.
    const double d = keyboard.endFrame.origin.y - ui::KeyboardNotification::applicationFrameHeight();
    auto input = textField_;
    auto list = tableView_;
    // The input and the list are captured by value, so the animation block does not need the
    // overlay.
    ui::ViewAnimation::animate(keyboard.duration, [input, list, d] {
        const auto move = ui::AffineTransform::makeTranslation(0, d);
        if (input) input->setTransform(move);
        if (list) list->setTransform(move);
    });
}

// --- teardown -------------------------------------------------------------------------------------

void TovuLiveAnchorView::destructionNoti() {
    // tornDown_ makes the teardown run only once, and it also silences the roomShown hook
    // afterwards.
    if (tornDown_) return;
    tornDown_ = true;
    // A dialog of a room that goes would stay over the next screen, its buttons dead.
    hiddenAllAlert();
    if (header_) header_->stop();
    if (const auto& hook = hookState().hooks.roomTornDown) hook(*this);
    // With the observers removed, no room line or notice reaches this overlay any more.
    foundation::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    // Gift banners: lanes, hides and forget timers stop with the room; the full-screen player
    // leaves it (its queue goes on in the next room that calls it).
    if (manager_) manager_->tearDown();
    manager_.reset();
    giftDictionary_.clear();
    FullScreenGifView::leave(*this);
}

void TovuLiveAnchorView::teardown() {
    destructionNoti();
    // The card is shared: only take it down when it is this room's.
    if (personAlert_ && personAlert_->superview().get() == this) personAlert_->hidden();
    // The base teardown runs last, after the room has stopped its own work.
    ui::View::teardown();
}

}  // namespace live

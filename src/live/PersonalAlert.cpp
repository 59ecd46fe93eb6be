/*
 * Builds and runs the one process-wide user card of the live rooms. sharedAlert registers the
 * layout named kLayoutName if it is missing and loads the card from it. The layout closure creates
 * each view, names it as an outlet, adds the two constraints that place the button row, and binds
 * each button to an action name; the constructor maps each name to a member function. The room
 * fills the card with setUserBaseInfo and setLiveType, and shows it with showToView. Button
 * actions reach the weakly held delegate through tell. Follow also sends a request, and its answer
 * changes the card only while it still shows the same user id.
 */
#include "live/PersonalAlert.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ViewFrameChange.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutRegistry.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ToastView.h"

namespace live {

namespace {

using shell::ColorHex;

constexpr const char* kDark = "282828";
constexpr const char* kGrey = "9c9c9c";
constexpr const char* kLight = "F2F2F2";
constexpr double kSide = 20;
// The width of the full-width centred labels: 280 - 2 * 20 = 240, starting at x = 20.
constexpr double kInner = PersonalAlert::kWidth - 2 * kSide;
constexpr double kRowButtonWidth = 80;
constexpr double kRowButtonHeight = 34;
constexpr double kRowButtonTop = 330;
constexpr double kRowButtonGap = 10;
// Follow action values of the follow request.
constexpr std::int64_t kFollow = 1;
constexpr std::int64_t kUnfollow = 0;

// A function-local static, so the slot exists on first use; sharedAlert fills it and resetShared
// empties it.
std::shared_ptr<PersonalAlert>& shared() {
    static std::shared_ptr<PersonalAlert> card;
    return card;
}

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, double size, const char* color,
                                     ui::TextAlignment alignment = ui::TextAlignment::Center) {
    auto label = ui::Label::make(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ColorHex::hexStringToColor(color));
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const char* title, double size) {
    auto button = ui::Button::make(ui::Button::Type::Custom, frame);
    button->setTitle(std::string(title));
    button->setTitleColor(ColorHex::hexStringToColor(kDark));
    button->titleLabel()->setFont(ui::Font::systemFont(size));
    return button;
}

}  // namespace

const std::shared_ptr<PersonalAlert>& PersonalAlert::sharedAlert() {
    auto& card = shared();
    if (!card) {
        // The layout must be in the registry before the card is loaded from it. The contains check
        // stops a second registration when the card is rebuilt after resetShared.
        if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
        card = shell::ViewFrameChange::viewFromXib<PersonalAlert>();
    }
    return card;
}

void PersonalAlert::resetShared() {
    // The card leaves its superview before the slot drops its reference, so a card on screen does
    // not stay in the view tree.
    if (auto& card = shared()) {
        card->removeFromSuperview();
        card.reset();
    }
}

void PersonalAlert::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto card = b.topLevel(foundation::Object::create<PersonalAlert>(ui::Rect{0, 0, kWidth, kHeight}));
        card->setBackgroundColor(ui::Color::white());
        // Each placed view is added to the builder, added as a subview and named as an outlet on
        // the card. It is returned with its own type so the caller can style it further.
        const auto place = [&](auto view, const char* outlet) {
            b.add(view);
            card->addSubview(view);
            b.namedOutlet(card, outlet, view);
            return view;
        };

        // The close button sits in the top right corner: x = 280 - 40 = 240, 35 by 35.
        auto close = place(makeButton({kWidth - 40, 5, 35, 35}, "×", 22), "closeButton");
        auto report = place(makeButton({10, 10, 44, 25}, "举报", 12), "reportButton");
        report->setTitleColor(ColorHex::hexStringToColor(kGrey));

        // The ring is centred at (280 - 80) / 2 = 100 and the icon at (280 - 70) / 2 = 105, 5 pt
        // lower. The 2 pt border therefore shows around the icon. A corner radius of 40, half the
        // 80 width, makes the ring a circle.
        auto ring = place(ui::View::make({(kWidth - 80) / 2, 22, 80, 80}), "circularView");
        ring->layer()->setCornerRadius(40);
        ring->layer()->setBorderWidth(2);
        ring->layer()->setBorderColor(ColorHex::hexStringToColor("EA4335"));
        auto icon = place(ui::ImageView::make({(kWidth - 70) / 2, 27, 70, 70}), "userIcon");
        icon->setBackgroundColor(ColorHex::hexStringToColor(kLight));

        auto name = place(makeLabel({kSide, 110, kInner, 22}, 16, kDark), "userName");
        name->setFont(ui::Font::boldSystemFont(16));
        place(ui::ImageView::make({62, 140, 14, 14}), "sex");
        place(makeLabel({80, 138, 50, 18}, 12, "EA4335"), "levelLabel");
        place(makeLabel({130, 138, 110, 18}, 12, kGrey, ui::TextAlignment::Left), "IDLabel");
        place(makeLabel({kSide, 162, kInner, 18}, 12, kGrey), "locationLabel");
        auto sign = place(makeLabel({kSide, 184, kInner, 34}, 12, kGrey), "signLabel");
        sign->setNumberOfLines(2);

        place(makeLabel({40, 226, 90, 20}, 15, kDark), "attentionLabel");
        place(makeLabel({150, 226, 90, 20}, 15, kDark), "fansLabel");
        // These captions have no outlet names, so no accessor returns them. They sit 20 pt under
        // the count labels, at x = 40 and x = 150.
        const char* captions[] = {"关注", "粉丝"};
        for (int i = 0; i < 2; ++i) {
            auto caption = b.add(makeLabel({40.0 + 110 * i, 246, 90, 16}, 11, kGrey));
            caption->setText(std::string(captions[i]));
            card->addSubview(caption);
        }

        // This starting title is replaced by setUserBaseInfo, and attentionBtnClick decides by the
        // button's current title.
        auto follow = place(makeButton({40, 276, 200, kRowButtonHeight}, kFollowTitle, 14), "attentionBtn");
        auto privateChat =
            place(makeButton({kHostPrivateLeft, kRowButtonTop, kRowButtonWidth, kRowButtonHeight}, "私信", 14),
                  "privateLetterBtn");
        // Home and mute start at x = 0; the constraints below and setLiveType move them into the
        // row.
        auto home = place(makeButton({0, kRowButtonTop, kRowButtonWidth, kRowButtonHeight}, "主页", 14), "homePageBtn");
        auto mute = place(makeButton({0, kRowButtonTop, kRowButtonWidth, kRowButtonHeight}, "禁言", 14), "shutUpButton");
        auto reply = place(makeButton({0, kRowButtonTop, kRowButtonWidth, kRowButtonHeight}, "回复", 14), "replyBtn");
        reply->setHidden(true);  // no action yet

        // The private-chat left edge is the constant that setLiveType rewrites. Home follows it at
        // 10 pt past its right edge. In the host's room the row is private 10..90, home 100..180
        // and mute 190..270.
        auto left = b.constraint(ui::LayoutConstraint::make(privateChat, ui::LayoutAttribute::Left, kHostPrivateLeft));
        b.constraint(ui::LayoutConstraint::make(home, ui::LayoutAttribute::Left, ui::LayoutRelation::Equal, privateChat,
                                                ui::LayoutAttribute::Right, 1, kRowButtonGap));
        // Mute's right edge is the card width times 1 plus the constant: 280 - 10 = 270 for the
        // host. For a viewer the constant is -(-35) = +35, so the edge is at 315 and the button
        // lies past the card's 280-pt width.
        auto right = b.constraint(ui::LayoutConstraint::make(mute, ui::LayoutAttribute::Right, ui::LayoutRelation::Equal,
                                                             card, ui::LayoutAttribute::Width, 1, -kHostMuteTrailing));
        b.outlet(card, "privateButtonLeft", left);
        b.outlet(card, "shutUpButtonRight", right);

        // Each action name must match one given to defineAction in the constructor, character for
        // character.
        b.action(close, ui::ControlEvent::TouchUpInside, card, "disMiss:");
        b.action(report, ui::ControlEvent::TouchUpInside, card, "report:");
        b.action(follow, ui::ControlEvent::TouchUpInside, card, "attentionBtnClick:");
        b.action(home, ui::ControlEvent::TouchUpInside, card, "homePageBtnClick:");
        b.action(privateChat, ui::ControlEvent::TouchUpInside, card, "privateLatterBtn:");
        b.action(mute, ui::ControlEvent::TouchUpInside, card, "shutUpAction:");
        b.action(reply, ui::ControlEvent::TouchUpInside, card, "replyBtnClick:");
    });
}

PersonalAlert::PersonalAlert(const ui::Rect& frame) : RoomUserCard(frame) {
    // The lambdas capture the raw this. The names are looked up on the card itself when a button
    // fires.
    defineAction("disMiss:", [this](ui::Control&) { disMiss(); });
    defineAction("report:", [this](ui::Control&) { report(); });
    defineAction("attentionBtnClick:", [this](ui::Control&) { attentionBtnClick(); });
    defineAction("homePageBtnClick:", [this](ui::Control&) { homePageBtnClick(); });
    defineAction("privateLatterBtn:", [this](ui::Control&) { privateLatterBtn(); });
    defineAction("shutUpAction:", [this](ui::Control&) { shutUpAction(); });
    defineAction("replyBtnClick:", [this](ui::Control&) { replyBtnClick(); });
}

// Each accessor looks its view up by name on every call and may yield null. That is why every
// caller checks the result before use.
std::shared_ptr<ui::View> PersonalAlert::circularView() const { return outlet<ui::View>("circularView"); }
std::shared_ptr<ui::ImageView> PersonalAlert::userIcon() const { return outlet<ui::ImageView>("userIcon"); }
std::shared_ptr<ui::Label> PersonalAlert::userName() const { return outlet<ui::Label>("userName"); }
std::shared_ptr<ui::ImageView> PersonalAlert::sex() const { return outlet<ui::ImageView>("sex"); }
std::shared_ptr<ui::Label> PersonalAlert::levelLabel() const { return outlet<ui::Label>("levelLabel"); }
std::shared_ptr<ui::Label> PersonalAlert::signLabel() const { return outlet<ui::Label>("signLabel"); }
std::shared_ptr<ui::Label> PersonalAlert::locationLabel() const { return outlet<ui::Label>("locationLabel"); }
std::shared_ptr<ui::Label> PersonalAlert::attentionLabel() const { return outlet<ui::Label>("attentionLabel"); }
std::shared_ptr<ui::Label> PersonalAlert::fansLabel() const { return outlet<ui::Label>("fansLabel"); }
std::shared_ptr<ui::Button> PersonalAlert::attentionBtn() const { return outlet<ui::Button>("attentionBtn"); }
std::shared_ptr<ui::Button> PersonalAlert::homePageBtn() const { return outlet<ui::Button>("homePageBtn"); }
std::shared_ptr<ui::Button> PersonalAlert::privateLetterBtn() const { return outlet<ui::Button>("privateLetterBtn"); }
std::shared_ptr<ui::Button> PersonalAlert::replyBtn() const { return outlet<ui::Button>("replyBtn"); }
std::shared_ptr<ui::Button> PersonalAlert::shutUpButton() const { return outlet<ui::Button>("shutUpButton"); }
std::shared_ptr<ui::LayoutConstraint> PersonalAlert::privateButtonLeft() const {
    return outlet<ui::LayoutConstraint>("privateButtonLeft");
}
std::shared_ptr<ui::LayoutConstraint> PersonalAlert::shutUpButtonRight() const {
    return outlet<ui::LayoutConstraint>("shutUpButtonRight");
}
std::shared_ptr<ui::Label> PersonalAlert::IDLabel() const { return outlet<ui::Label>("IDLabel"); }
std::shared_ptr<ui::Button> PersonalAlert::closeButton() const { return outlet<ui::Button>("closeButton"); }
std::shared_ptr<ui::Button> PersonalAlert::reportButton() const { return outlet<ui::Button>("reportButton"); }

void PersonalAlert::awakeFromNib() {
    layer()->setCornerRadius(10);
    // Clipping to the rounded bounds also cuts off the mute button when setLiveType pushes it past
    // the right edge.
    setClipsToBounds(true);
    if (auto icon = userIcon()) {
        icon->setUserInteractionEnabled(true);
        auto tap = ui::TapGestureRecognizer::make();
        // The recognizer holds the card only weakly. The card owns the icon and the icon owns the
        // recognizer, so a strong capture would keep the card alive through itself. A tap on the
        // avatar acts like the home-page button.
        tap->addTarget([weak = weakSelf<PersonalAlert>()](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->homePageBtnClick();
        });
        icon->addGestureRecognizer(tap);
    }
    if (auto follow = attentionBtn()) {
        follow->layer()->setCornerRadius(5);
        follow->layer()->setBorderWidth(1.5);
        follow->layer()->setBorderColor(ColorHex::hexStringToColor(kDark));
    }
    // A null button is skipped, and the rest are styled alike.
    for (const auto& button : {homePageBtn(), privateLetterBtn(), shutUpButton()}) {
        if (!button) continue;
        button->layer()->setCornerRadius(5);
        button->layer()->setBorderWidth(0);
        button->setBackgroundColor(ColorHex::hexStringToColor(kLight));
    }
}

void PersonalAlert::setUserBaseInfo(const shell::UserBaseInfo& info) {
    // This copy is what attentionBtnClick sends and what stillShows compares against when a follow
    // reply arrives.
    userBaseInfo_ = info;
    shell::ImageViewAvatar::setHeader(userIcon(), info.avatar.value_or(""));
    if (auto label = userName()) label->setText(info.name.value_or(""));
    // Any non-zero gender picks kManImage; zero picks kWomanImage.
    if (auto icon = sex()) icon->setImage(ui::Image::named(info.gender != 0 ? kManImage : kWomanImage));
    // Missing optional fields become empty text. A missing uno shows "ID:", and level 5 shows
    // "Lv.5".
    if (auto label = IDLabel()) label->setText("ID:" + info.uno.value_or(""));
    if (auto label = levelLabel()) label->setText("Lv." + std::to_string(info.level));
    if (auto label = signLabel()) label->setText(info.sigLine.value_or(""));
    // A missing location shows kNoLocation; an empty location string is shown as it is.
    if (auto label = locationLabel()) label->setText(info.location ? *info.location : std::string(kNoLocation));
    if (auto label = attentionLabel()) label->setText(std::to_string(info.followingCount));
    if (auto label = fansLabel()) label->setText(std::to_string(info.followerCount));
    // The title comes from isFollowed, and it is the title that later decides whether a tap toasts
    // or sends.
    if (auto follow = attentionBtn()) follow->setTitle(std::string(info.isFollowed ? kFollowedTitle : kFollowTitle));
}

void PersonalAlert::setLiveType(std::int64_t type) {
    liveType_ = type;
    // Only kHostRoom (0) counts as the host's room. Until this is called, liveType_ is 1, so the
    // card acts as a viewer's.
    const bool host = type == kHostRoom;
    if (auto mute = shutUpButton()) mute->setHidden(!host);
    if (auto left = privateButtonLeft()) left->setConstant(host ? kHostPrivateLeft : kViewerPrivateLeft);
    // The constant is negated before use. Host: -10, so the right edge is at 270. Viewer: +35, so
    // the right edge is at 315, off the card.
    if (auto right = shutUpButtonRight()) right->setConstant(-(host ? kHostMuteTrailing : kViewerMuteTrailing));
    // The home page button follows the private-chat button.
    ui::LayoutConstraint::applyAll(*this);
}

void PersonalAlert::showToView(const std::shared_ptr<ui::View>& view) {
    // A view that already holds the card (or another) keeps that one.
    if (!view || shell::ViewFrameChange::containsSubViewOfClassType<PersonalAlert>(*view)) return;
    // The card is added through its owning pointer, so the parent view keeps it alive while it
    // shows.
    view->addSubview(sharedSelf<ui::View>());
}

// Only removal happens here; the delegate, the user and the room role stay set for the next
// opening.
void PersonalAlert::hidden() { removeFromSuperview(); }

template <class Tell>
void PersonalAlert::tell(Tell tell) {
    // Kept alive for the call: the delegate may hide the card or open another.
    auto keep = sharedSelf<PersonalAlert>();
    // If the room that set the delegate has gone, the weak pointer yields nothing and the action
    // tells no one.
    if (auto delegate = delegate_.lock()) tell(*delegate, *this);
}

void PersonalAlert::disMiss() {
    // The delegate hears of the close while the card is still in its superview and still holds the
    // user; only then is the card removed.
    tell([](PersonalAlertDelegate& d, PersonalAlert& a) { d.personalAlertDisMiss(a); });
    hidden();
}

void PersonalAlert::report() {
    tell([](PersonalAlertDelegate& d, PersonalAlert& a) { d.personalAlertReport(a); });
}

void PersonalAlert::homePageBtnClick() {
    tell([](PersonalAlertDelegate& d, PersonalAlert& a) { d.personalAlertHomePage(a); });
}

void PersonalAlert::privateLatterBtn() {
    tell([](PersonalAlertDelegate& d, PersonalAlert& a) { d.personalAlertPrivate(a); });
}

void PersonalAlert::shutUpAction() {
    tell([](PersonalAlertDelegate& d, PersonalAlert& a) { d.personalAlertShutUp(a); });
}

void PersonalAlert::attentionBtnClick() {
    auto follow = attentionBtn();
    // With no button or no user set, a tap does nothing.
    if (!follow || !userBaseInfo_) return;
    // A tap when the title already reads kFollowedTitle only shows a toast; no request is sent and
    // the delegate is not told.
    if (follow->currentTitle() == kFollowedTitle) {
        ui::ToastView::makeToast(sharedSelf<ui::View>(), kAlreadyFollowedToast);
        return;
    }
    profile::ChangeToUserFocusStatusRequestModel request;
    request.targetId = userBaseInfo_->userId;
    request.action = userBaseInfo_->isFollowed ? kUnfollow : kFollow;
    // The user id is copied by value, so the reply is matched against the user of this tap, not
    // whoever the card shows later.
    const auto userId = userBaseInfo_->userId;
    std::weak_ptr<PersonalAlert> weak = weakSelf<PersonalAlert>();
    api::WebClient::sharedClient().changeToUserFocusStatus(
        request,
        [weak, userId](const api::Task&, std::int64_t) {
            // A reply that arrives after the card is gone finds no card and is dropped.
            if (auto self = weak.lock()) self->onFollowed(userId);
        },
        weakly(&PersonalAlert::onFollowFailed, userId));
    // The delegate is told as soon as the request is sent, before any reply.
    tell([](PersonalAlertDelegate& d, PersonalAlert& a) { d.personalAlertAttention(a); });
}

bool PersonalAlert::stillShows(const std::optional<std::string>& userId) const {
    // This is std::optional equality, so two missing user ids also count as the same user.
    return userBaseInfo_ && userBaseInfo_->userId == userId;
}

void PersonalAlert::onFollowed(const std::optional<std::string>& userId) {
    if (!stillShows(userId)) {
        QV_LOG("follow answered after the card moved on to another user");
        return;
    }
    // Only the title changes; isFollowed in the stored user record stays as it was.
    if (auto follow = attentionBtn()) follow->setTitle(std::string(kFollowedTitle));
}

void PersonalAlert::onFollowFailed(const std::optional<std::string>& userId, const std::optional<std::string>& msg) {
    // A missing or empty failure message shows no toast, and neither does a failure that concerns
    // another user.
    if (!stillShows(userId) || !msg || msg->empty()) return;
    ui::ToastView::makeToast(sharedSelf<ui::View>(), *msg);
}

void PersonalAlert::touchesBegan(const ui::TouchSet&) {}
void PersonalAlert::touchesMoved(const ui::TouchSet&) {}
void PersonalAlert::touchesEnded(const ui::TouchSet&) {}
void PersonalAlert::touchesCancelled(const ui::TouchSet&) {}

}  // namespace live

/*
 * Builds and runs the profile header: registerLayout describes the view tree under the name
 * kLayoutName, load builds it, and awakeFromNib then adds the avatar picture in code and wires the
 * tap and the switch. setUserInfo keeps the record and fills every view, setting switchIsOn before
 * moving the switch. Switch reports come through switchValueChange into switchReported, which
 * sends the reminder request. Its answer goes to reminderAnswered or reminderFailed, and both may
 * call moveBack. switchIsOn is the state these steps share; it decides which reports count as user
 * moves.
 */
#include "profile/UserInfoHeaderView.h"

#include <algorithm>
#include <utility>

#include "api/WebClient.h"
#include "foundation/Format.h"
#include "models/profile/ChangeLiveStartStatusRequestModel.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewController.h"
#include "widgets/ProfileLayout.h"
#include "widgets/StringSize.h"

namespace profile {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// The layout's own sizes.
constexpr double kHeaderMargin = 15;
// The text column starts right of the avatar ring: 15 + 70 + 15 = 100.
constexpr double kTextLeft = kHeaderMargin + UserInfoHeaderView::kRingSide + 15;
constexpr double kMarkSide = 14;
constexpr double kSwitchWidth = 46;
constexpr double kSwitchHeight = 28;

// Turns a hex text such as kOffTint into a colour through the shell's converter.
ui::Color hex(const char* text) { return shell::ColorHex::hexStringToColor(text); }

}  // namespace

UserInfoHeaderView::UserInfoHeaderView(const ui::Rect& frame) : ui::View(frame) {}

void UserInfoHeaderView::registerLayout() {
    // The builder runs each time the layout is loaded, so the screen width is read again for every
    // header.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        const double width = ui::Screen::main().size().width;
        auto header = b.topLevel(foundation::Object::create<UserInfoHeaderView>(ui::Rect{0, 0, width, kHeight}));
        header->setBackgroundColor(shell::BaseViewController::themeColor());
        // Adds the view to the header and registers it under `name`, so the outlet accessors can
        // find it.
        const auto outlet = [&](const char* name, const std::shared_ptr<ui::View>& view) {
            header->addSubview(view);
            b.namedOutlet(header, name, view);
        };

        // The ring is centred vertically: y = (100 - 70) / 2 = 15.
        outlet("avatarImageView",
               ui::ImageView::make({kHeaderMargin, (kHeight - kRingSide) / 2, kRingSide, kRingSide}));

        auto name = ProfileLayout::label("", ui::Font::systemFont(kNameFontSize), ui::Color::white(),
                                         ui::TextAlignment::Left);
        outlet("nameLabel", name);
        // Kept out of the closure so it can be published as the "nameLabelWidth" outlet, whose
        // constant setUpUserInfo later changes to fit the name.
        std::shared_ptr<ui::LayoutConstraint> nameWidth;
        LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kTextLeft);
            make.top().equalTo(16);
            make.height().equalTo(22);
            nameWidth = make.width().equalTo(kNameMaxWidth).constraint();
        });
        // Registered with outlet rather than namedOutlet, because it is a constraint and not a
        // subview.
        b.outlet(header, "nameLabelWidth", nameWidth);

        auto gender = ui::ImageView::make();
        outlet("genderImageView", gender);
        LayoutConstraintMaker::make(gender, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(name, LayoutAttribute::Right).offset(6);
            make.centerY().equalTo(name);
            make.size().equalTo(kMarkSide);
        });

        auto level = ProfileLayout::label("", ui::Font::systemFont(11), ui::Color::white());
        level->setBackgroundColor(ui::Color::white(1, 0.25));
        level->layer()->setCornerRadius(8);
        level->setClipsToBounds(true);
        outlet("levelLabel", level);
        LayoutConstraintMaker::make(level, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kTextLeft);
            make.below(name, 5);
            make.width().equalTo(50);
            make.height().equalTo(16);
        });

        auto follows = ProfileLayout::label("", ui::Font::systemFont(13), ui::Color::white(),
                                            ui::TextAlignment::Left);
        outlet("followCountLabel", follows);
        auto fans = ProfileLayout::label("", ui::Font::systemFont(13), ui::Color::white(), ui::TextAlignment::Left);
        outlet("fansCountLabel", fans);
        LayoutConstraintMaker::make(follows, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kTextLeft);
            make.below(level, 9);
            make.width().equalTo(80);
            make.height().equalTo(18);
        });
        LayoutConstraintMaker::make(fans, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(follows, LayoutAttribute::Right).offset(10);
            make.top().equalTo(follows);
            make.width().equalTo(90);
            make.height().equalTo(18);
        });

        // Right-aligned 15 pt from the edge: x = width - 15 - 46.
        auto toggle = widgets::RLKSwitch::make(
            ui::Rect{width - kHeaderMargin - kSwitchWidth, 52, kSwitchWidth, kSwitchHeight});
        outlet("switchView", toggle);
        auto noti = ProfileLayout::label(kNotiText, ui::Font::systemFont(12), ui::Color::white());
        noti->setFrame({width - kHeaderMargin - 60, 26, 60, 18});
        // Centres the label over the switch; for example, with a 375-pt screen the switch spans
        // 314..360, so the label's centre x is 337.
        noti->setCenter({toggle->frame().midX(), noti->frame().midY()});
        outlet("notiLabel", noti);
    });
}

void UserInfoHeaderView::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::shared_ptr<UserInfoHeaderView> UserInfoHeaderView::load() {
    // Registers the layout on first use, so a header can be loaded before any registration call
    // has run.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return ui::LayoutRegistry::shared().load<UserInfoHeaderView>(kLayoutName);
}

void UserInfoHeaderView::awakeFromNib() {
    // Without the ring outlet there is no avatar picture and no tap, and avatarImage stays null.
    auto ring = avatarImageView();
    if (ring) {
        // The picture sits kAvatarInset inside the ring; a 70-pt ring gives a 62 x 62 picture at
        // (4, 4).
        avatarImage_ = ui::ImageView::make(ui::Rect{kAvatarInset, kAvatarInset,
                                                    ring->bounds().width() - 2 * kAvatarInset,
                                                    ring->bounds().height() - 2 * kAvatarInset});
        avatarImage_->setAccessibilityIdentifier("avatarImage");
        avatarImage_->setClipsToBounds(true);
        // The corner radius is half the picture's height: 35 - 4 = 31, a circle.
        avatarImage_->layer()->setCornerRadius(ring->bounds().height() / 2 - kAvatarInset);
        ring->addSubview(avatarImage_);

        ring->setClipsToBounds(true);
        ring->layer()->setCornerRadius(ring->bounds().height() / 2);
        ring->layer()->setBorderWidth(kRingBorderWidth);
        ring->layer()->setBorderColor(ui::Color::white(1, kRingBorderAlpha));
        ring->setUserInteractionEnabled(true);
        // The tap holds the header weakly, so the ring's recogniser does not keep the header
        // alive, and a tap after the header is gone does nothing.
        std::weak_ptr<UserInfoHeaderView> weak = weakSelf<UserInfoHeaderView>();
        ring->addGestureRecognizer(ui::TapGestureRecognizer::make([weak](ui::GestureRecognizer&) {
            if (auto header = weak.lock()) header->showPicker();
        }));
    }
    if (auto toggle = switchView()) {
        toggle->setOnTintColor(hex(kOnTint));
        toggle->setOnBackgroundColor(hex(kOnBackground));
        toggle->setOffTintColor(hex(kOffTint));
        toggle->setOffBackgroundColor(hex(kOffBackground));
        toggle->setTintColor(hex(kKnobBorder));
        // The header is registered as the switch's delegate, so the switch's finished moves reach
        // switchValueChange below.
        toggle->setDelegate(std::weak_ptr<widgets::RLKSwitchDelegate>(sharedSelf<UserInfoHeaderView>()));
    }
    std::weak_ptr<UserInfoHeaderView> weak = weakSelf<UserInfoHeaderView>();
    // Every finished move, whether from the user or from code, lands in switchReported.
    switchValueChange = [weak](widgets::RLKSwitch&, bool on) {
        if (auto header = weak.lock()) header->switchReported(on);
    };
}

void UserInfoHeaderView::setUserInfo(const shell::UserInfo& info) {
    userInfo_ = info;
    setUpUserInfo(info);
}

// Returns the smaller of the measured width and kNameMaxWidth: a name measuring 130 gets 100, one
// measuring 40 gets 40.
double UserInfoHeaderView::nameLabelWidthFor(const std::string& name) {
    const double measured =
        widgets::StringSize::textSizeWithFont(name, ui::Font::systemFont(kNameFontSize), ui::Size{}).width;
    return std::min(kNameMaxWidth, measured);
}

void UserInfoHeaderView::setUpUserInfo(const shell::UserInfo& info) {
    if (avatarImage_) {
        // A missing avatar address is passed as an empty string.
        shell::ImageViewAvatar::setHeaderNoCircle(avatarImage_, info.avatar.value_or(""));
        // Rounds the picture again after the loader sets it, to 31 pt, which matches the 62-pt
        // picture's circle.
        avatarImage_->layer()->setCornerRadius(kAvatarCornerRadius);
        avatarImage_->setClipsToBounds(true);
        avatarImage_->layer()->setBorderWidth(0);
    }
    const std::string name = info.name.value_or("");
    if (auto label = nameLabel()) label->setText(name);
    if (auto label = levelLabel()) label->setText(foundation::Format::format(kLevelFormat, info.level));
    if (auto label = followCountLabel()) {
        label->setText(foundation::Format::format(kFollowFormat, info.followingCount));
    }
    if (auto label = fansCountLabel()) label->setText(foundation::Format::format(kFansFormat, info.followerCount));
    // Any non-zero gender shows kManImage; 0 shows kWomanImage.
    if (auto gender = genderImageView()) gender->setImage(ui::Image::named(info.gender != 0 ? kManImage : kWomanImage));
    // The position is known before the switch moves, so the move's report matches it.
    switchIsOn_ = info.isRemained;
    // Called after switchIsOn is set, so the report of this animated move equals switchIsOn and
    // sends nothing.
    if (auto toggle = switchView()) toggle->setOn(info.isRemained, true);
    if (auto width = nameLabelWidth()) width->setConstant(nameLabelWidthFor(name));
}

void UserInfoHeaderView::switchReported(bool on) {
    auto toggle = switchView();
    // Overtaken by a later move (moves of one switch overlap and each reports): that one's
    // report decides. The header's own moves end where switchIsOn already is.
    if ((toggle && toggle->isOn() != on) || on == switchIsOn_) return;
    // The request needs the record's user; with no record yet, or a record without a userId,
    // nothing is sent.
    const auto target = userInfo_ ? userInfo_->userId : std::nullopt;
    if (!target) {
        // The move back ends at switchIsOn, so its own report stops at the check above.
        if (toggle) toggle->setOn(switchIsOn_, true);
        return;
    }
    // Updated before any answer comes, so a second user move back to the old position counts as a
    // change and is sent too.
    switchIsOn_ = on;
    ChangeLiveStartStatusRequestModel request;
    request.targetUserId = target;
    request.status = on ? 1 : 0;
    std::weak_ptr<UserInfoHeaderView> weak = weakSelf<UserInfoHeaderView>();
    // Not cancelled with the page: the user's choice goes through.
    api::WebClient::sharedClient().changeLiveStartStatus(
        request,
        [weak, on](const api::Task&, bool accepted) {
            // Only a live header handles the answer; whether it was accepted decides between a
            // toast and a move back.
            if (auto header = weak.lock()) header->reminderAnswered(on, accepted);
        },
        [weak, on](const std::optional<std::string>&) {
            // The failure's message is not used; reminderFailed builds its own toast.
            if (auto header = weak.lock()) header->reminderFailed(on);
        });
}

void UserInfoHeaderView::reminderAnswered(bool on, bool accepted) {
    // A refusal moves the switch back with no toast.
    if (!accepted) return moveBack(on);
    shell::BaseViewController::toastFrom(
        *this, foundation::Format::format(kReminderChangedFormat, on ? kReminderOn : kReminderOff));
}

void UserInfoHeaderView::reminderFailed(bool on) {
    shell::BaseViewController::toastFrom(
        *this, foundation::Format::format(kReminderFailedFormat, on ? kReminderOn : kReminderOff));
    // The failure toast names the position that was sent, and only then does the switch move back
    // from it.
    moveBack(on);
}

void UserInfoHeaderView::moveBack(bool refused) {
    auto toggle = switchView();
    // The user has moved it again meanwhile: that move stands.
    if (!toggle || toggle->isOn() != refused) return;
    // Set before the move, so the move's report equals switchIsOn and sends nothing.
    switchIsOn_ = !refused;
    toggle->setOn(!refused, true);
}

void UserInfoHeaderView::hiddenUpNoti(bool hidden) {
    if (auto label = notiLabel()) label->setHidden(hidden);
    if (auto toggle = switchView()) toggle->setHidden(hidden);
}

void UserInfoHeaderView::showPicker() {
    auto listener = delegate();
    // Does nothing without a live delegate or with an empty callback.
    if (!listener || !listener->userInfoHeaderViewHeaderViewClick) return;
    // Copied first: the delegate may replace its own callback.
    const auto click = listener->userInfoHeaderViewHeaderViewClick;
    // Passes the picture made in awakeFromNib, which is null when the layout had no ring.
    click(*this, avatarImage_);
}

}  // namespace profile

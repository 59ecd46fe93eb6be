/*
 * Builds and drives one podium place. registerLayout describes the view tree and wires the follow
 * button, awakeFromNib gives the avatar its default ring and tap, and setRichRankInfo fills every
 * outlet from an entry. setRichRankInfo reads type_ for the value line, so the type must be set
 * first. The follow button goes through the owning screen's login gate to RankListKind::follow,
 * and the avatar tap pushes the user's page on that screen's navigation controller. Both actions
 * find the screen from the view itself.
 */
#include "browse/RankListItem.h"

#include <utility>

#include "browse/RankListKind.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "shell/OtherUserMainSeam.h"
#include "shell/ViewFrameChange.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"

namespace browse {

namespace {

std::shared_ptr<ui::Label> centredLabel(const ui::Rect& frame, double size) {
    auto label = ui::Label::make(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

// Null when the view's controller is not a BaseViewController or none is found; both actions then
// stop.
std::shared_ptr<shell::BaseViewController> owningScreen(const ui::View& view) {
    return std::dynamic_pointer_cast<shell::BaseViewController>(shell::ViewFrameChange::belongViewController(view));
}

}  // namespace

// Only places 1-3 have a look. Place 4 and up, 0 or a negative value get nullopt, which
// setRichRankInfo reads as no crown and the layout's own ring.
std::optional<RankListItem::PlaceLook> RankListItem::lookOfPlace(std::int64_t rankValue) {
    switch (rankValue) {
        case 1: return PlaceLook{"crown-2", "FFB400"};
        case 2: return PlaceLook{"crown-3", "C5C5C5"};
        case 3: return PlaceLook{"crown-1", "F4A39B"};
        default: return std::nullopt;
    }
}

void RankListItem::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto item = b.topLevel(foundation::Object::create<RankListItem>(ui::Rect{0, 0, kWidth, kHeight}));
        // The crown, avatar and follow button are centred on the 91 wide item: 30.5 + 30 / 2 =
        // 15.5 + 60 / 2 = 45.5.
        auto crown = b.add(ui::ImageView::make(ui::Rect{30.5, 0, 30, 22}));
        auto avatar = b.add(ui::ImageView::make(ui::Rect{15.5, 24, 60, 60}));
        auto name = b.add(centredLabel({0, 92, kWidth, 18}, 14));
        auto value = b.add(centredLabel({0, 114, kWidth, 16}, 12));
        auto follow = b.add(ui::Button::make(ui::Button::Type::Custom, ui::Rect{15.5, 146, 60, 26}));
        follow->titleLabel()->setFont(ui::Font::systemFont(13));
        b.outletSubviews(item, *item,
                         {{"crownImageView", crown},
                          {"avatarImageView", avatar},
                          {"nameLabel", name},
                          {"valueLabel", value},
                          {"attentButton", follow}});
        // The selector names the action the constructor defines, so a touch up inside the button
        // reaches attentButtonAction.
        b.action(follow, ui::ControlEvent::TouchUpInside, item, "attentButtonAction:");
    });
}

void RankListItem::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::shared_ptr<RankListItem> RankListItem::load() {
    // Registers on first use, so an item can be loaded even when nothing registered the layout
    // before.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return ui::LayoutRegistry::shared().load<RankListItem>(kLayoutName);
}

RankListItem::RankListItem(const ui::Rect& frame) : ui::View(frame) {
    defineAction("attentButtonAction:", [this](ui::Control&) { attentButtonAction(); });
}

void RankListItem::awakeFromNib() {
    if (auto avatar = avatarImageView()) {
        avatar->layer()->setMasksToBounds(true);
        avatar->layer()->setBorderWidth(kRingWidth);
        avatar->layer()->setBorderColor(shell::ColorHex::hexStringToColor(kRingColor));
        avatar->setUserInteractionEnabled(true);
        // Weak, because this block is held by the avatar's recognizer, which sits in the item's
        // own subtree.
        std::weak_ptr<RankListItem> self = sharedSelf<RankListItem>();
        avatar->addGestureRecognizer(ui::TapGestureRecognizer::make([self](ui::GestureRecognizer&) {
            if (auto item = self.lock()) item->avatarImageViewAction();
        }));
    }
}

void RankListItem::setRichRankInfo(const RichRankInfo& entry) {
    richRankInfo_ = entry;
    // A missing avatar or name shows as an empty string rather than leaving the previous text in
    // place.
    if (auto avatar = avatarImageView()) shell::ImageViewAvatar::setHeader(avatar, entry.avatar.value_or(""));
    if (auto name = nameLabel()) name->setText(entry.name.value_or(""));
    const auto look = lookOfPlace(entry.rankValue);
    if (auto crown = crownImageView()) crown->setImage(look ? ui::Image::named(look->crown) : nullptr);
    // Only places 1-3 recolour the ring; any other place keeps the kRingColor set in awakeFromNib.
    if (auto avatar = avatarImageView(); avatar && look) {
        avatar->layer()->setBorderColor(shell::ColorHex::hexStringToColor(look->ring));
    }
    if (auto follow = attentButton()) {
        RankListKind::showFollowButton(*follow, entry.isFollowed, kFollowColor, kFollowedColor);
    }
    // Needs type_ set beforehand: an unknown type leaves the value line untouched.
    if (auto kind = RankListKind::of(type_); kind && valueLabel()) valueLabel()->setAttributedText(kind->valueText(entry));
}

void RankListItem::attentButtonAction() {
    auto screen = owningScreen(*this);
    // Without an owning screen or an entry, the tap does nothing, not even the login gate.
    if (!screen || !richRankInfo_) return;
    const auto userId = richRankInfo_->userId;
    std::weak_ptr<RankListItem> self = sharedSelf<RankListItem>();
    std::weak_ptr<shell::BaseViewController> weakScreen = screen;
    // Taken now: a page that lands while the follow is out rebuilds the podium, and the item
    // tapped is gone by the answer. The block marks the entry in whatever podium is current.
    auto followed = followedBlock;
    screen->showLoginViewController([self, weakScreen, userId, followed] {
        RankListKind::follow(
            userId,
            [self, weakScreen, userId, followed] {
                if (auto s = weakScreen.lock()) s->showToast(RankListKind::kFollowedToast);
                // Both steps check userId, so an entry without one shows the toast but marks
                // nothing.
                if (auto item = self.lock(); item && userId) item->showFollowed(*userId);
                if (followed && userId) followed(*userId);
            },
            [weakScreen](const std::optional<std::string>& msg) {
                auto s = weakScreen.lock();
                // A failure with no message or an empty one passes silently.
                if (s && msg && !msg->empty()) s->showToast(*msg);
            });
    });
}

void RankListItem::showFollowed(const std::string& userId) {
    // An entry without a user id never matches, since an empty optional never equals a string.
    if (!richRankInfo_ || richRankInfo_->userId != userId) return;
    richRankInfo_->isFollowed = true;
    if (auto follow = attentButton()) RankListKind::showFollowButton(*follow, true, kFollowColor, kFollowedColor);
}

void RankListItem::avatarImageViewAction() {
    auto screen = owningScreen(*this);
    if (!screen || !richRankInfo_) return;
    if (auto nav = screen->navigationController()) {
        // Unlike the follow button, this push skips the login gate; a missing id opens the page
        // with an empty string.
        nav->pushViewController(shell::OtherUserMainSeam::make(richRankInfo_->userId.value_or("")), true);
    }
}

}  // namespace browse

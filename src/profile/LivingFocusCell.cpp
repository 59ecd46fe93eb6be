/*
 * Builds the live-now row in code, registers that build under the cell's layout name, and fills
 * the row from a FocusUser. The registered builder creates the cell, adds each part through
 * FollowRowParts::add under its outlet name and pins it with constraints. awakeFromNib rounds the
 * live badge's corners, and setFocusUser writes the user into whichever outlets it finds.
 * registerLayout must run before the layout is built. awakeFromNib and setFocusUser skip any
 * outlet that is missing.
 */
#include "profile/LivingFocusCell.h"

#include <utility>

#include "foundation/Format.h"
#include "profile/FollowRowParts.h"
#include "shell/BaseViewController.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"

namespace profile {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// The avatar is 36 square at (10, 8), so its centre is at y 26, which the viewer count label
// centres on; its bottom is at 44.
constexpr double kAvatarSide = 36;
// The cover starts 8 below the avatar's bottom (8 + 36 = 44), and the badge sits 10 below the
// cover's top, at 62.
constexpr double kCoverTop = 52;

// Grey with 156/255 in each channel, used for the location text.
ui::Color livingGreyText() { return ui::Color::rgb(156 / 255.0, 156 / 255.0, 156 / 255.0); }

}  // namespace

LivingFocusCell::LivingFocusCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void LivingFocusCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The cell carries the class's reuse identifier, so a table dequeuing by reuseIdentifier()
        // gets this build back; its frame is kHeight (225) tall.
        auto cell = b.topLevel(foundation::Object::create<LivingFocusCell>(Style::Default, reuseIdentifier()));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});

        auto avatar = ui::ImageView::make();
        FollowRowParts::add(b, cell, "avatarImageView", avatar);
        LayoutConstraintMaker::make(avatar, [](LayoutConstraintMaker& make) {
            make.left().equalTo(10);
            make.top().equalTo(8);
            make.size().equalTo(kAvatarSide);
        });

        auto name = ui::Label::make();
        name->setFont(ui::Font::systemFont(FollowRowParts::kNameFontSize));
        name->setTextColor(ui::Color::rgb(40 / 255.0, 40 / 255.0, 40 / 255.0));
        FollowRowParts::add(b, cell, "nameLabel", name);
        // Kept so it can be stored as the nameLabelWidth outlet; the name is 0 wide until
        // something sets this constraint through that outlet.
        std::shared_ptr<ui::LayoutConstraint> nameWidth;
        LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(avatar, LayoutAttribute::Right).offset(8);
            make.top().equalTo(7);
            make.height().equalTo(20);
            nameWidth = make.width().equalTo(0).constraint();
        });
        b.outlet(cell, "nameLabelWidth", nameWidth);

        auto location = ui::Label::make();
        location->setFont(ui::Font::systemFont(12));
        location->setTextColor(livingGreyText());
        FollowRowParts::add(b, cell, "locationLabel", location);
        LayoutConstraintMaker::make(location, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(avatar, LayoutAttribute::Right).offset(8);
            // The location goes 1 below the name (top 7 + height 20 + 1 = 28) and is 16 tall, so
            // it ends at 44, level with the avatar's bottom.
            make.below(name, 1);
            make.width().equalTo(160);
            make.height().equalTo(16);
        });

        auto viewers = ui::Label::make();
        viewers->setFont(ui::Font::systemFont(13));
        viewers->setTextColor(shell::BaseViewController::themeColor());
        viewers->setTextAlignment(ui::TextAlignment::Right);
        FollowRowParts::add(b, cell, "viewerCountLabel", viewers);
        LayoutConstraintMaker::make(viewers, [&](LayoutConstraintMaker& make) {
            // The label's right edge sits kMargin in from the cell's right; the text is
            // right-aligned within its 120 width.
            make.right().equalTo(-FollowRowParts::kMargin);
            make.centerY().equalTo(avatar);
            make.width().equalTo(120);
            make.height().equalTo(18);
        });

        auto cover = ui::ImageView::make();
        cover->setClipsToBounds(true);
        FollowRowParts::add(b, cell, "coverImageView", cover);
        LayoutConstraintMaker::make(cover, [](LayoutConstraintMaker& make) {
            make.top().equalTo(kCoverTop);
            make.horizontalEdges().equalToSuperview();
            // Full width from 52 down to 8 above the cell's bottom; at the 225 height that makes
            // the cover 165 tall.
            make.bottom().equalTo(-8);
        });

        auto badge = ui::Button::make();
        badge->setTitle(std::string(kLiveBadge));
        badge->setTitleColor(ui::Color::white());
        badge->titleLabel()->setFont(ui::Font::systemFont(11));
        badge->setBackgroundColor(shell::BaseViewController::themeColor());
        // The badge takes no touches, so a tap on it reaches the cell underneath.
        badge->setUserInteractionEnabled(false);
        FollowRowParts::add(b, cell, "liveButton", badge);
        LayoutConstraintMaker::make(badge, [](LayoutConstraintMaker& make) {
            make.left().equalTo(10);
            make.top().equalTo(kCoverTop + 10);
            make.width().equalTo(40);
            make.height().equalTo(18);
        });
    });
}

void LivingFocusCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void LivingFocusCell::awakeFromNib() {
    // If the layout has no liveButton outlet, no styling is done.
    if (auto badge = outlet<ui::Button>("liveButton")) {
        badge->layer()->setCornerRadius(3);
        badge->setClipsToBounds(true);
        badge->layer()->setBorderWidth(0);
    }
}

void LivingFocusCell::setFocusUser(const FocusUser& user) {
    // A copy is kept so that focusUser() returns it.
    focusUser_ = user;
    FollowRowParts::showAvatar(*this, user.avatar);
    FollowRowParts::showName(*this, user.name, kNameCap);
    // A missing location or cover shows an empty string; a missing viewer count is formatted as
    // "0".
    if (auto label = outlet<ui::Label>("locationLabel")) label->setText(user.location.value_or(""));
    if (auto cover = outlet<ui::ImageView>("coverImageView")) {
        shell::ImageViewAvatar::setHeaderNoCircle(cover, user.coverUrl.value_or(""));
    }
    if (auto label = outlet<ui::Label>("viewerCountLabel")) {
        label->setText(foundation::Format::format(kViewersFormat, user.viewerCount.value_or("0")));
    }
}

}  // namespace profile

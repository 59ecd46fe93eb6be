/*
 * Builds the shared views of a user row in the follow, fan and black lists, and later fills them
 * with one user's data. addUserRow creates each part through add, which puts the part in the
 * cell's content view and registers it as a named outlet. The show methods find those same outlets
 * by name, so the names in both places must match. The name label's width is a constraint kept as
 * the outlet nameLabelWidth. It is set to zero when the row is built and resized by showName for
 * each user.
 */
#include "profile/FollowRowParts.h"

#include <algorithm>

#include "foundation/Format.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace profile {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// Channels are written as 0-255 values divided by 255, so 40 becomes about 0.157.
ui::Color darkText() { return ui::Color::rgb(40 / 255.0, 40 / 255.0, 40 / 255.0); }
ui::Color greyText() { return ui::Color::rgb(156 / 255.0, 156 / 255.0, 156 / 255.0); }
ui::Color levelColour() { return ui::Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0); }

}  // namespace

void FollowRowParts::add(ui::LayoutBuilder& b, const std::shared_ptr<ui::TableViewCell>& cell,
                         const std::string& name, const std::shared_ptr<ui::View>& view) {
    cell->contentView()->addSubview(view);
    b.namedOutlet(cell, name, view);
}

void FollowRowParts::addUserRow(ui::LayoutBuilder& b, const std::shared_ptr<ui::TableViewCell>& cell, double height,
                                double rightInset) {
    auto avatar = ui::ImageView::make();
    add(b, cell, "avatarImageView", avatar);
    LayoutConstraintMaker::make(avatar, [](LayoutConstraintMaker& make) {
        make.left().equalTo(kMargin);
        make.centerY().equalToSuperview();
        make.size().equalTo(kAvatarSide);
    });

    auto name = ui::Label::make();
    name->setFont(ui::Font::systemFont(kNameFontSize));
    name->setTextColor(darkText());
    add(b, cell, "nameLabel", name);
    std::shared_ptr<ui::LayoutConstraint> nameWidth;
    LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
        make.left().equalTo(avatar, LayoutAttribute::Right).offset(10);
        // Puts the name just above the row's middle. For a 70-pt row, top is 70/2 - 21 = 14, and
        // at 20 high the name ends at 34, one pt above the centre at 35.
        make.top().equalTo(height / 2 - 21);
        make.height().equalTo(20);
        // The width starts at zero and is kept so that showName can set it for each user. The
        // gender mark and the level hang off the name's right edge, so they move with it.
        nameWidth = make.width().equalTo(0).constraint();
    });
    b.outlet(cell, "nameLabelWidth", nameWidth);

    auto gender = ui::ImageView::make();
    gender->layer()->setCornerRadius(2);
    gender->setClipsToBounds(true);
    add(b, cell, "genderImageView", gender);
    LayoutConstraintMaker::make(gender, [&](LayoutConstraintMaker& make) {
        make.left().equalTo(name, LayoutAttribute::Right).offset(5);
        make.centerY().equalTo(name);
        make.size().equalTo(kMarkSide);
    });

    auto level = ui::Label::make();
    level->setFont(ui::Font::systemFont(11));
    level->setTextColor(levelColour());
    add(b, cell, "levelLabel", level);
    LayoutConstraintMaker::make(level, [&](LayoutConstraintMaker& make) {
        make.left().equalTo(gender, LayoutAttribute::Right).offset(5);
        make.centerY().equalTo(name);
        make.width().equalTo(40);
        make.height().equalTo(14);
    });

    auto sign = ui::Label::make();
    sign->setFont(ui::Font::systemFont(13));
    sign->setTextColor(greyText());
    add(b, cell, "signLabel", sign);
    LayoutConstraintMaker::make(sign, [&](LayoutConstraintMaker& make) {
        make.left().equalTo(avatar, LayoutAttribute::Right).offset(10);
        // The sign line runs from beside the avatar to rightInset short of the right edge, 4 below
        // the name.
        make.right().equalTo(-rightInset);
        make.below(name, 4);
        make.height().equalTo(18);
    });
}

double FollowRowParts::nameWidth(const std::string& name, double cap) {
    // The result is never wider than cap. A name measuring 180 with a cap of 120 gets 120, and a
    // name measuring 60 keeps 60.
    return std::min(cap, shell::ToolMethod::getLabelWidthWithString(name, kNameFontSize));
}

void FollowRowParts::showAvatar(const ui::LayoutObject& cell, const std::optional<std::string>& url) {
    // An absent url is passed on as an empty string. A cell without this outlet is left unchanged.
    if (auto avatar = cell.outlet<ui::ImageView>("avatarImageView")) shell::ImageViewAvatar::setHeader(avatar, url.value_or(""));
}

void FollowRowParts::showName(const ui::LayoutObject& cell, const std::optional<std::string>& name, double cap) {
    const std::string text = name.value_or("");
    if (auto label = cell.outlet<ui::Label>("nameLabel")) label->setText(text);
    // The label's text and its width come from the same string, so the width matches what the
    // label shows.
    if (auto width = cell.outlet<ui::LayoutConstraint>("nameLabelWidth")) width->setConstant(nameWidth(text, cap));
}

void FollowRowParts::showGender(const ui::LayoutObject& cell, std::int64_t gender) {
    if (auto mark = cell.outlet<ui::ImageView>("genderImageView")) {
        // Only gender 0 gets the woman image; every other value, including unknown codes, gets the
        // man image.
        mark->setImage(ui::Image::named(gender == 0 ? kWomanImage : kManImage));
    }
}

void FollowRowParts::showLevel(const ui::LayoutObject& cell, std::int64_t level) {
    // The level is formatted with kLevelFormat, so level 12 shows as Lv.12.
    if (auto label = cell.outlet<ui::Label>("levelLabel")) label->setText(foundation::Format::format(kLevelFormat, level));
}

void FollowRowParts::showSign(const ui::LayoutObject& cell, const std::optional<std::string>& sign) {
    if (auto label = cell.outlet<ui::Label>("signLabel")) label->setText(sign.value_or(""));
}

}  // namespace profile

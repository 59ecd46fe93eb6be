/*
 * Builds and fills the cell used for the top three rows of a charm rank. registerLayout describes
 * the cell, its crown image and the base cell's outlets; awakeFromNib styles the avatar, the level
 * and charm labels and the number badge once. For each entry, showAvatar sizes the avatar and
 * picks the crown from the place, and charmText builds the coloured charm line. layoutSubviews
 * then stacks crown, avatar, name (with gender beside it), level and charm in a column centred
 * both ways, reading the avatar's width that showAvatar set.
 */
#include "browse/CharmRankTopCell.h"

#include <algorithm>

#include "shell/AppImageLoader.h"
#include "shell/BaseViewController.h"
#include "shell/ToolMethod.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "webimage/WebImageLoader.h"

namespace browse {

namespace {

// Fixed sizes of the column's parts; layoutSubviews adds them up to centre the column vertically.
constexpr double kCrownWidth = 30;
constexpr double kCrownHeight = 22;
constexpr double kGap = 6;
constexpr double kNameHeight = 20;
constexpr double kLevelHeight = 18;
constexpr double kCharmHeight = 20;
constexpr double kGenderSide = 14;

}  // namespace

void CharmRankTopCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<CharmRankTopCell>(Style::Default, reuseIdentifier()));
        // 160 high, the same as the rank screen's first row; the frames given below are only
        // starting values.
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, 160});
        // The crown begins with the layout's own crown picture until showAvatar picks one for the
        // entry's place.
        auto crown = b.add(ui::ImageView::make(ui::Rect{0, 4, kCrownWidth, kCrownHeight}));
        crown->setImage(ui::Image::named(kLayoutCrown));
        cell->contentView()->addSubview(crown);
        b.namedOutlet(cell, "crownImageView", crown);
        // The base cell's outlets with starting frames; layoutSubviews here moves all of them
        // except no, whose frame stays as given.
        addOutlets(b, cell,
                   {.no = {12, 12, 50, 19},
                    .avatar = {0, 0, 30, 30},
                    .name = {0, 96, 160, kNameHeight},
                    .gender = {0, 98, kGenderSide, kGenderSide},
                    .level = {0, 116, 60, kLevelHeight},
                    .charm = {0, 134, 240, kCharmHeight}});
    });
}

void CharmRankTopCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void CharmRankTopCell::awakeFromNib() {
    // The base set-up runs first, so the styling below overrides it.
    CharmRankCell::awakeFromNib();
    if (auto avatar = avatarImageView()) {
        avatar->layer()->setMasksToBounds(true);
        // One device pixel rather than one point: on a scale-2 screen this is 0.5 points.
        avatar->layer()->setBorderWidth(1 / ui::Screen::main().scale());
        avatar->layer()->setBorderColor(shell::BaseViewController::themeColor());
    }
    // Both labels span the cell's full width in layoutSubviews, so centred text puts them in the
    // column's middle.
    for (const auto& label : {levelLabel(), charmLabel()}) {
        if (label) label->setTextAlignment(ui::TextAlignment::Center);
    }
    if (auto no = NOLabel()) {
        no->layer()->setMasksToBounds(true);
        // A radius of 9.5 on the 19-point-high badge rounds its ends into a pill.
        no->layer()->setCornerRadius(kNoCornerRadius);
    }
}

void CharmRankTopCell::showAvatar(const CharmUser& user) {
    // 60 for first place, 30 for any other, including a cell reused from another place.
    const double side = avatarSide(user.rankValue);
    if (auto avatar = avatarImageView()) {
        // Only the size changes here; layoutSubviews recentres the avatar.
        avatar->setFrame({avatar->frame().origin.x, avatar->frame().origin.y, side, side});
        // Half the side makes a circle, for example radius 30 for a 60-point avatar.
        avatar->layer()->setCornerRadius(side / 2);
        // A missing avatar address is passed as an empty string, with the placeholder picture
        // given alongside.
        shell::AppImageLoader::shared()->setImage(avatar, user.avatar.value_or(""), ui::Image::named(kAvatarPlaceholder));
    }
    if (auto crown = crownImageView()) {
        // Second place gets back the layout's own crown, so a reused cell never keeps the first or
        // third place picture.
        if (user.rankValue == 1) {
            crown->setImage(ui::Image::named(kFirstCrown));
        } else if (user.rankValue == 2) {
            crown->setImage(ui::Image::named(kLayoutCrown));
        } else {
            crown->setImage(ui::Image::named(kOtherCrown));
        }
    }
    // The new avatar size changes the column's height, so the column is laid out again.
    setNeedsLayout();
}

ui::AttributedString CharmRankTopCell::charmText(const CharmUser& user) const {
    // The same text is inserted once into the sentence and then looked up again to colour it.
    const std::string number = oneDecimal(user.charm);
    ui::TextAttributes whole;
    whole.font = ui::Font::systemFont(14);
    whole.color = ui::Color::black();
    ui::AttributedString text("送出 " + number + " Quenvox魅力", whole);
    ui::TextAttributes accent;
    accent.color = shell::BaseViewController::themeColor();
    // The words before the number contain no digits, so the first occurrence found is the inserted
    // number itself.
    text.addAttributesToFirstOccurrence(number, accent);
    return text;
}

void CharmRankTopCell::layoutSubviews() {
    CharmRankCell::layoutSubviews();
    // A centred column: crown, avatar, the name with the gender beside it, level, charm.
    const auto bounds = contentView()->bounds();
    const double mid = bounds.size.width / 2;
    const auto avatar = avatarImageView();
    // With no avatar, the column is sized for a 30-point avatar, as for a place other than first.
    const double side = avatar ? avatar->frame().size.width : avatarSide(0);
    // In a 160-high cell with a 60-point avatar: 22+60+6+20+18+20 = 146, so y starts at 7.
    double y = (bounds.size.height - (kCrownHeight + side + kGap + kNameHeight + kLevelHeight + kCharmHeight)) / 2;
    // y advances even when a view is missing, so the parts below keep their places.
    auto place = [mid, &y](const std::shared_ptr<ui::View>& v, double width, double height) {
        if (v) v->setFrame({mid - width / 2, y, width, height});
        y += height;
    };
    place(crownImageView(), kCrownWidth, kCrownHeight);
    place(avatar, side, side);
    y += kGap;
    const auto name = nameLabel();
    // The name's width at 15 points plus 2, capped at half the cell so the gender icon still fits
    // beside it.
    const double nameWidth =
        std::min(bounds.size.width / 2, shell::ToolMethod::getLabelWidthWithString(name ? name->text() : "", 15) + 2);
    if (auto gender = genderImageView()) {
        // Placed before the name moves y on: 4 points right of the name's right edge, centred in
        // the name's band with (20-14)/2 = 3 points above it.
        gender->setFrame({mid + nameWidth / 2 + 4, y + (kNameHeight - kGenderSide) / 2, kGenderSide, kGenderSide});
    }
    place(name, nameWidth, kNameHeight);
    place(levelLabel(), bounds.size.width, kLevelHeight);
    place(charmLabel(), bounds.size.width, kCharmHeight);
}

}  // namespace browse

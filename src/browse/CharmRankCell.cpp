/*
 * Implements what both charm rank rows share. addOutlets adds the named views to a layout builder,
 * and awakeFromNib makes the avatar tappable. setCharmUser stores the user, fills every outlet it
 * finds, and leaves the avatar and the charm line to the subclass overrides. A tap ends in
 * avatarClickAction, which hands the stored user's id to avatarClickBlock.
 */
#include "browse/CharmRankCell.h"

#include <cstdio>
#include <utility>

#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"

namespace browse {

CharmRankCell::CharmRankCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

// snprintf writes at most 64 bytes and truncates past that. Example: 3.14159 gives "3.1"; in
// sixDecimals "%lf" prints like "%f", so 2 gives "2.000000".
std::string CharmRankCell::oneDecimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string CharmRankCell::sixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%lf", value);
    return text;
}

void CharmRankCell::addOutlets(ui::LayoutBuilder& b, const std::shared_ptr<CharmRankCell>& cell, const Frames& f) {
    auto label = [&b](const ui::Rect& frame, double size) {
        auto l = b.add(ui::Label::make(frame));
        l->setFont(ui::Font::systemFont(size));
        return l;
    };
    // These names are the keys the outlet getters look up; a view missing from this list makes its
    // getter null, and setCharmUser then skips it.
    b.outletSubviews(cell, *cell->contentView(),
                     {{"NOLabel", label(f.no, 13)},
                      {"nameLabel", label(f.name, 15)},
                      {"genderImageView", b.add(ui::ImageView::make(f.gender))},
                      {"levelLabel", label(f.level, 12)},
                      {"charmLabel", label(f.charm, 14)},
                      {"avatarImageView", b.add(ui::ImageView::make(f.avatar))}});
}

void CharmRankCell::awakeFromNib() {
    if (auto avatar = avatarImageView()) {
        avatar->setUserInteractionEnabled(true);
        // The captured pointer is weak, so the recognizer, which the avatar inside this cell
        // holds, does not keep the cell alive.
        std::weak_ptr<CharmRankCell> self = sharedSelf<CharmRankCell>();
        avatar->addGestureRecognizer(ui::TapGestureRecognizer::make([self](ui::GestureRecognizer&) {
            if (auto cell = self.lock()) cell->avatarClickAction();
        }));
    }
}

void CharmRankCell::setCharmUser(const CharmUser& user) {
    // The user is stored before filling, so a later avatar tap reports the user shown now.
    charmUser_ = user;
    if (auto no = NOLabel()) no->setText("NO." + std::to_string(user.rankValue));
    if (auto name = nameLabel()) name->setText(user.name.value_or(""));
    if (auto level = levelLabel()) level->setText("Lv." + std::to_string(user.levelCount));
    // Any gender other than 0, unknown values included, shows the man picture.
    if (auto gender = genderImageView()) gender->setImage(ui::Image::named(user.gender == 0 ? kWomanImage : kManImage));
    if (auto charm = charmLabel()) charm->setAttributedText(charmText(user));
    showAvatar(user);
}

void CharmRankCell::avatarClickAction() {
    // Before a user is set, or with no block, the tap is ignored; a user with no id sends an empty
    // string.
    if (avatarClickBlock && charmUser_) avatarClickBlock(charmUser_->userId.value_or(""));
}

}  // namespace browse

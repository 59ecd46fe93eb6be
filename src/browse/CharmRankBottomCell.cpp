/*
 * Registers the bottom rank row's layout and fills the two parts that belong to this row.
 * registerLayout adds a builder under kLayoutName that creates the cell with reuseIdentifier(),
 * makes it 60 high and adds the shared outlets at fixed frames. setCharmUser in CharmRankCell then
 * calls showAvatar and charmText here.
 */
#include "browse/CharmRankBottomCell.h"

#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/LayoutRegistry.h"

namespace browse {

void CharmRankBottomCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<CharmRankBottomCell>(Style::Default, reuseIdentifier()));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, 60});
        addOutlets(b, cell,
                   {.no = {12, 21, 50, 18},
                    .avatar = {64, 10, 40, 40},
                    .name = {114, 10, 120, 18},
                    .gender = {238, 12, 14, 14},
                    .level = {256, 11, 50, 16},
                    .charm = {114, 32, 240, 18}});
    });
}

void CharmRankBottomCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void CharmRankBottomCell::showAvatar(const CharmUser& user) {
    // A user with no avatar passes an empty string to setHeader.
    if (auto avatar = avatarImageView()) shell::ImageViewAvatar::setHeader(avatar, user.avatar.value_or(""));
}

ui::AttributedString CharmRankBottomCell::charmText(const CharmUser& user) const {
    const std::string number = sixDecimals(user.charm);
    ui::TextAttributes value;
    value.color = shell::ColorHex::hexStringToColor(kValueColor);
    ui::TextAttributes lead;
    lead.color = shell::ColorHex::hexStringToColor(kLeadColor);
    // The number is passed both inside the full text and on its own as the part to color. Example:
    // charm 12.5 gives 12.500000 in both places.
    return shell::ToolMethod::attributedString("送出" + number + "Quenvox魅力", number, value, "", lead);
}

}  // namespace browse

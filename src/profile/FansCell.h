#pragma once

// FansCell: a row of the fans list and of the black list, 65 pt: the user's round avatar, the
// name, the gender mark, the level (hidden until a black-list record shows it), the sign line
// and an action button at the right, with a rounded border in RGB(225, 46, 41).
// From the interface layout "FansCell"; the screens register it under their own reuse
// identifiers. Outlets (also accessibility ids): those of FollowRowParts, attentionButton and
// its width handle attentionButtonWidth.
//
// - setFocusUser (fans): avatar, name (at most 120 pt), signLine, gender; the level stays
//   hidden. Followed: "已关注", title and border grey, disabled; else "关注" in the theme colour,
//   enabled.
// - setUserInfo (black list): "Lv.%zd", the button 70 pt wide, avatar, name (at most 100 pt),
//   sigLine, gender, "解除拉黑".
// - setAttentionTitle: that title, title and border grey, disabled.
// - The button runs attentAction when set.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/profile/FocusUser.h"
#include "models/shell/UserBaseInfo.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
}

namespace profile {

class FansCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(FansCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "FansCell";
    static constexpr double kHeight = 65;
    static constexpr double kFansNameCap = 120;
    static constexpr double kBlackNameCap = 100;
    static constexpr double kButtonWidth = 60;
    static constexpr double kUnblockButtonWidth = 70;
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr const char* kUnblockTitle = "解除拉黑";

    static void registerLayout();
    static void unregisterLayout();

    explicit FansCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::Button> attentionButton() const;

    // The entry or record the row shows last.
    const std::optional<FocusUser>& focusUser() const { return focusUser_; }
    const std::optional<shell::UserBaseInfo>& userInfo() const { return userInfo_; }

    void setFocusUser(const FocusUser& user);
    void setUserInfo(const shell::UserBaseInfo& info);
    void setAttentionTitle(const std::string& title);
    // Run by the button.
    std::function<void()> attentAction;
    void attentionAction();

    // RGB(225, 46, 41): the button's border when the cell is loaded.
    static ui::Color rimColour();
    // White 0.784: a followed or spent button.
    static ui::Color spentColour();

    void awakeFromNib() override;

private:
    void showButton(const std::string& title, const ui::Color& colour, bool enabled);

    std::optional<FocusUser> focusUser_;
    std::optional<shell::UserBaseInfo> userInfo_;
};

}  // namespace profile

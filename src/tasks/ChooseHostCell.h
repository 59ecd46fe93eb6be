#pragma once

// ChooseHostCell: one followed user in the host chooser of the want-order form (68 points): the
// round avatar, the name (its width constraint nameLabelWidth follows the name's width in the
// 14-point font), the gender picture beside it ("man-red" only for gender 1, else "woman-red"),
// the sign line, the live label and the choose button at the right end.
//
// Only a user who is live now can be picked: with `live` "1" the live label reads "直播中" in
// the theme colour and the button is enabled; any other value, empty or absent reads "不在线"
// in light grey with the button disabled. The button runs selectAction with the entry's name
// and user id (absent ones as empty texts).
//
// Built from the interface layout "ChooseHostCell" (registerLayout; the chooser registers it
// under kReuseIdentifier). Outlets avatarImageView, nameLabel, nameLabelWidth, signLabel,
// genderImageView, livingLabel, notLivingLabel and chooseBtn; the views carry their names as
// accessibility ids. The not-live label stays hidden: the live label says both states.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/profile/FocusUser.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace tasks {

class ChooseHostCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(ChooseHostCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "ChooseHostCell";
    static constexpr const char* kReuseIdentifier = "ChooseHostCellId";
    static constexpr double kHeight = 68;
    static constexpr double kNameFontSize = 14;
    static constexpr const char* kLiveText = "直播中";
    static constexpr const char* kNotLiveText = "不在线";
    static constexpr const char* kLiveCode = "1";
    static constexpr const char* kChooseTitle = "选TA";
    static constexpr const char* kManImage = "man-red";
    static constexpr const char* kWomanImage = "woman-red";

    using SelectAction = std::function<void(const std::string& name, const std::string& userId)>;

    static void registerLayout();
    static void unregisterLayout();

    explicit ChooseHostCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::ImageView> avatarImageView() const;
    std::shared_ptr<ui::Label> nameLabel() const;
    std::shared_ptr<ui::LayoutConstraint> nameLabelWidth() const;
    std::shared_ptr<ui::Label> signLabel() const;
    std::shared_ptr<ui::ImageView> genderImageView() const;
    std::shared_ptr<ui::Label> livingLabel() const;
    std::shared_ptr<ui::Label> notLivingLabel() const;
    std::shared_ptr<ui::Button> chooseBtn() const;

    const std::optional<profile::FocusUser>& focusUser() const { return focusUser_; }
    void setFocusUser(const profile::FocusUser& user);

    SelectAction selectAction;
    // The choose button's action.
    void chooseAction();

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    std::optional<profile::FocusUser> focusUser_;
};

}  // namespace tasks

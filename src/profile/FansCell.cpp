/*
 * Builds and fills the row used by the fans and black lists. registerLayout stores a builder under
 * kLayoutName that lays out the shared user-row parts plus a right-hand button, and exposes the
 * button and its width constraint as outlets. The button's tap goes to the "attentionAction:"
 * action that the constructor defines. awakeFromNib then hides the level and rims the button.
 * setFocusUser and setUserInfo each keep their own record, clear the other one and fill the shared
 * parts; the button is set either through showButton or directly.
 */
#include "profile/FansCell.h"

#include <utility>

#include "profile/FollowRowParts.h"
#include "shell/BaseViewController.h"
#include "shell/ButtonExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"

namespace profile {

namespace {

using ui::LayoutConstraintMaker;

// The button is 28 pt tall and centred vertically in the 65-pt row.
constexpr double kButtonHeight = 28;

}  // namespace

FansCell::FansCell(Style style, std::string reuseIdentifier) : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    // The layout's b.action wires the button by this selector string, so the two strings must
    // match for a tap to reach attentionAction.
    defineAction("attentionAction:", [this](ui::Control&) { attentionAction(); });
}

ui::Color FansCell::rimColour() { return ui::Color::rgb(0.882, 0.18, 0.161); }
ui::Color FansCell::spentColour() { return ui::Color::white(0.784); }

void FansCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<FansCell>(Style::Default, std::string(kLayoutName)));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        // The reserved width is sized from the wider 70-pt unblock width plus 10, not from the
        // 60-pt default, so it fits the button in either mode.
        FollowRowParts::addUserRow(b, cell, kHeight, FollowRowParts::kMargin + kUnblockButtonWidth + 10);

        auto button = ui::Button::make();
        button->titleLabel()->setFont(ui::Font::systemFont(13));
        button->setTitleColor(rimColour());
        FollowRowParts::add(b, cell, "attentionButton", button);
        // This is filled inside the maker lambda by reference, so the width constraint can be
        // stored as an outlet once the lambda returns.
        std::shared_ptr<ui::LayoutConstraint> width;
        LayoutConstraintMaker::make(button, [&](LayoutConstraintMaker& make) {
            make.right().equalTo(-FollowRowParts::kMargin);
            make.centerY().equalToSuperview();
            make.height().equalTo(kButtonHeight);
            width = make.width().equalTo(kButtonWidth).constraint();
        });
        b.outlet(cell, "attentionButtonWidth", width);
        b.action(button, ui::ControlEvent::TouchUpInside, cell, "attentionAction:");
    });
}

void FansCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::shared_ptr<ui::Button> FansCell::attentionButton() const { return outlet<ui::Button>("attentionButton"); }

void FansCell::awakeFromNib() {
    // The level stays hidden until setUserInfo shows it again.
    if (auto level = outlet<ui::Label>("levelLabel")) level->setHidden(true);
    if (auto button = attentionButton()) shell::ButtonExtension::addRimWithColor(button, rimColour());
}

void FansCell::setFocusUser(const FocusUser& user) {
    focusUser_ = user;
    // Clearing the other record keeps at most one of focusUser() and userInfo() set.
    // onFollowedBack finds the cells to update through focusUser().
    userInfo_.reset();
    FollowRowParts::showAvatar(*this, user.avatar);
    FollowRowParts::showName(*this, user.name, kFansNameCap);
    FollowRowParts::showSign(*this, user.signLine);
    FollowRowParts::showGender(*this, user.gender);
    if (user.isFollowed) {
        showButton(kFollowedTitle, spentColour(), false);
    } else {
        showButton(kFollowTitle, shell::BaseViewController::themeColor(), true);
    }
}

void FansCell::setUserInfo(const shell::UserBaseInfo& info) {
    userInfo_ = info;
    focusUser_.reset();
    if (auto level = outlet<ui::Label>("levelLabel")) level->setHidden(false);
    FollowRowParts::showLevel(*this, info.level);
    // Widened from 60 to 70 pt to fit the longer unblock title.
    if (auto width = outlet<ui::LayoutConstraint>("attentionButtonWidth")) width->setConstant(kUnblockButtonWidth);
    FollowRowParts::showAvatar(*this, info.avatar);
    FollowRowParts::showName(*this, info.name, kBlackNameCap);
    FollowRowParts::showSign(*this, info.sigLine);
    FollowRowParts::showGender(*this, info.gender);
    // Only the title is set here; the title colour, border and enabled state stay as the cell last
    // had them.
    if (auto button = attentionButton()) button->setTitle(std::string(kUnblockTitle));
}

void FansCell::setAttentionTitle(const std::string& title) { showButton(title, spentColour(), false); }

// The title colour and border colour always match, so a grey title comes with a grey rim. If the
// outlet is missing, nothing changes.
void FansCell::showButton(const std::string& title, const ui::Color& colour, bool enabled) {
    auto button = attentionButton();
    if (!button) return;
    button->setTitle(title);
    button->setTitleColor(colour);
    button->layer()->setBorderColor(colour);
    button->setEnabled(enabled);
}

void FansCell::attentionAction() {
    // Copied first: the action may set another one.
    if (const auto action = attentAction) action();
}

}  // namespace profile

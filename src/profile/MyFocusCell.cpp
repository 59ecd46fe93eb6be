/*
 * Registers the follow row's interface layout and fills a row from a FocusUser, keeping the record
 * for focusUser() and handing each field to FollowRowParts.
 */
#include "profile/MyFocusCell.h"

#include <utility>

#include "profile/FollowRowParts.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"

namespace profile {

MyFocusCell::MyFocusCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void MyFocusCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The layout's top level is the cell itself, tagged with the reuse identifier that tables
        // dequeue it under, and framed 65 pt tall.
        auto cell = b.topLevel(foundation::Object::create<MyFocusCell>(Style::Default, reuseIdentifier()));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        FollowRowParts::addUserRow(b, cell, kHeight, FollowRowParts::kMargin);
    });
}

void MyFocusCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void MyFocusCell::setFocusUser(const FocusUser& user) {
    // Stored before the parts are shown, so focusUser() always matches what the row displays.
    focusUser_ = user;
    FollowRowParts::showAvatar(*this, user.avatar);
    FollowRowParts::showName(*this, user.name, kNameCap);
    FollowRowParts::showSign(*this, user.signLine);
    FollowRowParts::showGender(*this, user.gender);
    FollowRowParts::showLevel(*this, user.level);
}

}  // namespace profile

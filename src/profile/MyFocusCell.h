#pragma once

// MyFocusCell: a row of the follow screen's all list, 65 pt: the user's round avatar, the name
// (at most 100 pt wide), the gender mark, "Lv.%zd" and the sign line (FollowRowParts).
// From the interface layout "MyFocusCell", registered and dequeued as "MyFocusCellId".
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "models/profile/FocusUser.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace profile {

class MyFocusCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(MyFocusCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "MyFocusCell";
    static constexpr const char* kReuseIdentifier = "MyFocusCellId";
    static constexpr double kHeight = 65;
    static constexpr double kNameCap = 100;

    // The class name and "Id".
    static std::string reuseIdentifier() { return kReuseIdentifier; }
    static void registerLayout();
    static void unregisterLayout();

    explicit MyFocusCell(Style style = Style::Default, std::string reuseIdentifier = {});

    const std::optional<FocusUser>& focusUser() const { return focusUser_; }
    void setFocusUser(const FocusUser& user);

private:
    std::optional<FocusUser> focusUser_;
};

}  // namespace profile

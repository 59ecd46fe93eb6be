#pragma once

// FollowRowParts: what the rows of the follow, fans and black lists (MyFocusCell,
// LivingFocusCell, FansCell) are made of and how they show a user: the round avatar, the name
// with its width handle (the name's one-line width at 15 pt, at most the row's cap), the
// gender mark ("woman-red" for 0, "man-red" for any other value, corner radius 2, clipped),
// the level "Lv.%zd" and the sign line.
//
// Each part is an outlet of the cell and carries its name as accessibility id:
// avatarImageView, nameLabel (nameLabelWidth), genderImageView, levelLabel, signLabel.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class LayoutBuilder;
class LayoutObject;
class TableViewCell;
class View;
}  // namespace ui

namespace profile {

class FollowRowParts {
public:
    FollowRowParts() = delete;

    static constexpr double kNameFontSize = 15;
    static constexpr double kMargin = 15;
    static constexpr double kAvatarSide = 45;
    static constexpr double kMarkSide = 14;
    static constexpr const char* kManImage = "man-red";
    static constexpr const char* kWomanImage = "woman-red";
    static constexpr const char* kLevelFormat = "Lv.%zd";

    // `view` in the cell's content view as the cell's outlet `name`.
    static void add(ui::LayoutBuilder& b, const std::shared_ptr<ui::TableViewCell>& cell, const std::string& name,
                    const std::shared_ptr<ui::View>& view);
    // The parts of a user row `height` pt high: the avatar at the left, the name, gender mark
    // and level on the upper line, the sign line below, ending `rightInset` from the right.
    static void addUserRow(ui::LayoutBuilder& b, const std::shared_ptr<ui::TableViewCell>& cell, double height,
                           double rightInset);

    // --- showing a user (parts the cell lacks are skipped)
    static void showAvatar(const ui::LayoutObject& cell, const std::optional<std::string>& url);
    // The name, its label as wide as the name at 15 pt and at most `cap`.
    static void showName(const ui::LayoutObject& cell, const std::optional<std::string>& name, double cap);
    static void showGender(const ui::LayoutObject& cell, std::int64_t gender);
    static void showLevel(const ui::LayoutObject& cell, std::int64_t level);
    static void showSign(const ui::LayoutObject& cell, const std::optional<std::string>& sign);
    // The name label's width for a name and a cap.
    static double nameWidth(const std::string& name, double cap);
};

}  // namespace profile

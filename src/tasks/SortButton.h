#pragma once

// SortButton: one sort flag of the task hall's header strip: its title on the left
// (leftTitleLabel) and an arrow on the right (rightImageView, "sortArrow"). The button keeps
// its own sort state: isUp flips on every finished tap and the arrow turns by half a turn and
// back (isRotation), both starting false.
//
// The toggle is added as a target when the button gets its title (setSortTitle), so a handler
// added before that runs first on every tap and reads the state from before the tap.
//
// Built from the interface layout "SortButton" (registerLayout; load() registers it when the
// registration function has not), 35 x 13 points; its outlets carry their names as
// accessibility ids. Main thread only.

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/LayoutObject.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace tasks {

class SortButton : public ui::Button, public ui::LayoutObject {
    QV_VIEW_CLASS(SortButton, ui::Button)

public:
    static constexpr const char* kLayoutName = "SortButton";
    static constexpr const char* kArrowImage = "sortArrow";
    static constexpr const char* kTitleColor = "2b2b2b";
    static constexpr double kWidth = 35;
    static constexpr double kHeight = 13;
    static constexpr double kTitleSize = 12;

    static void registerLayout();
    static void unregisterLayout();
    // A new button from the layout.
    static std::shared_ptr<SortButton> load();

    explicit SortButton(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> leftTitleLabel() const;
    std::shared_ptr<ui::ImageView> rightImageView() const;
    bool isUp() const { return isUp_; }
    bool isRotation() const { return isRotation_; }

    // Shows the title; the first call also adds the button's own toggle as a target.
    void setSortTitle(const std::string& title);
    // The toggle: isUp flips, the arrow turns half a turn (or back), isRotation flips.
    void toggle();

private:
    bool isUp_ = false;
    bool isRotation_ = false;
    bool toggleAdded_ = false;
};

}  // namespace tasks

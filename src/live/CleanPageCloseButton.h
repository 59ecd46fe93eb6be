#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ScrollView;
class View;
}  // namespace ui

namespace live {

// The close button of a room screen's clean page (the pager's empty left page): the picture
// "multiply", 25 x 25 pt, 15 pt from the top and right edges of the screen's view, over the
// pager. It fades with the pager: invisible on the overlay page, fully visible on the clean
// page. Both room screens make it on the pager's first scroll. Main thread only.
class CleanPageCloseButton {
public:
    static constexpr const char* kImageName = "multiply";
    static constexpr double kSide = 25;
    static constexpr double kInset = 15;

    CleanPageCloseButton() = delete;

    // A new button, transparent, added to `view` in its place; a tap calls `action`.
    static std::shared_ptr<ui::Button> make(const std::shared_ptr<ui::View>& view, const std::string& accessibilityId,
                                            std::function<void()> action);
    // Opacity (W - x) / W for the pager's horizontal offset x, W the screen's width.
    static void follow(ui::Button& button, const ui::ScrollView& pager);
};

}  // namespace live

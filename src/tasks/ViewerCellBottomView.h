#pragma once

// ViewerCellBottomView: the white bar of buttons under a viewer's order row. Button i (from 0)
// is 60 x 25 at x = the bar's width - 70 (i + 1), centred vertically, so the first title is the
// rightmost button and the others follow to the left; each carries tag i, a white 13-pt title
// on the theme colour, corner radius 5 and no border. A tap calls bottomClick with the button's
// title (the screen acts on the title). Without titles the bar stays empty.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/View.h"

namespace tasks {

class ViewerCellBottomView : public ui::View {
    QV_VIEW_CLASS(ViewerCellBottomView, ui::View)

public:
    using Click = std::function<void(const std::string& title)>;

    static constexpr double kButtonWidth = 60;
    static constexpr double kButtonHeight = 25;
    // Each button's slot from the right edge: its width and the gap to the next one.
    static constexpr double kButtonPitch = 70;
    static constexpr double kCornerRadius = 5;
    static constexpr double kTitleFontSize = 13;

    // The frame of button `index` in a bar of `size`.
    static ui::Rect buttonFrame(std::size_t index, const ui::Size& size);

    static std::shared_ptr<ViewerCellBottomView> viewerCellBottomViewWithTitle(const std::vector<std::string>& titles,
                                                                               Click click, const ui::Rect& frame) {
        return foundation::Object::create<ViewerCellBottomView>(titles, std::move(click), frame);
    }
    ViewerCellBottomView(std::vector<std::string> titles, Click click, const ui::Rect& frame);

    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    Click bottomClick;

protected:
    void didCreate() override;

private:
    void buttonTapped(ui::Control& sender);

    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace tasks

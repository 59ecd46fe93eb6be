#pragma once

// ViewerHeaderView: the two-button header of both order screens (40 points high). The left
// button (noSeeButton, tag 7250) stands for the orders still to come, the right one
// (seedButton, tag 7251) for the orders done; a tap colours the tapped title as selected,
// calls headerViewClick with the tag minus 7250 (0 left, 1 right) and greys the other title.
// Loading the layout selects the left button before any block is set, so a screen opens on
// its left list.
//
// Built from the interface layout "ViewerHeaderView" (registerLayout, from the registration
// function; ViewFrameChange::viewFromXib loads it); outlets noSeeButton and seedButton carry
// their names as accessibility ids. The layout's captions are "未观看" and "已观看", the
// viewer's; the host screen puts its own with setTitles.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace tasks {

class ViewerHeaderView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(ViewerHeaderView, ui::View)

public:
    static constexpr const char* kLayoutName = "ViewerHeaderView";
    static constexpr long kNoSeeTag = 7250;
    static constexpr long kSeedTag = 7251;
    static constexpr double kHeight = 40;
    static constexpr double kTitleFontSize = 15;
    // The layout's captions.
    static constexpr const char* kNoSeeCaption = "未观看";
    static constexpr const char* kSeedCaption = "已观看";

    static ui::Color selectedColor();
    static ui::Color unselectedColor();

    static void registerLayout();
    static void unregisterLayout();
    // The header from its layout (registered on first use when the registration has not run).
    static std::shared_ptr<ViewerHeaderView> load();

    explicit ViewerHeaderView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Button> noSeeButton() const { return outlet<ui::Button>("noSeeButton"); }
    std::shared_ptr<ui::Button> seedButton() const { return outlet<ui::Button>("seedButton"); }

    const std::vector<std::string>& titles() const { return titles_; }
    // The first title goes on the left button, the last on the right one.
    void setTitles(std::vector<std::string> titles);

    // Called with 0 (left) or 1 (right) on each tap.
    std::function<void(long index)> headerViewClick;
    void setHeaderViewClick(std::function<void(long index)> block) { headerViewClick = std::move(block); }

    // Both buttons' action.
    void seeButtonClick(ui::Button& sender);

    void awakeFromNib() override;

private:
    std::vector<std::string> titles_;
};

}  // namespace tasks

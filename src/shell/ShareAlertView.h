#pragma once

// ShareAlertView: the bottom panel from which a user picks where to share: a title line and one
// ShareButton per target (icon and caption) in a single row, four to the screen's width. A tap
// hands the target's share type and platform index to the caller's block; the panel does not
// close itself (the caller presents it and the user closes it).
//
// The panel keeps the size it gives itself: each layout pass sets its frame to the bottom
// 155 points of the screen, whatever frame a presenter gave it before. Callers present it as a
// bottom sheet closed by a tap on the dimmed background:
//
//   auto panel = ShareAlertView::shareAlertView(titles, images, "分享至", weakly(&Room::share));
//   ui::AlertPresenter::make(panel, ui::AlertPresenter::Style::ActionSheet, true)->present(screen, true);
//
// Captions and image names pair by position; the longer list is cut to the shorter. The row
// neither wraps nor scrolls: a fifth target would lie beyond the right edge.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {
class Label;
}

namespace shell {

class ShareButton;

class ShareAlertView : public ui::View {
    QV_VIEW_CLASS(ShareAlertView, ui::View)
public:
    // (share type, platform index) of the tapped target.
    using ShareClick = std::function<void(const std::string& shareType, std::int64_t platform)>;

    static constexpr const char* kBackgroundHex = "e4e4e4";
    static constexpr const char* kTitleHex = "2b2b2b";
    static constexpr double kTitleFontSize = 12;
    static constexpr double kTitleTop = 10;
    static constexpr double kTitleHeight = 30;
    static constexpr double kItemHeight = 85;
    static constexpr int kItemsPerRow = 4;
    static constexpr double kPanelHeight = 155;

    static std::shared_ptr<ShareAlertView> shareAlertView(std::vector<std::string> titles,
                                                          std::vector<std::string> images,
                                                          const std::string& title,
                                                          ShareClick clickShareAction) {
        return foundation::Object::create<ShareAlertView>(std::move(titles), std::move(images), title,
                                                          std::move(clickShareAction));
    }
    ShareAlertView(std::vector<std::string> titles, std::vector<std::string> images, std::string title,
                   ShareClick clickShareAction);

    // The captions and image names shown, cut to the same length.
    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::string>& images() const { return images_; }
    const ShareClick& shareClick() const { return shareClick_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // The targets, left to right.
    const std::vector<std::shared_ptr<ShareButton>>& buttons() const { return buttons_; }

    // Calls the block, when there is one, with the button's share type and platform index.
    void shareClickAction(ShareButton& sender);

    // Places the panel: (0, screen height - 155, screen width, 155).
    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    void setupWithItemTitles(const std::string& title);

    std::vector<std::string> titles_;
    std::vector<std::string> images_;
    std::string title_;
    ShareClick shareClick_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::vector<std::shared_ptr<ShareButton>> buttons_;
};

}  // namespace shell

#pragma once

// ChooseChannelButton: the channel filter of the task hall's header strip, 81 x 26 points: the
// channel's name (leftLabel) and a down arrow (arrowImageView, "channelArrow") in a clear box
// with a 1-point theme-red border and 5-point corners. It only shows; the strip decides what
// a tap does.
//
// Built from the interface layout "ChooseChannelButton" (registerLayout; load() registers it
// when the registration function has not); its outlets carry their names as accessibility
// ids. Main thread only.

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/LayoutObject.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace tasks {

class ChooseChannelButton : public ui::Button, public ui::LayoutObject {
    QV_VIEW_CLASS(ChooseChannelButton, ui::Button)

public:
    static constexpr const char* kLayoutName = "ChooseChannelButton";
    static constexpr const char* kArrowImage = "channelArrow";
    static constexpr double kWidth = 81;
    static constexpr double kHeight = 26;
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 1;
    static constexpr double kTitleSize = 12;

    static void registerLayout();
    static void unregisterLayout();
    static std::shared_ptr<ChooseChannelButton> load();

    explicit ChooseChannelButton(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> leftLabel() const;
    std::shared_ptr<ui::ImageView> arrowImageView() const;

    // The title the button shows.
    std::string channelTitle() const;
    void setChannelTitle(const std::string& title);

    void awakeFromNib() override;
};

}  // namespace tasks

#pragma once

// HotestLiveControl: one card of the hottest-lives carousel (150 x 267): the host's picture
// filling the card, a lock in the bottom right corner for a room with a password, and over the
// picture's bottom left "<name>的直播间" above "<viewers>人观看" (white on black at 30 %).
//
// setLiveInfo refills every part on every call, so a card the carousel reuses for another
// room shows nothing of the one before (the image loader drops a late picture of the previous
// address). Main thread only.

#include <memory>
#include <optional>

#include "models/live/LiveInfo.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace browse {

class HotestLiveControl : public ui::View {
    QV_VIEW_CLASS(HotestLiveControl, ui::View)

public:
    static constexpr double kWidth = 150;
    static constexpr double kHeight = 267;
    static constexpr double kInset = 10;
    static constexpr double kLabelGap = 5;
    static constexpr double kFontSize = 13;
    static constexpr double kLabelBackgroundAlpha = 0.3;
    static constexpr const char* kPlaceholderImage = "HotSee";
    static constexpr const char* kLockImage = "roomLock";
    static constexpr double kLockSide = 18;
    static constexpr const char* kHostNameSuffix = "的直播间";

    static std::shared_ptr<HotestLiveControl> make(const ui::Rect& frame = {0, 0, kWidth, kHeight}) {
        return foundation::Object::create<HotestLiveControl>(frame);
    }
    explicit HotestLiveControl(const ui::Rect& frame = {0, 0, kWidth, kHeight});

    const std::optional<live::LiveInfo>& liveInfo() const { return liveInfo_; }
    void setLiveInfo(const live::LiveInfo& room);

    const std::shared_ptr<ui::ImageView>& imgLiveAvatar() const { return imgLiveAvatar_; }
    const std::shared_ptr<ui::ImageView>& imgSecrect() const { return imgSecrect_; }
    const std::shared_ptr<ui::Label>& lblViewCount() const { return lblViewCount_; }
    const std::shared_ptr<ui::Label>& lblHostName() const { return lblHostName_; }

    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    std::optional<live::LiveInfo> liveInfo_;
    std::shared_ptr<ui::ImageView> imgLiveAvatar_;
    std::shared_ptr<ui::ImageView> imgSecrect_;
    std::shared_ptr<ui::Label> lblViewCount_;
    std::shared_ptr<ui::Label> lblHostName_;
};

}  // namespace browse

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/Button.h"

namespace shell {

// One target of the share panel: a 40 x 40 icon at the top centre with its 12-pt caption under
// it. The caption decides where the share goes: the social kit's name of the target
// (shareType) and its platform index, from kTargets; any other caption is Weibo.
class ShareButton : public ui::Button {
    QV_VIEW_CLASS(ShareButton, ui::Button)
public:
    struct Target {
        const char* caption;
        const char* shareType;
        std::int64_t platform;
    };
    static constexpr std::array<Target, 3> kTargets{{
        {"微信好友", "wxsession", 0},
        {"朋友圈", "wxtimeline", 1},
        {"QQ", "qq", 2},
    }};
    // Every caption not in kTargets ("微博" among them, and an empty one).
    static constexpr Target kOtherTarget{"", "sina", 3};

    static constexpr double kImageSide = 40;
    static constexpr double kTitleHeight = 35;
    static constexpr double kFontSize = 12;
    static ui::Color titleColor() { return ui::Color::rgb(40 / 255.0, 40 / 255.0, 40 / 255.0); }

    static std::shared_ptr<ShareButton> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<ShareButton>(frame);
    }
    explicit ShareButton(const ui::Rect& frame = {});

    // The target a caption names.
    static const Target& targetFor(const std::string& caption);

    // Shows the caption and the image (normal state) and takes the share type and platform
    // from the caption. Nothing clips; the background is clear.
    void buttonTitle(const std::string& title, std::shared_ptr<ui::Image> image);

    // Empty and 0 until buttonTitle() has run.
    const std::string& shareType() const { return shareType_; }
    std::int64_t platform() const { return platform_; }

    // The image: kImageSide square at ((w - 40) / 2, 0); the caption: (0, 40, w, 35).
    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;

private:
    std::string shareType_;
    std::int64_t platform_ = 0;
};

}  // namespace shell

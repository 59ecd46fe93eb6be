/*
 * Builds the room toolbar's six tappable icons from the role's image names and lays them out in 45
 * pt steps. Each tap goes through click to the owner's block. Tap blocks hold only a weak pointer,
 * so the icons don't keep the toolbar alive, and click holds a strong one while the block runs.
 */
#include "live/LiveToolBar.h"

#include <string>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace live {

namespace {

constexpr std::int64_t kViewer = 1;

}  // namespace

// Only the fifth image depends on the role: kViewer gets the like image, and any other value gets
// the camera image.
std::array<const char*, LiveToolBar::kIconCount> LiveToolBar::toolImages(std::int64_t type) {
    return {"live_message", "live_voice",  "live_friend", "live_share",
            type == kViewer ? "live_thumbs" : "turnCamera", "live_gift"};
}

std::shared_ptr<LiveToolBar> LiveToolBar::initWithFrame(const ui::Rect& frame, std::int64_t type) {
    return foundation::Object::create<LiveToolBar>(frame, type);
}

LiveToolBar::LiveToolBar(const ui::Rect& frame, std::int64_t type) : ui::View(frame), toolBarType_(type) {}

void LiveToolBar::didCreate() {
    ui::View::didCreate();
    setAccessibilityIdentifier("toolbar");
    const auto images = toolImages(toolBarType_);
    std::weak_ptr<LiveToolBar> weak = sharedSelf<LiveToolBar>();
    // Icon i starts at x = 10 + 45·i, so 10, 55, 100, 145, 190, 235 before the adjustments below.
    for (unsigned i = 0; i < kIconCount; ++i) {
        auto icon = ui::ImageView::make({kFirstX + kIconStep * i, 0, kIconSide, kIconSide});
        icon->setImage(ui::Image::named(images[i]));
        icon->setTag(static_cast<long>(i));
        icon->setUserInteractionEnabled(true);
        icon->setAccessibilityIdentifier(std::string("toolbarIcon") + std::to_string(i));
        icon->addGestureRecognizer(ui::TapGestureRecognizer::make([weak, i](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->click(i);
        }));
        addSubview(icon);
        icons_.push_back(icon);
    }
    if (toolBarType_ == kViewer) {
        icons_[kFriendIcon]->setHidden(true);
        // Indexes 3 and 4 move left by one step: share goes from 145 to 100 and like from 190 to
        // 145, filling the hidden friends slot.
        for (unsigned i = kFriendIcon + 1; i <= kLikeOrCameraIcon; ++i) {
            auto frame = icons_[i]->frame();
            frame.origin.x -= kIconStep;
            icons_[i]->setFrame(frame);
        }
    }
    auto last = icons_.back()->frame();
    // The gift icon is placed from the screen width, not from the toolbar's frame: on a 375 pt
    // screen x = 375 - 15 - 35 = 325.
    last.origin.x = ui::Screen::main().size().width - kRightInset - kIconSide;
    icons_.back()->setFrame(last);
}

std::shared_ptr<ui::ImageView> LiveToolBar::icon(unsigned index) const {
    return index < icons_.size() ? icons_[index] : nullptr;
}

void LiveToolBar::click(unsigned index) {
    // The liked image is set before the block runs, so it shows even if the block ends the room.
    if (toolBarType_ == kViewer && index == kLikeOrCameraIcon) icons_[index]->setImage(ui::Image::named(kLikedImage));
    // The block may end the toolbar's room; keep the toolbar for the call.
    auto keep = sharedSelf<LiveToolBar>();
    if (clickToolBlock_) clickToolBlock_(*this, index);
}

}  // namespace live

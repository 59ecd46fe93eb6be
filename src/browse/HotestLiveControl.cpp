/*
 * Draws one carousel card. didCreate builds the full-card picture, a hidden lock and two caption
 * labels once, setLiveInfo writes a room into them, and layoutSubviews stacks the captions upward
 * from the lock's bottom edge. The captions are sized from their text, so setLiveInfo asks for a
 * layout after changing it.
 */
#include "browse/HotestLiveControl.h"

#include <algorithm>
#include <cmath>

#include "foundation/Format.h"
#include "shell/AppImageLoader.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "webimage/WebImageLoader.h"

namespace browse {

namespace {

// The caption style for both labels: white text on black at kLabelBackgroundAlpha, so it reads
// over any picture.
std::shared_ptr<ui::Label> cardLabel(const char* id) {
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(HotestLiveControl::kFontSize));
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::rgb(0, 0, 0, HotestLiveControl::kLabelBackgroundAlpha));
    label->setAccessibilityIdentifier(id);
    return label;
}

}  // namespace

HotestLiveControl::HotestLiveControl(const ui::Rect& frame) : ui::View(frame) {}

void HotestLiveControl::didCreate() {
    ui::View::didCreate();
    // Cuts the aspect-fill picture to the card's bounds.
    layer()->setMasksToBounds(true);
    imgLiveAvatar_ = ui::ImageView::make();
    imgLiveAvatar_->setContentMode(ui::View::ContentMode::ScaleAspectFill);
    imgLiveAvatar_->setImage(ui::Image::named(kPlaceholderImage));
    imgLiveAvatar_->setAccessibilityIdentifier("imgLiveAvatar");
    addSubview(imgLiveAvatar_);

    imgSecrect_ = ui::ImageView::make();
    imgSecrect_->setImage(ui::Image::named(kLockImage));
    // Stays hidden until setLiveInfo gets a room marked secret.
    imgSecrect_->setHidden(true);
    imgSecrect_->setAccessibilityIdentifier("imgSecrect");
    addSubview(imgSecrect_);

    lblViewCount_ = cardLabel("lblViewCount");
    addSubview(lblViewCount_);
    lblHostName_ = cardLabel("lblHostName");
    addSubview(lblHostName_);
}

void HotestLiveControl::setLiveInfo(const live::LiveInfo& room) {
    liveInfo_ = room;
    // Set both ways on every call, so a reused card drops the lock of a previous secret room.
    imgSecrect_->setHidden(!room.secret);
    // An empty address cancels the load of the previous room's picture too, and leaves the
    // placeholder in its place.
    shell::AppImageLoader::shared()->setImage(imgLiveAvatar_, room.avatar.value_or(""),
                                              ui::Image::named(kPlaceholderImage));
    // Server texts are arguments, never the format.
    lblHostName_->setText(foundation::Format::format("%@%@", room.name.value_or(""), kHostNameSuffix));
    lblViewCount_->setText(foundation::Format::format("%zd人观看", room.viewerCount));
    setNeedsLayout();
}

void HotestLiveControl::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Size s = bounds().size;
    imgLiveAvatar_->setFrame({0, 0, s.width, s.height});
    // The lock is a square kInset from the right and bottom edges. On a 150 x 267 card it sits at
    // (122, 239, 18, 18).
    const ui::Rect lock{s.width - kInset - kLockSide, s.height - kInset - kLockSide, kLockSide, kLockSide};
    imgSecrect_->setFrame(lock);
    // Both labels keep their text's size, but never reach under the lock.
    const double maxWidth = std::max(0.0, lock.minX() - kInset);
    const ui::Size count = lblViewCount_->intrinsicContentSize();
    const double countHeight = std::ceil(count.height);
    // The count's bottom matches the lock's bottom. Its width is rounded up and then capped at
    // maxWidth.
    lblViewCount_->setFrame({kInset, lock.maxY() - countHeight, std::min(maxWidth, std::ceil(count.width)),
                             countHeight});
    const ui::Size name = lblHostName_->intrinsicContentSize();
    const double nameHeight = std::ceil(name.height);
    // The name sits kLabelGap above the count and reads the count's frame, so the count must be
    // placed first.
    lblHostName_->setFrame({kInset, lblViewCount_->frame().minY() - kLabelGap - nameHeight,
                            std::min(maxWidth, std::ceil(name.width)), nameHeight});
}

}  // namespace browse

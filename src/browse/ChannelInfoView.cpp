/*
 * Builds one tap target from a title label, an icon view and two 1-pt separator views. didCreate
 * routes touch-up-inside to onSelfClick, which hands the stored model to the selection block.
 * setModel fills the label, icon and accessibility id, and layoutSubviews places the name at the
 * bottom, a square icon above it and the lines on the right and bottom edges.
 */
#include "browse/ChannelInfoView.h"

#include <algorithm>

#include "shell/AppImageLoader.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "webimage/WebImageLoader.h"

namespace browse {

ChannelInfoView::ChannelInfoView(const ui::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(ui::Color::white());
    lblTitle_ = shell::CommonView::makeLabelFont(kTitleSize, shell::ColorHex::hexStringToColor(kTitleColor),
                                                 ui::TextAlignment::Center);
    addSubview(lblTitle_);
    imgChannel_ = ui::ImageView::make();
    addSubview(imgChannel_);
    rightLine_ = ui::View::make();
    rightLine_->setBackgroundColor(shell::ColorHex::hexStringToColor(kSeparatorColor));
    addSubview(rightLine_);
    bottomLine_ = ui::View::make();
    bottomLine_->setBackgroundColor(shell::ColorHex::hexStringToColor(kSeparatorColor));
    addSubview(bottomLine_);
    // With interaction off on every subview, a tap anywhere on the tile reaches the control's own
    // target.
    for (const auto& part : {std::static_pointer_cast<ui::View>(lblTitle_), std::static_pointer_cast<ui::View>(imgChannel_),
                             rightLine_, bottomLine_}) {
        part->setUserInteractionEnabled(false);
    }
}

void ChannelInfoView::didCreate() {
    ui::Control::didCreate();
    addTarget(sharedSelf<ChannelInfoView>(), &ChannelInfoView::onSelfClick, ui::ControlEvent::TouchUpInside);
}

void ChannelInfoView::setModel(const ChannelRequestModel& model) {
    model_ = model;
    lblTitle_->setText(model.channelName.value_or(""));
    setAccessibilityIdentifier("channel-" + model.channelId.value_or(""));
    shell::AppImageLoader::shared()->setImage(imgChannel_, model.channelIconUrl.value_or(""));
}

void ChannelInfoView::onSelfClick() {
    // Does nothing before setModel or when no block is set.
    if (onChannelSelectedBlock_ && model_) onChannelSelectedBlock_(*model_);
}

void ChannelInfoView::layoutSubviews() {
    ui::Control::layoutSubviews();
    const ui::Size s = bounds().size;
    lblTitle_->setFrame({0, s.height - kTitleHeight, s.width, kTitleHeight});
    // Square, centred, from 20 pt below the top to 5 pt above the name.
    const double side = std::max(0.0, s.height - kTitleHeight - kIconGap - kIconTop);
    imgChannel_->setFrame({(s.width - side) / 2, kIconTop, side, side});
    rightLine_->setFrame({s.width - 1, 0, 1, s.height});
    bottomLine_->setFrame({0, s.height - 1, s.width, 1});
}

}  // namespace browse

/*
 * Builds the room pager. On creation it loads the overlay, places it one screen width to the right
 * and makes the content two frames wide, then opens on that page. The role and room setters store
 * their value and pass it on to the overlay when one was loaded. Teardown tells the overlay to go
 * before releasing it.
 */
#include "live/LiveScrollView.h"

#include <utility>

#include "live/TovuLiveAnchorView.h"
#include "ui/Color.h"
#include "ui/Screen.h"

namespace live {

std::shared_ptr<LiveScrollView> LiveScrollView::make(const ui::Rect& frame) {
    return foundation::Object::create<LiveScrollView>(frame);
}

LiveScrollView::LiveScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {}

LiveScrollView::~LiveScrollView() = default;

void LiveScrollView::didCreate() {
    ui::ScrollView::didCreate();
    const ui::Size screen = ui::Screen::main().size();
    const double width = frame().size.width;
    anchorView_ = TovuLiveAnchorView::load();
    // The overlay is sized from the screen, not from the pager's frame: on a 375 pt screen it
    // spans x 375 to 750.
    if (anchorView_) anchorView_->setFrame({screen.width, 0, screen.width, screen.height});
    setContentSize({width * 2, 0});
    setPagingEnabled(true);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(ui::Color::clear());
    if (anchorView_) addSubview(anchorView_);
    // No delegate yet: this first offset reaches nobody.
    setContentOffset({width, 0}, false);
}

void LiveScrollView::setToolBarType(std::int64_t type) {
    toolBarType_ = type;
    if (anchorView_) anchorView_->setToolBarType(type);
}

void LiveScrollView::setLiveInfo(std::shared_ptr<LiveInfo> info) {
    liveInfo_ = std::move(info);
    if (anchorView_) anchorView_->setLiveInfo(liveInfo_);
}

void LiveScrollView::closeButtonAction() {
    if (anchorView_) anchorView_->closeButtonAction(nullptr);
}

void LiveScrollView::teardown() {
    // The overlay hears destructionNoti before the pointer is dropped, and both happen before the
    // base teardown runs.
    if (anchorView_) anchorView_->destructionNoti();
    anchorView_.reset();
    ui::ScrollView::teardown();
}

}  // namespace live

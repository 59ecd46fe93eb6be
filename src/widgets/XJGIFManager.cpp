/*
 * Keeps the one display link that drives every GIF view, and the weak list of views a start has
 * registered. A tick calls play() on each live registered view. The link is created on demand by
 * ensureDisplayLink and is dropped by stopWhenNothingPlays once no registered view has an open
 * decoder. reset() clears both the link and the list.
 */
#include "widgets/XJGIFManager.h"

#include "foundation/RunLoop.h"
#include "widgets/XJGIFImageView.h"

namespace widgets {

XJGIFManager& XJGIFManager::shared() {
    static XJGIFManager manager;
    return manager;
}

void XJGIFManager::play() {
    QV_ASSERT_MAIN();
    for (const auto& view : views_.snapshot()) view->play();
}

void XJGIFManager::stopDisplayLink() {
    QV_ASSERT_MAIN();
    if (!displayLink_) return;
    // The member is emptied before invalidate() runs, so displayLink() already reads null while
    // the old link is torn down.
    auto link = std::move(displayLink_);
    displayLink_.reset();
    link->invalidate();
}

void XJGIFManager::stopGIFView(const XJGIFImageView&) { stopWhenNothingPlays(); }

void XJGIFManager::stopWhenNothingPlays() {
    if (!anyRegisteredViewPlays()) stopDisplayLink();
}

bool XJGIFManager::anyRegisteredViewPlays() const {
    // Returns at the first registered view whose decoder is open. An empty list gives false, so
    // the link stops.
    for (const auto& view : views_.snapshot()) {
        if (view->isGIFPlaying()) return true;
    }
    return false;
}

void XJGIFManager::ensureDisplayLink(foundation::RunLoopMode mode) {
    QV_ASSERT_MAIN();
    if (displayLink_ && displayLink_->isValid()) return;
    // The manager lives for the whole process, so the link's closure needs no reference to it.
    displayLink_ = foundation::DisplayLink::create([](foundation::DisplayLink&) { XJGIFManager::shared().play(); });
    displayLink_->add(mode);
}

double XJGIFManager::frameDuration() const {
    return displayLink_ ? displayLink_->duration() : 1.0 / 60.0;
}

bool XJGIFManager::contains(const XJGIFImageView& view) const {
    QV_ASSERT_MAIN();
    return views_.contains(&view);
}

void XJGIFManager::registerView(const std::shared_ptr<XJGIFImageView>& view) {
    QV_ASSERT_MAIN();
    views_.add(view);
}

void XJGIFManager::reset() {
    // Unlike stopDisplayLink, this checks no thread and invalidates in place before dropping the
    // link.
    if (displayLink_) displayLink_->invalidate();
    displayLink_.reset();
    views_.clear();
}

}  // namespace widgets

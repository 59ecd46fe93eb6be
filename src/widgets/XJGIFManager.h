#pragma once

#include <memory>

#include "foundation/DisplayLink.h"
#include "foundation/RunLoopMode.h"
#include "foundation/WeakList.h"

namespace widgets {

class XJGIFImageView;

// The one screen-refresh driver of every GIF view: a display link on the main run loop whose
// tick sends play() to each registered view, and the list of views registered by a start.
//
// The list holds views weakly: a view leaves it only when it is destroyed. A tick walks a
// snapshot of the live views and holds each one while its own play() runs, so an end block
// may remove or release views (its own included) without disturbing the walk.
//
// The link stops (is invalidated and dropped) when a stopped view, or an open that found
// nothing to play, leaves no registered view playing; a start that opens a source, or finds a
// registered view playing, makes a new one. Main thread only, except shared(), which any thread may
// call.
class XJGIFManager {
public:
    static XJGIFManager& shared();

    XJGIFManager(const XJGIFManager&) = delete;
    XJGIFManager& operator=(const XJGIFManager&) = delete;

    // The link's action: play() on every registered view still alive.
    void play();
    // Invalidates and drops the link when there is one.
    void stopDisplayLink();
    // A view stopped: the link stops when no registered view still plays, so stopping one GIF
    // leaves the others running.
    void stopGIFView(const XJGIFImageView& view);
    // The same check after an open that found nothing to play. An open still under way gets
    // the link again when its view registers.
    void stopWhenNothingPlays();
    bool anyRegisteredViewPlays() const;

    // Creates the link in `mode` when there is none (an invalidated one counts as none); an
    // existing link keeps the mode it was added in.
    void ensureDisplayLink(foundation::RunLoopMode mode);
    // Null before the first start and after a stop.
    const std::shared_ptr<foundation::DisplayLink>& displayLink() const { return displayLink_; }
    // Seconds per tick of the link (one screen frame when there is none).
    double frameDuration() const;

    // Registration, on the main loop: whether the view is registered, and adding it.
    bool contains(const XJGIFImageView& view) const;
    void registerView(const std::shared_ptr<XJGIFImageView>& view);
    const foundation::WeakList<XJGIFImageView>& gifViewHashTable() const { return views_; }

    // Tests: drops the link and every registration.
    void reset();

private:
    XJGIFManager() = default;

    std::shared_ptr<foundation::DisplayLink> displayLink_;
    foundation::WeakList<XJGIFImageView> views_;
};

}  // namespace widgets

#pragma once

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Image;
}

namespace livevideo {

// The view a player shows its video in (kind Play) or a publisher its camera preview (kind
// Preview). A frame is the view's layer contents, filling its bounds; a black background shows
// until the first frame. Dumps list it as "LiveVideoView kind=play|preview".
class LiveVideoView : public ui::View {
    QV_VIEW_CLASS(LiveVideoView, ui::View)
public:
    enum class Kind { Play, Preview };

    static std::shared_ptr<LiveVideoView> make(Kind kind, const ui::Rect& frame = {});
    LiveVideoView(Kind kind, const ui::Rect& frame);

    Kind kind() const { return kind_; }
    // Shows `frame` (null clears the picture).
    void showFrame(std::shared_ptr<const ui::Image> frame);
    // The frame shown now, or null.
    std::shared_ptr<const ui::Image> currentFrame() const;
    // Frames shown since the view was made.
    long framesShown() const { return framesShown_; }

    std::string className() const override { return "LiveVideoView"; }
    void appendDebugProperties(ui::DebugProperties& out) const override;

private:
    Kind kind_;
    long framesShown_ = 0;
};

}  // namespace livevideo

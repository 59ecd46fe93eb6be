#include "live/LiveVideoView.h"

#include "ui/Image.h"

namespace livevideo {

std::shared_ptr<LiveVideoView> LiveVideoView::make(Kind kind, const ui::Rect& frame) {
    return foundation::Object::create<LiveVideoView>(kind, frame);
}

LiveVideoView::LiveVideoView(Kind kind, const ui::Rect& frame) : ui::View(frame), kind_(kind) {
    setBackgroundColor(ui::Color::black());
    // Video takes no touches: they belong to the views above it and beside it.
    setUserInteractionEnabled(false);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

void LiveVideoView::showFrame(std::shared_ptr<const ui::Image> frame) {
    if (frame) ++framesShown_;
    layer()->setContentsImage(std::move(frame));
}

std::shared_ptr<const ui::Image> LiveVideoView::currentFrame() const {
    return layer()->contentsImage();
}

void LiveVideoView::appendDebugProperties(ui::DebugProperties& out) const {
    out.emplace_back("kind", kind_ == Kind::Play ? "play" : "preview");
    ui::View::appendDebugProperties(out);
}

}  // namespace livevideo

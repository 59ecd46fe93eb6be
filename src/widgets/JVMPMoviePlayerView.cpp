/*
 * Wraps a movie player controller in a view. The constructor adds a sublayer sized to the bounds
 * with no implicit animation, and layout keeps that layer at the bounds. play and pause forward to
 * the controller and record the state that the debug properties report.
 */
#include "widgets/JVMPMoviePlayerView.h"

namespace widgets {

JVMPMoviePlayerView::JVMPMoviePlayerView(const ui::Rect& frame)
    : ui::View(frame),
      player_(std::make_shared<ui::MoviePlayerController>()),
      playerLayer_(ui::Layer::make()) {
    playerLayer_->setName("playerLayer");
    // It follows the bounds at once, never by an animation of its own.
    playerLayer_->setImplicitAnimationsEnabled(false);
    playerLayer_->setFrame(bounds());
    layer()->addSublayer(playerLayer_);
}

void JVMPMoviePlayerView::play() {
    player_->play();
    playing_ = true;
}

void JVMPMoviePlayerView::pause() {
    player_->pause();
    playing_ = false;
}

void JVMPMoviePlayerView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Resized on every layout pass, so the layer keeps up with bounds changes made after
    // construction.
    playerLayer_->setFrame(bounds());
}

void JVMPMoviePlayerView::appendDebugProperties(ui::DebugProperties& out) const {
    ui::View::appendDebugProperties(out);
    out.emplace_back("playing", playing_ ? "1" : "0");
}

}  // namespace widgets

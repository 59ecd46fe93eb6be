#pragma once

#include <memory>
#include <string>

#include "ui/Layer.h"
#include "ui/MoviePlayerController.h"
#include "ui/View.h"

namespace widgets {

// A page of the cover flow: a view over a movie player, with a player layer kept at the view's
// bounds. play and pause go to the player and set isPlaying. The player starts without a
// movie; setMovieURL gives it one. Main thread only.
class JVMPMoviePlayerView : public ui::View {
    QV_VIEW_CLASS(JVMPMoviePlayerView, ui::View)
public:
    static std::shared_ptr<JVMPMoviePlayerView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<JVMPMoviePlayerView>(frame);
    }
    explicit JVMPMoviePlayerView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::MoviePlayerController>& player() const { return player_; }
    const std::shared_ptr<ui::Layer>& playerLayer() const { return playerLayer_; }
    void setMovieURL(const std::string& url) { player_->setContentUrl(url); }

    void play();
    void pause();
    bool isPlaying() const { return playing_; }

    void layoutSubviews() override;
    void appendDebugProperties(ui::DebugProperties& out) const override;

private:
    std::shared_ptr<ui::MoviePlayerController> player_;
    std::shared_ptr<ui::Layer> playerLayer_;
    bool playing_ = false;
};

}  // namespace widgets

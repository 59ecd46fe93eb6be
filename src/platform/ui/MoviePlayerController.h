#pragma once

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

// Movie player stub: keeps a content URL and a playback state and offers a
// view to place on screen. Nothing is decoded or shown.
class MoviePlayerController {
public:
    enum class PlaybackState { Stopped, Playing, Paused };

    explicit MoviePlayerController(std::string contentUrl = {});

    const std::string& contentUrl() const { return contentUrl_; }
    void setContentUrl(std::string url);
    const std::shared_ptr<View>& view() const { return view_; }

    // play() from any state plays; pause() only pauses a playing movie;
    // stop() (and a new URL) goes back to Stopped.
    void play() { state_ = PlaybackState::Playing; }
    void pause();
    void stop() { state_ = PlaybackState::Stopped; }
    PlaybackState playbackState() const { return state_; }
    bool isPlaying() const { return state_ == PlaybackState::Playing; }

private:
    std::string contentUrl_;
    std::shared_ptr<View> view_;
    PlaybackState state_ = PlaybackState::Stopped;
};

}  // namespace ui

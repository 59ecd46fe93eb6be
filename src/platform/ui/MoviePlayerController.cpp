/*
 * Keeps a movie's URL, its playback state and an empty view. A new URL resets the state to
 * Stopped, and pause() leaves Stopped or Paused unchanged.
 */
#include "ui/MoviePlayerController.h"

#include <utility>

namespace ui {

MoviePlayerController::MoviePlayerController(std::string contentUrl)
    : contentUrl_(std::move(contentUrl)), view_(View::make()) {}

void MoviePlayerController::setContentUrl(std::string url) {
    contentUrl_ = std::move(url);
    state_ = PlaybackState::Stopped;
}

void MoviePlayerController::pause() {
    if (state_ == PlaybackState::Playing) state_ = PlaybackState::Paused;
}

}  // namespace ui

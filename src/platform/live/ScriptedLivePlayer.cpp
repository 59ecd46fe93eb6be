/*
 * A scripted player that records each call into calls_ and then defers to LivePlayer, so the base
 * keeps its own rules. The base calls beginPlayback and endPlayback, which hand the link to
 * session_ or end it. Tests then raise events through emit and emitNetStatus, which go to the
 * session the base began.
 */
#include "live/ScriptedLivePlayer.h"

namespace livevideo {

std::shared_ptr<ScriptedLivePlayer> ScriptedLivePlayer::make(LivePlayConfig config) {
    return foundation::Object::create<ScriptedLivePlayer>(config);
}

ScriptedLivePlayer::ScriptedLivePlayer(LivePlayConfig config) : LivePlayer(config) {}

void ScriptedLivePlayer::setupVideoWidget(const ui::Rect& frame, const std::shared_ptr<ui::View>& view, size_t index) {
    calls_.add("setupVideoWidget");
    LivePlayer::setupVideoWidget(frame, view, index);
}

void ScriptedLivePlayer::removeVideoWidget() {
    calls_.add("removeVideoWidget");
    LivePlayer::removeVideoWidget();
}

int ScriptedLivePlayer::startPlay(const std::string& url, LivePlayType type) {
    // Recorded only after the base accepts the start, so a refused start leaves no "startPlay"
    // entry and the record matches what actually runs.
    const int result = LivePlayer::startPlay(url, type);
    if (result == StartResult::Started) calls_.add("startPlay", url + " " + std::to_string(static_cast<int>(type)));
    return result;
}

int ScriptedLivePlayer::stopPlay() {
    calls_.add("stopPlay");
    return LivePlayer::stopPlay();
}

void ScriptedLivePlayer::pause() {
    calls_.add("pause");
    LivePlayer::pause();
}

void ScriptedLivePlayer::resume() {
    calls_.add("resume");
    LivePlayer::resume();
}

bool ScriptedLivePlayer::emit(int code, LiveParams params) {
    return session_.emit(code, std::move(params));
}

bool ScriptedLivePlayer::emitNetStatus(LiveParams params) {
    return session_.emitStatus(std::move(params));
}

// The URL and type are ignored; the session needs only the link to deliver events.
void ScriptedLivePlayer::beginPlayback(const Link& link, const std::string&, LivePlayType) {
    session_.begin(link);
}

void ScriptedLivePlayer::endPlayback() {
    session_.end();
}

}  // namespace livevideo

/*
 * A scripted publisher built like the scripted player: each call is recorded and then passed to
 * LivePusher. beginPush and endPush tie session_ to the running push, and emit and emitNetStatus
 * send through that session. Preview and camera hooks do nothing here.
 */
#include "live/ScriptedLivePusher.h"

namespace livevideo {

std::shared_ptr<ScriptedLivePusher> ScriptedLivePusher::make(std::shared_ptr<LivePushConfig> config) {
    return foundation::Object::create<ScriptedLivePusher>(std::move(config));
}

ScriptedLivePusher::ScriptedLivePusher(std::shared_ptr<LivePushConfig> config) : LivePusher(std::move(config)) {}

void ScriptedLivePusher::startPreview(const std::shared_ptr<ui::View>& view) {
    calls_.add("startPreview");
    LivePusher::startPreview(view);
}

void ScriptedLivePusher::stopPreview() {
    calls_.add("stopPreview");
    LivePusher::stopPreview();
}

int ScriptedLivePusher::startPush(const std::string& url) {
    // A start refused by the base is not recorded, so calls() lists only pushes that began.
    const int result = LivePusher::startPush(url);
    if (result == StartResult::Started) calls_.add("startPush", url);
    return result;
}

int ScriptedLivePusher::stopPush() {
    calls_.add("stopPush");
    return LivePusher::stopPush();
}

void ScriptedLivePusher::switchCamera() {
    calls_.add("switchCamera");
    LivePusher::switchCamera();
}

bool ScriptedLivePusher::emit(int code, LiveParams params) {
    return session_.emit(code, std::move(params));
}

bool ScriptedLivePusher::emitNetStatus(LiveParams params) {
    return session_.emitStatus(std::move(params));
}

// Only the link matters to the session; the URL is already recorded by startPush.
void ScriptedLivePusher::beginPush(const Link& link, const std::string&) {
    session_.begin(link);
}

void ScriptedLivePusher::endPush() {
    session_.end();
}

}  // namespace livevideo

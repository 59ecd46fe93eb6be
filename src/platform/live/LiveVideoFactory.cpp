#include "live/LiveVideoFactory.h"

#include "foundation/Log.h"
#include "live/LiveMediaModule.h"
#include "live/LivePusher.h"
#include "live/ScriptedLivePlayer.h"
#include "live/ScriptedLivePusher.h"

namespace livevideo {

namespace {

struct FactoryState {
    LiveVideoFactory::PlayerMaker playerMaker;
    LiveVideoFactory::PusherMaker pusherMaker;
    std::vector<std::weak_ptr<ScriptedLivePlayer>> players;
    std::vector<std::weak_ptr<ScriptedLivePusher>> pushers;
};

FactoryState& state() {
    static FactoryState instance;
    return instance;
}

template <class T>
std::vector<std::shared_ptr<T>> alive(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> result;
    for (const auto& weak : list) {
        if (auto strong = weak.lock()) result.push_back(std::move(strong));
    }
    return result;
}

}  // namespace

std::shared_ptr<LivePlayer> LiveVideoFactory::makePlayer(const LivePlayConfig& config) {
    if (state().playerMaker) return state().playerMaker(config);
    return LiveMediaModule::shared().makePlayer(config);
}

std::shared_ptr<LivePusher> LiveVideoFactory::makePusher(std::shared_ptr<LivePushConfig> config) {
    if (!config) config = std::make_shared<LivePushConfig>();
    if (state().pusherMaker) return state().pusherMaker(std::move(config));
    return LiveMediaModule::shared().makePusher(std::move(config));
}

void LiveVideoFactory::logVersion() {
    const std::vector<int> version = LivePusher::version();
    QV_LOGF("live video %d.%d.%d; media module %@ (opened on first use)", version.at(0), version.at(1), version.at(2),
            LiveMediaModule::defaultPath());
}

void LiveVideoFactory::setPlayerMaker(PlayerMaker maker) {
    state().playerMaker = std::move(maker);
}

void LiveVideoFactory::setPusherMaker(PusherMaker maker) {
    state().pusherMaker = std::move(maker);
}

void LiveVideoFactory::useScriptedDoubles() {
    setPlayerMaker([](const LivePlayConfig& config) {
        auto player = ScriptedLivePlayer::make(config);
        state().players.push_back(player);
        return player;
    });
    setPusherMaker([](std::shared_ptr<LivePushConfig> config) {
        auto pusher = ScriptedLivePusher::make(std::move(config));
        state().pushers.push_back(pusher);
        return pusher;
    });
}

void LiveVideoFactory::reset() {
    state() = FactoryState{};
}

std::vector<std::shared_ptr<ScriptedLivePlayer>> LiveVideoFactory::scriptedPlayers() {
    return alive(state().players);
}

std::vector<std::shared_ptr<ScriptedLivePusher>> LiveVideoFactory::scriptedPushers() {
    return alive(state().pushers);
}

std::shared_ptr<ScriptedLivePlayer> LiveVideoFactory::lastScriptedPlayer() {
    auto list = scriptedPlayers();
    return list.empty() ? nullptr : list.back();
}

std::shared_ptr<ScriptedLivePusher> LiveVideoFactory::lastScriptedPusher() {
    auto list = scriptedPushers();
    return list.empty() ? nullptr : list.back();
}

}  // namespace livevideo

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "live/LivePlayConfig.h"
#include "live/LivePushConfig.h"

namespace livevideo {

class LivePlayer;
class LivePusher;
class ScriptedLivePlayer;
class ScriptedLivePusher;

// Where players and publishers come from. The app gets the real ones, from the media module
// that the first of them opens (see LiveMediaModule; unavailable ones when it cannot be opened);
// screen tests switch to the scripted doubles and reach the ones the screens made:
//
//   LiveVideoFactory::useScriptedDoubles();              // in SetUp
//   ... the screen makes and starts its player ...
//   auto player = LiveVideoFactory::lastScriptedPlayer();
//   player->emit(PlayEvent::Playing);
//   LiveVideoFactory::reset();                           // in TearDown
//
// Main loop only.
class LiveVideoFactory {
public:
    using PlayerMaker = std::function<std::shared_ptr<LivePlayer>(const LivePlayConfig&)>;
    using PusherMaker = std::function<std::shared_ptr<LivePusher>(std::shared_ptr<LivePushConfig>)>;

    static std::shared_ptr<LivePlayer> makePlayer(const LivePlayConfig& config = {});
    // A null configuration gets a default one.
    static std::shared_ptr<LivePusher> makePusher(std::shared_ptr<LivePushConfig> config);

    // Writes the layer's version to the debug log, as the app does at start. Opens nothing.
    static void logVersion();

    // Replaces how players or publishers are made (an empty maker restores the real one).
    static void setPlayerMaker(PlayerMaker maker);
    static void setPusherMaker(PusherMaker maker);
    // Makes scripted doubles from now on and keeps (weakly) every one made.
    static void useScriptedDoubles();
    // The real ones again; the list of made doubles is emptied.
    static void reset();

    // The doubles made since useScriptedDoubles that are still alive, oldest first.
    static std::vector<std::shared_ptr<ScriptedLivePlayer>> scriptedPlayers();
    static std::vector<std::shared_ptr<ScriptedLivePusher>> scriptedPushers();
    // The newest of them, or null.
    static std::shared_ptr<ScriptedLivePlayer> lastScriptedPlayer();
    static std::shared_ptr<ScriptedLivePusher> lastScriptedPusher();
};

}  // namespace livevideo

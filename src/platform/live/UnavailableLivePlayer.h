#pragma once

#include <memory>
#include <string>

#include "live/LivePlayer.h"

namespace livevideo {

// The player made when the media module cannot be opened (see LiveMediaModule): it takes a
// video view like any player, but startPlay answers StartResult::MediaUnavailable with a debug
// line, starts no thread and raises nothing, so a screen shows its empty video view instead of
// the process ending.
class UnavailableLivePlayer : public LivePlayer {
public:
    static std::shared_ptr<UnavailableLivePlayer> make(LivePlayConfig config, std::string reason);
    UnavailableLivePlayer(LivePlayConfig config, std::string reason);

    int startPlay(const std::string& url, LivePlayType type) override;
    // Why the module could not be opened.
    const std::string& reason() const { return reason_; }

protected:
    void beginPlayback(const Link&, const std::string&, LivePlayType) override {}
    void endPlayback() override {}

private:
    std::string reason_;
};

}  // namespace livevideo

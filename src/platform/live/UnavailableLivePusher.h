#pragma once

#include <memory>
#include <string>

#include "live/LivePusher.h"

namespace livevideo {

// The publisher made when the media module cannot be opened (see LiveMediaModule): its preview
// view goes where a preview would, but shows nothing; startPush answers
// StartResult::MediaUnavailable with a debug line, starts no thread and raises nothing.
class UnavailableLivePusher : public LivePusher {
public:
    static std::shared_ptr<UnavailableLivePusher> make(std::shared_ptr<LivePushConfig> config, std::string reason);
    UnavailableLivePusher(std::shared_ptr<LivePushConfig> config, std::string reason);

    int startPush(const std::string& url) override;
    // Why the module could not be opened.
    const std::string& reason() const { return reason_; }

protected:
    void beginPreview(const Link&) override {}
    void endPreview() override {}
    void beginPush(const Link&, const std::string&) override {}
    void endPush() override {}
    void cameraSwitched(bool) override {}

private:
    std::string reason_;
};

}  // namespace livevideo

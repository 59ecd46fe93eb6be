/*
 * A publisher for when the media module cannot be opened. Its preview and camera hooks are empty,
 * so the base's bookkeeping runs but nothing is shown or sent. startPush always refuses with
 * MediaUnavailable after a log line.
 */
#include "live/UnavailableLivePusher.h"

#include "foundation/Log.h"
#include "live/LiveUrl.h"

namespace livevideo {

std::shared_ptr<UnavailableLivePusher> UnavailableLivePusher::make(std::shared_ptr<LivePushConfig> config,
                                                                   std::string reason) {
    return foundation::Object::create<UnavailableLivePusher>(std::move(config), std::move(reason));
}

UnavailableLivePusher::UnavailableLivePusher(std::shared_ptr<LivePushConfig> config, std::string reason)
    : LivePusher(std::move(config)), reason_(std::move(reason)) {}

int UnavailableLivePusher::startPush(const std::string& url) {
    // The URL is logged in its shown form together with the reason the module failed.
    QV_LOGF("startPush %@: live video is unavailable (%@)", LiveUrl::shown(url), reason_);
    // The base's startPush is never reached, so beginPush is never called and no push state is
    // entered.
    return StartResult::MediaUnavailable;
}

}  // namespace livevideo

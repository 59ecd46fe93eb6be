#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "live/LivePusher.h"
#include "live/SyntheticCamera.h"

namespace livevideo {

class PreviewSession;
class PushSession;

// The real publisher. There is no camera on this platform: the picture is the synthetic one
// (SyntheticPicture), with silence for sound. The preview draws it on a worker thread for the
// preview view; a push encodes it (H.264 and AAC, see StreamEncoder) and sends it as FLV over
// RTMP on another (PushSession). Stopping returns at once.
class FfmpegLivePusher : public LivePusher {
public:
    static std::shared_ptr<FfmpegLivePusher> make(std::shared_ptr<LivePushConfig> config = nullptr);
    explicit FfmpegLivePusher(std::shared_ptr<LivePushConfig> config);

protected:
    void beginPreview(const Link& link) override;
    void endPreview() override;
    void beginPush(const Link& link, const std::string& url) override;
    void endPush() override;
    void cameraSwitched(bool front) override;

private:
    SyntheticCamera::Options cameraOptions(const std::string& label) const;

    std::shared_ptr<std::atomic<bool>> front_ = std::make_shared<std::atomic<bool>>(true);
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
    std::shared_ptr<PreviewSession> preview_;
    std::shared_ptr<PushSession> push_;
};

}  // namespace livevideo

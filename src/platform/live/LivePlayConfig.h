#pragma once

namespace livevideo {

enum class LivePlayType {
    Rtmp = 0,      // rtmp:// live stream
    HttpLive = 1,  // http:// or https:// stream (FLV, HLS, MP4...)
    File = 2,      // file: address of a local media file
};

// How a player behaves; taken at each start, so changes reach the next startPlay.
struct LivePlayConfig {
    // On: frames of a live stream are shown as soon as they are decoded, so the player catches
    // up with the live edge after a stall. Off: they keep their timestamp spacing, as files do.
    bool enableAutoAdjustCacheTime = true;
    // Attempts after a failed or dropped connection before ConnectFailed.
    int connectRetryCount = 3;
    // Back-off before the first retry (seconds); it doubles for each later one, up to
    // maxRetryInterval.
    double connectRetryInterval = 1.0;
    double maxRetryInterval = 5.0;
    // Seconds without video before Buffering.
    double stallTimeout = 1.0;
    // An attempt that has not opened the stream within this many seconds has failed.
    double connectTimeout = 10.0;
    // A connection that delivers no data for this many seconds has dropped.
    double readTimeout = 6.0;
    // 0 logs every event and status, 1 events, 2 retries and failures, 3 failures, 4 nothing.
    int logLevel = 2;
    // Kept; decoding runs in software on this platform.
    bool enableHWAcceleration = false;
    // File addresses play at their own pace; off, as fast as they decode (benchmarks, tests).
    bool realtimeFiles = true;
};

}  // namespace livevideo

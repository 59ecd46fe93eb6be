#pragma once

#include <string>

namespace livevideo {

// One-time set-up of the media library for this layer, and its error texts. The library's own
// log lines are routed into the app's log (warnings and errors only), with the query part of
// any address cut off (LiveUrl::scrubAddresses), since push addresses carry signed keys.
class FfmpegSupport {
public:
    // Safe to call from any thread, any number of times.
    static void ensureInitialised();
    // The library's text for an error code.
    static std::string errorText(int code);
};

}  // namespace livevideo

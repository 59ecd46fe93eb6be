/*
 * Sets up the media library once per process and turns its error codes and its log lines into the
 * app's text. The log callback is installed inside that same one-time set-up, together with
 * network initialisation.
 */
#include "live/ffmpeg/FfmpegSupport.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include "foundation/Log.h"
#include "live/LiveUrl.h"

namespace livevideo {

namespace {

void logCallback(void* avcl, int level, const char* format, va_list args) {
    // Higher levels are more verbose, so only warnings and more severe lines pass.
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    // A prefix of 1 lets the formatter add the context prefix. Each line is capped at 1024 bytes,
    // and longer text is cut.
    int prefix = 1;
    av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
    std::string text = LiveUrl::scrubAddresses(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // A line that held only line breaks is dropped rather than logged empty.
    if (text.empty()) return;
    foundation::Log::write(__FILE__, __LINE__, "media: " + text,
                           level <= AV_LOG_ERROR ? foundation::Log::Level::Error : foundation::Log::Level::Warning);
}

}  // namespace

void FfmpegSupport::ensureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        avformat_network_init();
        av_log_set_callback(logCallback);
    });
}

std::string FfmpegSupport::errorText(int code) {
    // The buffer is zero-filled, so the returned text ends properly even if nothing is written
    // into it.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace livevideo

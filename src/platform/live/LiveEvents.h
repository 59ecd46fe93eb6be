#pragma once

#include <map>
#include <string>

namespace livevideo {

// What a player or publisher tells its listener: an event code with a parameter dictionary,
// and now and then a network status dictionary. Values are texts.
using LiveParams = std::map<std::string, std::string>;

// Event codes. Positive codes are news, negative ones failures that end the session.
namespace PlayEvent {
// Buffering: no video for a while (also while a connection is being retried).
inline constexpr int Buffering = 2007;
// Playing: the first frame is shown, and again after each buffering spell.
inline constexpr int Playing = 2004;
// The connection failed and the configured retries are used up; playback has ended.
inline constexpr int ConnectFailed = -2301;
// The address was opened and the stream is being read.
inline constexpr int Connected = 2401;
// The first key frame arrived (decoding can start).
inline constexpr int FirstKeyFrame = 2402;
// A file came to its end; playback has ended.
inline constexpr int StreamEnded = 2403;
// A connection attempt failed or dropped and another follows after the back-off.
inline constexpr int Reconnecting = 2404;
}  // namespace PlayEvent

namespace PushEvent {
// The connection is open and the stream is being pushed.
inline constexpr int PushStarted = 1002;
// The connection was closed while pushing; the push has ended.
inline constexpr int ConnectionClosed = 3004;
// The push could not start (connection refused, stream refused, no encoder); it has ended.
inline constexpr int PushFailed = -1501;
}  // namespace PushEvent

// Results of startPlay / startPush.
namespace StartResult {
inline constexpr int Started = 0;
// Empty, malformed, or a scheme the object does not take.
inline constexpr int UnusableAddress = -1;
// The play type does not fit the address (an http address played as RTMP...).
inline constexpr int TypeMismatch = -2;
// The media module could not be opened (see LiveMediaModule); nothing started.
inline constexpr int MediaUnavailable = -3;
}  // namespace StartResult

// Parameter keys.
namespace LiveParam {
inline constexpr const char* Message = "message";      // readable description
inline constexpr const char* Url = "url";              // the address as LiveUrl::shown gives it
inline constexpr const char* Width = "width";          // video size in pixels
inline constexpr const char* Height = "height";
inline constexpr const char* Attempt = "attempt";      // reconnecting: retry number, from 1
inline constexpr const char* Retries = "retries";      // reconnecting: the configured count
inline constexpr const char* Delay = "delay";          // reconnecting: seconds until the retry
inline constexpr const char* Fps = "fps";              // status: frames in the last second
inline constexpr const char* Kbps = "kbps";            // status: bits received or sent, kbit/s
inline constexpr const char* Codec = "codec";          // status: the video codec's name
inline constexpr const char* Camera = "camera";        // publisher: "front" or "back"
inline constexpr const char* Dropped = "dropped";      // player status: frames never shown
}  // namespace LiveParam

// The parameters as one log text: "{key = value, ...}".
inline std::string describe(const LiveParams& params) {
    std::string out = "{";
    for (const auto& [key, value] : params) out += (out.size() > 1 ? ", " : "") + key + " = " + value;
    return out + "}";
}

}  // namespace livevideo

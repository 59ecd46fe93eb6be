#pragma once

#include <string>
#include <string_view>

namespace livevideo {

// The addresses the live-video layer accepts, and their log form.
//
// Accepted: "rtmp://host...", "http://host...", "https://host..." (a host is required) and
// local files as "file:/path" or "file:///path" ("file://localhost/path" too). Schemes compare
// without case. Refused: anything else (other schemes, bare paths, other file hosts), empty
// text, spaces and control characters, and texts over 4096 bytes. A refused address never
// reaches the media library.
class LiveUrl {
public:
    enum class Scheme { None, Rtmp, Http, Https, File };

    // The scheme of a usable address; None when the address is refused.
    static Scheme parse(std::string_view url);
    // The address as handed to the media library: file addresses become "file:" + path, the
    // others are unchanged. Only meaningful for usable addresses.
    static std::string mediaAddress(std::string_view url);
    // The address without its query or fragment: push addresses often carry a signed key, so
    // this is the only form that is written to the log or put in event parameters.
    static std::string withoutQuery(std::string_view url);
    // `text` (a log line of the media library, say) with the query part of every address in
    // it removed.
    static std::string scrubAddresses(const std::string& text);
    // The media library's protocol list for a scheme (what it may open, nested opens
    // included), e.g. "rtmp,tcp".
    static const char* protocolWhitelist(Scheme scheme);
};

}  // namespace livevideo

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
    // The address as handed to the media library: the scheme in lower case (the library knows
    // its protocols by lower-case names only), file addresses as "file:" + path, the rest
    // unchanged. Only meaningful for usable addresses.
    static std::string mediaAddress(std::string_view url);
    // The only form of an address that is written to the log or put in event parameters:
    // "scheme://host[:port]/path", the scheme in lower case, without the login
    // ("user:password@"), the query (push keys) or the fragment. Any text is accepted; one
    // without "scheme:" just loses its query and fragment.
    static std::string shown(std::string_view url);
    // The address without its query or fragment, login kept: for building addresses (a base
    // that stream names are appended to), never for showing.
    static std::string withoutQuery(std::string_view url);
    // `text` (a log line of the media library, say) with the login and the query part of every
    // address in it removed.
    static std::string scrubAddresses(const std::string& text);
    // The media library's protocol list for a scheme (what it may open, nested opens
    // included), e.g. "rtmp,tcp".
    static const char* protocolWhitelist(Scheme scheme);
};

}  // namespace livevideo

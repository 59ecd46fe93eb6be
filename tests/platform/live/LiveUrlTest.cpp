/*
 * Pins the address rules. It covers which schemes and forms parse as usable, and how addresses are
 * rewritten for the media library. It also covers how logins, queries and fragments are removed
 * from the addresses shown in logs, including addresses found inside the library's own log lines.
 */
#include <gtest/gtest.h>

#include "live/LiveUrl.h"

using livevideo::LiveUrl;

TEST(LiveUrlTest, AcceptsOnlyRtmpHttpAndLocalFileAddresses) {
    using S = LiveUrl::Scheme;
    struct Case {
        const char* url;
        S scheme;
    };
    // Accepted forms keep their scheme even when written in upper case. A file address may have no
    // authority, an empty one or localhost, and nothing else.
    const Case cases[] = {
        {"rtmp://127.0.0.1:1935/live/room1", S::Rtmp},
        {"RTMP://example.com/live/a?key=1", S::Rtmp},
        {"http://127.0.0.1:8080/live/a.flv", S::Http},
        {"https://cdn.example.com/a.m3u8", S::Https},
        {"file:///tmp/clip.flv", S::File},
        {"file:/tmp/clip.flv", S::File},
        {"file://localhost/tmp/clip.flv", S::File},
        // Refused: no host, other schemes, bare or relative paths, other file hosts, blanks.
        {"", S::None},
        {"rtmp://", S::None},
        {"rtmp:///live/a", S::None},
        {"http://:80/a", S::None},
        {"rtmps://example.com/live/a", S::None},
        {"ftp://example.com/a.flv", S::None},
        {"udp://127.0.0.1:1234", S::None},
        {"concat:a.flv|b.flv", S::None},
        {"/tmp/clip.flv", S::None},
        {"clip.flv", S::None},
        {"file:clip.flv", S::None},
        {"file://server/share/clip.flv", S::None},
        {"rtmp://host/live/a b", S::None},
        {"rtmp://host/live/a\nb", S::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LiveUrl::parse(c.url), c.scheme) << c.url;
    }
    // A host followed by a 5000-character path is over the accepted length, so it parses as None.
    EXPECT_EQ(LiveUrl::parse("rtmp://h/" + std::string(5000, 'a')), S::None) << "over-long";
}

struct Rewrite {
    const char* from;
    const char* to;
};

TEST(LiveUrlTest, TheLibraryGetsLowerCaseSchemesAndFilesAsPlainPaths) {
    // All three file spellings collapse to file: followed by an absolute path. Elsewhere only the
    // scheme is lower-cased; host and path keep their case.
    const Rewrite cases[] = {
        {"file:///tmp/a.flv", "file:/tmp/a.flv"},
        {"file://localhost/tmp/a.flv", "file:/tmp/a.flv"},
        {"FILE:///tmp/a.flv", "file:/tmp/a.flv"},
        {"rtmp://h/live/a?k=1", "rtmp://h/live/a?k=1"},
        // The library knows its protocols by lower-case names only; the rest stays as written.
        {"RTMP://h/live/a", "rtmp://h/live/a"},
        {"Https://H/Live/A.m3u8", "https://H/Live/A.m3u8"},
    };
    for (const auto& c : cases) EXPECT_EQ(LiveUrl::mediaAddress(c.from), c.to) << c.from;
}

TEST(LiveUrlTest, AddressesAreShownWithoutLoginQueryOrFragment) {
    // shown() lower-cases the scheme, removes a login found before the host, and drops everything
    // from the first ? or #. The login is taken out first, so a ? or # inside a password does not
    // cut the address short.
    const Rewrite cases[] = {
        {"rtmp://h/live/a?txSecret=abc&txTime=5", "rtmp://h/live/a"},
        {"http://h/a.flv#frag", "http://h/a.flv"},
        {"rtmp://h/live/a", "rtmp://h/live/a"},
        {"rtmp://user:pass@h:1935/live/a?k=1", "rtmp://h:1935/live/a"},
        {"RTMP://user@h/live/a", "rtmp://h/live/a"},
        {"rtmp://user:p@ss@h/live/a", "rtmp://h/live/a"},  // the login ends at the last '@'
        {"rtmp://user:p?ss#x@h/live/a", "rtmp://h/live/a"},
        {"http://user:pass@h", "http://h"},
        {"rtmp://h/live/a@b", "rtmp://h/live/a@b"},  // not a login: past the host
        {"file:///tmp/a.flv", "file:///tmp/a.flv"},
        {"file:/tmp/a.flv?x=1", "file:/tmp/a.flv"},
        // Refused addresses are logged the same way.
        {"ftp://user:pass@h/a?k=1", "ftp://h/a"},
        {"/tmp/clip.flv?k=1", "/tmp/clip.flv"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LiveUrl::shown(c.from), c.to) << c.from;
    // Building addresses keeps the login: only the query goes.
    EXPECT_EQ(LiveUrl::withoutQuery("rtmp://user:pass@h/live?k=1"), "rtmp://user:pass@h/live");
}

TEST(LiveUrlTest, MediaLibraryLogLinesLoseTheLoginAndQueryOfEveryAddress) {
    // Each address inside free text is cleaned on its own, so both addresses in the first line
    // lose their queries. Text without a scheme-prefixed address stays as written, even when it
    // contains ? and @.
    const Rewrite cases[] = {
        {"Connection to rtmp://h:1935/live/a?sign=abc&t=1 failed; tcUrl=rtmp://h/live?k=2 end",
         "Connection to rtmp://h:1935/live/a failed; tcUrl=rtmp://h/live end"},
        {"Opening 'http://h/a.flv?token=x' for reading", "Opening 'http://h/a.flv' for reading"},
        {"Connection to rtmp://user:pa55@h:1935/live/a?k=1 failed", "Connection to rtmp://h:1935/live/a failed"},
        {"Opening 'http://user:p@ss@h/a.flv' for reading", "Opening 'http://h/a.flv' for reading"},
        {"no address here? mail me@example.com", "no address here? mail me@example.com"},
    };
    for (const auto& c : cases) EXPECT_EQ(LiveUrl::scrubAddresses(c.from), c.to) << c.from;
}

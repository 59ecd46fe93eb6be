#include <gtest/gtest.h>

#include "live/LiveUrl.h"

using livevideo::LiveUrl;

TEST(LiveUrlTest, AcceptsOnlyRtmpHttpAndLocalFileAddresses) {
    using S = LiveUrl::Scheme;
    struct Case {
        const char* url;
        S scheme;
    };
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
    EXPECT_EQ(LiveUrl::parse("rtmp://h/" + std::string(5000, 'a')), S::None) << "over-long";
}

TEST(LiveUrlTest, FileAddressesReachTheLibraryAsPlainPathsAndLogsLoseTheQuery) {
    EXPECT_EQ(LiveUrl::mediaAddress("file:///tmp/a.flv"), "file:/tmp/a.flv");
    EXPECT_EQ(LiveUrl::mediaAddress("file://localhost/tmp/a.flv"), "file:/tmp/a.flv");
    EXPECT_EQ(LiveUrl::mediaAddress("rtmp://h/live/a?k=1"), "rtmp://h/live/a?k=1");

    EXPECT_EQ(LiveUrl::withoutQuery("rtmp://h/live/a?txSecret=abc&txTime=5"), "rtmp://h/live/a");
    EXPECT_EQ(LiveUrl::withoutQuery("http://h/a.flv#frag"), "http://h/a.flv");
    EXPECT_EQ(LiveUrl::withoutQuery("rtmp://h/live/a"), "rtmp://h/live/a");
}

TEST(LiveUrlTest, MediaLibraryLogLinesLoseTheQueryOfEveryAddress) {
    EXPECT_EQ(LiveUrl::scrubAddresses(
                  "Connection to rtmp://h:1935/live/a?sign=abc&t=1 failed; tcUrl=rtmp://h/live?k=2 end"),
              "Connection to rtmp://h:1935/live/a failed; tcUrl=rtmp://h/live end");
    EXPECT_EQ(LiveUrl::scrubAddresses("Opening 'http://h/a.flv?token=x' for reading"),
              "Opening 'http://h/a.flv' for reading");
    EXPECT_EQ(LiveUrl::scrubAddresses("no address here?"), "no address here?");
}

#include <gtest/gtest.h>

#include <signal.h>

#include "live/MediaServer.h"

using livevideo::MediaServer;

namespace {

// The setup script installs the server: a test that cannot start it fails, it never skips.
TEST(MediaServerTest, StartsOnLoopbackAndStopsWithoutATrace) {
    MediaServer server;
    ASSERT_TRUE(server.start()) << server.error();
    const int port = server.port();
    const pid_t pid = server.pid();
    EXPECT_GT(port, 0);
    EXPECT_EQ(server.baseUrl(), "rtmp://127.0.0.1:" + std::to_string(port) + "/live");
    EXPECT_EQ(server.streamUrl("room1"), server.baseUrl() + "/room1");
    EXPECT_TRUE(MediaServer::takesConnections(port));
    EXPECT_TRUE(server.start()) << "starting a running server does nothing";
    EXPECT_EQ(server.pid(), pid);

    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_NE(kill(pid, 0), 0) << "the process is gone (and reaped)";
    EXPECT_FALSE(MediaServer::takesConnections(port));
}

TEST(MediaServerTest, ATakenPortOrAMissingServerFailsWithAReason) {
    MediaServer first;
    ASSERT_TRUE(first.start()) << first.error();

    MediaServer::Options sameport;
    sameport.port = first.port();
    MediaServer second(sameport);
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.error().empty());
    EXPECT_FALSE(second.isRunning());

    MediaServer third;
    ASSERT_TRUE(third.start()) << third.error();
    EXPECT_NE(third.port(), first.port());

    MediaServer::Options missing;
    missing.nginxPath = "/nonexistent/nginx";
    MediaServer fourth(missing);
    EXPECT_FALSE(fourth.start());
    EXPECT_NE(fourth.error().find("scripts/setup"), std::string::npos) << fourth.error();
}

TEST(MediaServerTest, StreamNamesAreLettersDigitsAndAFewMarks) {
    for (const char* good : {"room1", "demo_2", "a-b.c"}) EXPECT_TRUE(MediaServer::isValidStreamName(good)) << good;
    for (const char* bad : {"", ".hidden", "a/b", "a?b", "a b", "../x"}) EXPECT_FALSE(MediaServer::isValidStreamName(bad)) << bad;
    EXPECT_FALSE(MediaServer::isValidStreamName(std::string(65, 'a')));
}

}  // namespace

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include "SilentListener.h"
#include "foundation/Settings.h"
#include "live/MediaServer.h"
#include "support/FixtureServer.h"
#include "support/TempDir.h"

using livetest::SilentListener;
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

// Something that takes connections is not yet the media server: only an RTMP answer counts.
TEST(MediaServerTest, OnlyAnRtmpServerAnswersTheHandshake) {
    MediaServer server;
    ASSERT_TRUE(server.start()) << server.error();
    SilentListener silent;
    qvtest::FixtureServer http;
    struct Case {
        const char* what;
        int port;
        bool rtmp;
    };
    const Case cases[] = {
        {"the media server", server.port(), true},
        {"a listener that never accepts", silent.port(), false},
        {"an http server", http.port(), false},
        {"a closed port", SilentListener::closedPort(), false},
    };
    for (const auto& c : cases) {
        // A wrong answer is certain after a short wait; a right one gets a generous bound.
        EXPECT_EQ(MediaServer::answersRtmp(c.port, c.rtmp ? 10 : 0.5), c.rtmp) << c.what;
    }
}

// The child runs and something takes connections on its port, but it is no RTMP server (as
// when another program took the port before the server could): start() must not call that
// ready.
TEST(MediaServerTest, AChildThatTakesConnectionsWithoutSpeakingRtmpIsNotReady) {
    const std::string realNginx = [] {
        const std::string set = foundation::Settings::shared().get("live.nginx");
        return set.empty() ? std::string("/usr/sbin/nginx") : set;
    }();
    qvtest::TempDir folder("quenvox-fake-media");
    // Called as the server is (-e LOG -c CONF -p PREFIX): serves http on the configured port.
    const std::string script = folder.write("nginx", R"sh(#!/bin/sh
dir="$(dirname "$4")"
port="$(sed -n 's/^ *listen 127\.0\.0\.1:\([0-9]*\);.*/\1/p' "$4")"
cat > "$dir/http.conf" <<EOF
daemon off;
master_process off;
pid "$dir/nginx.pid";
error_log "$dir/error.log" warn;
events { worker_connections 16; }
http {
  access_log off;
  client_body_temp_path "$dir"; proxy_temp_path "$dir"; fastcgi_temp_path "$dir";
  server { listen 127.0.0.1:$port; }
}
EOF
exec ")sh" + realNginx + R"sh(" -e "$2" -c "$dir/http.conf" -p "$dir/"
)sh");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);

    MediaServer::Options options;
    options.nginxPath = script;
    options.port = SilentListener::closedPort();
    options.startTimeout = 2;
    MediaServer server(options);
    EXPECT_FALSE(server.start()) << "an http server was taken for the media server";
    EXPECT_FALSE(server.isRunning());
    EXPECT_NE(server.error().find("did not answer"), std::string::npos) << server.error();
    EXPECT_FALSE(MediaServer::takesConnections(options.port)) << "the child was stopped";
}

TEST(MediaServerTest, StreamNamesAreLettersDigitsAndAFewMarks) {
    for (const char* good : {"room1", "demo_2", "a-b.c"}) EXPECT_TRUE(MediaServer::isValidStreamName(good)) << good;
    for (const char* bad : {"", ".hidden", "a/b", "a?b", "a b", "../x"}) EXPECT_FALSE(MediaServer::isValidStreamName(bad)) << bad;
    EXPECT_FALSE(MediaServer::isValidStreamName(std::string(65, 'a')));
}

}  // namespace

#pragma once

// Base fixture of the server-client tests: a fresh main loop, a loopback fixture server that
// the "server.host" setting points at, a session store over an empty defaults folder, a
// WebClient of the test's own and a capture of the debug log.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "api/ResponseContainerModel.h"
#include "api/WebClient.h"
#include "support/FixtureServer.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"

class ApiServerTest : public MainLoopTest {
protected:
    // Real seconds; only a guard against hangs.
    static constexpr double kWait = 10.0;

    // What one request's blocks received.
    struct Outcome {
        int replies = 0;
        int failures = 0;
        std::optional<api::ResponseContainerModel> envelope;
        std::optional<std::string> errorText;
        api::WebClient::Task task;
        bool done() const { return replies + failures > 0; }
    };

    void SetUp() override;
    void TearDown() override;

    // "/open/x" -> the path the server sees: "/quenvox-web/open/x".
    static std::string serverPath(const std::string& path);

    // Blocks that record into `outcome`.
    static api::WebClient::ReplyBlock replyInto(Outcome& outcome);
    static api::WebClient::ErrorBlock errorInto(Outcome& outcome);
    api::WebClient::Task send(const std::string& path, Outcome& outcome,
                              const foundation::OrderedJson* parameters = nullptr);
    bool runUntilDone(const Outcome& outcome);

    // Log lines written since SetUp.
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;

    // Declared before the client so it outlives it.
    qvtest::TempDir defaultsDir{"quenvox-api-test"};
    qvtest::FixtureServer server;
    std::unique_ptr<api::WebClient> client;

private:
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
};

/*
 * Test fixture that points the shared settings at a local test server's port, captures log lines
 * into a mutex-guarded buffer and builds a fresh web client for each test. Helpers send a request
 * whose reply or error callback records into an Outcome, then run the main loop until that Outcome
 * is done or the wait runs out. TearDown undoes the setup in roughly reverse order.
 */
#include "api/ApiServerTest.h"

#include "api/QVAPPSingleton.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"

void ApiServerTest::SetUp() {
    MainLoopTest::SetUp();
    foundation::UserDefaults::resetStandard(defaultsDir.path());
    shell::QVAPPSingleton::resetForTesting();
    auto& settings = foundation::Settings::shared();
    settings.set("server.host", "127.0.0.1:" + std::to_string(server.port()));
    settings.unset("server.scheme");
    // Appends share logMutex_ with logLines, so reads never see a half-written buffer.
    foundation::Log::setCapture([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.push_back(line);
    });
    client = std::make_unique<api::WebClient>();
}

void ApiServerTest::TearDown() {
    client.reset();
    server.releaseHeldReplies();
    foundation::Log::setCapture({});
    foundation::Settings::shared().reset();
    shell::QVAPPSingleton::resetForTesting();
    MainLoopTest::TearDown();
}

std::string ApiServerTest::serverPath(const std::string& path) {
    return "/quenvox-web" + path;
}

api::WebClient::ReplyBlock ApiServerTest::replyInto(Outcome& outcome) {
    // Captures outcome by reference, so the Outcome must outlive the request.
    return [&outcome](const api::WebClient::Task& task,
                      const api::ResponseContainerModel& envelope) {
        ++outcome.replies;
        outcome.envelope = envelope;
        outcome.task = task;
    };
}

api::WebClient::ErrorBlock ApiServerTest::errorInto(Outcome& outcome) {
    return [&outcome](const api::WebClient::Task& task, const std::optional<std::string>& text) {
        ++outcome.failures;
        outcome.errorText = text;
        outcome.task = task;
    };
}

api::WebClient::Task ApiServerTest::send(const std::string& path, Outcome& outcome,
                                         const foundation::OrderedJson* parameters) {
    return client->requestBody(path, parameters, replyInto(outcome), errorInto(outcome));
}

// Returns false if kWait elapses before a reply or failure arrives.
bool ApiServerTest::runUntilDone(const Outcome& outcome) {
    return loop().runUntil([&] { return outcome.done(); }, kWait);
}

std::vector<std::string> ApiServerTest::logLines() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    // Returns a copy so callers scan it without holding the lock.
    return log_;
}

bool ApiServerTest::logContains(const std::string& text) const {
    for (const auto& line : logLines()) {
        // Substring match: any line containing text counts.
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

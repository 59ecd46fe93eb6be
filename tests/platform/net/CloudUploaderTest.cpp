/*
 * Tests CloudUploader's uploads against a loopback FixtureServer, checking both what the server
 * receives and what the completion callback reports. start() sends an upload with its callbacks
 * wired into an Upload record, and runUntilDone() spins the main loop until the completion
 * callback sets done or kUploadWait runs out. The tests cover the multipart form layout, the
 * mapping of refused or unreadable replies to a failed Result, an upload cut off on a reused
 * connection that is not sent again, cancellation, and null callbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "net/CloudUploader.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "support/FixtureServer.h"
#include "support/MainLoopFixture.h"
#include "net/HttpError.h"

namespace {

using net::CloudUploader;
using qvtest::FixtureServer;

// In seconds; used both for the main-loop wait and for waiting on the server.
constexpr double kUploadWait = 10.0;

// calls counts completion callbacks so a second report would show up; progressAfterCompletion
// flags any progress call that comes after completion.
struct Upload {
    bool done = false;
    int calls = 0;
    CloudUploader::Result result;
    std::vector<double> fractions;
    std::vector<std::string> keys;
    bool progressAfterCompletion = false;
};

class CloudUploaderTest : public MainLoopTest {
protected:
    FixtureServer server;
    CloudUploader uploader;

    // Both callbacks capture upload by reference, so it must outlive the loop run. The default
    // token contains ':' and '=', which the test at 397 expects to arrive unchanged.
    std::shared_ptr<net::HttpTask> start(Upload& upload, std::string data,
                                         const std::string& key = "2026-01-01/4950.jpg",
                                         const std::string& token = "tok:en=") {
        return uploader.upload(
            server.url("/upload"), std::move(data), key, token,
            [&upload](const std::string& k, double fraction) {
                // Checked before recording, so a late progress call is caught even if the
                // fractions themselves look right.
                if (upload.done) upload.progressAfterCompletion = true;
                upload.keys.push_back(k);
                upload.fractions.push_back(fraction);
            },
            [&upload](const CloudUploader::Result& result) {
                ++upload.calls;
                upload.done = true;
                upload.result = result;
            });
    }

    bool runUntilDone(const Upload& upload) {
        // Returns false when the wait runs out, which callers turn into an assertion failure.
        return loop().runUntil([&] { return upload.done; }, kUploadWait);
    }
};

TEST_F(CloudUploaderTest, SendsKeyTokenAndFileAsMultipartAndReportsTheReply) {
    server.reply("/upload",
                 FixtureServer::Reply::json(R"({"key":"2016-11-05/4950.jpg","hash":"Fh8x"})"));
    // The explicit length of 11 keeps the embedded zero bytes; the file part must come through
    // byte for byte.
    std::string image("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11);
    image += std::string(300000, '\x7f');
    Upload upload;
    start(upload, image);
    ASSERT_TRUE(runUntilDone(upload));

    const auto seen = server.requestsFor("/upload");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // rfind with position 0 only matches at the start, so this checks a prefix; the boundary
    // itself varies.
    EXPECT_EQ(seen[0].header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(seen[0].multipart.size(), 3u);
    EXPECT_EQ(seen[0].multipart[0].name, "key");
    EXPECT_EQ(seen[0].multipart[0].content, "2026-01-01/4950.jpg");
    EXPECT_EQ(seen[0].multipart[1].name, "token");
    EXPECT_EQ(seen[0].multipart[1].content, "tok:en=");
    EXPECT_EQ(seen[0].multipart[2].name, "file");
    EXPECT_EQ(seen[0].multipart[2].content, image);
    EXPECT_FALSE(seen[0].multipart[2].fileName.empty());

    EXPECT_EQ(upload.calls, 1);
    EXPECT_TRUE(upload.result.ok);
    EXPECT_EQ(upload.result.status, 200);
    ASSERT_TRUE(upload.result.json);
    EXPECT_EQ(upload.result.json->at("key"), "2016-11-05/4950.jpg");
    EXPECT_TRUE(upload.result.error.empty());

    ASSERT_FALSE(upload.fractions.empty());
    EXPECT_DOUBLE_EQ(upload.fractions.back(), 1.0);
    // Progress may repeat a value but never goes back, and the last report is exactly 1.0.
    for (size_t i = 1; i < upload.fractions.size(); ++i)
        EXPECT_GE(upload.fractions[i], upload.fractions[i - 1]);
    for (const auto& key : upload.keys) EXPECT_EQ(key, "2026-01-01/4950.jpg");
    EXPECT_FALSE(upload.progressAfterCompletion);
}

TEST_F(CloudUploaderTest, RefusedOrUnreadableRepliesAreFailures) {
    struct Case {
        const char* name;
        FixtureServer::Reply reply;
        int status;
        bool hasJson;
        std::string error;
    };
    // status 0 means no HTTP reply at all. A 401 with an object body still yields json, "[1]"
    // parses but is not an object, and the deeply nested reply yields no json at all.
    const std::vector<Case> cases = {
        {"expired token", FixtureServer::Reply::json(R"({"error":"expired token"})", 401), 401,
         true, "Upload failed with HTTP status 401."},
        {"server error",
         {.status = 500, .body = "down", .contentType = "text/plain"},
         500,
         false,
         "Upload failed with HTTP status 500."},
        {"not json", {.garbage = true}, 200, false, "The upload reply could not be read."},
        {"json but no object", FixtureServer::Reply::json("[1]"), 200, true,
         "The upload reply could not be read."},
        {"nested past the parser's limit",
         FixtureServer::Reply::json(std::string(100000, '[') + std::string(100000, ']')), 200,
         false, "The upload reply could not be read."},
        {"dropped", {.dropConnection = true}, 0, false, net::HttpError::descriptionFor(net::HttpError::Code::ConnectionLost)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the standing reply, replacing the previous case's reply.
        server.reply("/upload", c.reply);
        Upload upload;
        start(upload, "bytes");
        ASSERT_TRUE(runUntilDone(upload));
        EXPECT_EQ(upload.calls, 1);
        EXPECT_FALSE(upload.result.ok);
        EXPECT_FALSE(upload.result.cancelled);
        EXPECT_EQ(upload.result.status, c.status);
        EXPECT_EQ(upload.result.json != nullptr, c.hasJson);
        EXPECT_EQ(upload.result.error, c.error);
    }
}

TEST_F(CloudUploaderTest, UploadCutOffOnAReusedConnectionIsNeverSentAgain) {
    server.reply("/upload", FixtureServer::Reply::json(R"({"key":"k"})"));
    Upload first;
    start(first, "bytes");
    ASSERT_TRUE(runUntilDone(first));
    ASSERT_TRUE(first.result.ok);

    // The next upload goes out on the kept-alive connection, which the server closes after
    // reading it; a second copy would be stored and answered with success.
    server.replyOnce("/upload", {.dropConnection = true});
    Upload cut;
    start(cut, std::string(200000, 'x'));
    ASSERT_TRUE(runUntilDone(cut));
    EXPECT_EQ(cut.calls, 1);
    EXPECT_FALSE(cut.result.ok);
    EXPECT_FALSE(cut.result.cancelled);
    EXPECT_EQ(cut.result.status, 0);
    EXPECT_EQ(cut.result.error, net::HttpError::descriptionFor(net::HttpError::Code::ConnectionLost));

    const auto seen = server.requestsFor("/upload");
    // Exactly two recorded requests, the first and the cut one, and the same remote port shows the
    // cut upload used the kept-alive connection and was not sent again.
    ASSERT_EQ(seen.size(), 2u) << "the upload reached the server twice";
    EXPECT_EQ(seen[1].remotePort, seen[0].remotePort);
    EXPECT_EQ(seen[1].multipart.size(), 3u);
}

TEST_F(CloudUploaderTest, CancelledUploadReportsCancellation) {
    // The 60 s delay keeps the reply back, so the upload is still in flight when it is cancelled.
    server.reply("/upload", {.delaySeconds = 60});
    Upload upload;
    auto task = start(upload, "bytes");
    // Waiting for the server to record the request ensures the cancel reaches an upload that was
    // actually sent.
    ASSERT_TRUE(server.waitForRequestsFor("/upload", 1, kUploadWait));
    uploader.cancelAll();
    ASSERT_TRUE(runUntilDone(upload));
    EXPECT_FALSE(upload.result.ok);
    EXPECT_TRUE(upload.result.cancelled);
    // A cancelled task still ends in Completed, not in a state of its own.
    EXPECT_EQ(task->state(), net::HttpTask::State::Completed);
}

TEST_F(CloudUploaderTest, CallbacksMayBeEmpty) {
    server.reply("/upload", FixtureServer::Reply::json(R"({"key":"k"})"));
    // Both callbacks are null, so the test polls the task's state instead of waiting for a
    // callback.
    auto task = uploader.upload(server.url("/upload"), "bytes", "k", "t", nullptr, nullptr);
    ASSERT_TRUE(
        loop().runUntil([&] { return task->state() == net::HttpTask::State::Completed; }, kUploadWait));
    EXPECT_EQ(task->statusCode(), 200);
}

}  // namespace

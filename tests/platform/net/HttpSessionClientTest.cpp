/*
 * Drives HttpSessionClient against a local FixtureServer, turning the main loop through
 * MainLoopTest so that deliveries can happen. Each test starts requests with post or start, lets
 * capture record what the completion saw in an Outcome, then runs the loop with runUntilDone and
 * checks both what the server recorded and what the response carried. Cases cover how headers and
 * bodies are sent and cleaned, cancellation at several points, posting from many threads,
 * connection reuse, time-outs, destroying the client, upload progress and JSON parsing. The last
 * tests cover readers, whose results are made on the network thread, handed to the completion, and
 * freed back on that thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ExitGate.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "net/JsonResponseSerializer.h"
#include "support/FixtureServer.h"
#include "support/MainLoopFixture.h"
#include "net/HttpError.h"

namespace {

using net::HttpError;
using net::HttpHeaders;
using net::HttpResponse;
using net::HttpSessionClient;
using net::HttpTask;
using qvtest::FixtureServer;

// Used both as the main loop's runUntil limit and as waitForStatus's deadline, so a stuck request
// shows up as a false return that the assertions report, not as a hung test.
constexpr double kWait = 10.0;  // real seconds; only a guard against hangs

// Records a single completion call; calls lets a test prove there was exactly one delivery, and
// stateDuring keeps the task state seen inside the completion, because afterwards every task reads
// Completed.
struct Outcome {
    bool done = false;
    int calls = 0;
    HttpResponse response;
    HttpTask::State stateDuring = HttpTask::State::Running;
    bool onMainThread = false;
};

// Each test gets a fresh server and client; the loop helpers come from MainLoopTest.
class HttpSessionClientTest : public MainLoopTest {
protected:
    // Declared first so it outlives the client.
    FixtureServer server;
    // Held by pointer so a test can swap in a client built from Options or reset it to destroy the
    // client while requests are still open.
    std::unique_ptr<HttpSessionClient> client = std::make_unique<HttpSessionClient>();

    // The lambda keeps a reference to outcome, so the Outcome has to stay alive until the
    // completion has run or can no longer run.
    HttpSessionClient::Completion capture(Outcome& outcome) {
        return [&outcome](HttpTask& task, const HttpResponse& response) {
            ++outcome.calls;
            outcome.done = true;
            outcome.response = response;
            // Read here rather than afterwards, since a cancelled task reports Cancelling only
            // while its completion runs and Completed once it returns.
            outcome.stateDuring = task.state();
            outcome.onMainThread = foundation::RunLoop::main().isMainThread();
        };
    }

    // Returns false if kWait seconds pass first, which ASSERT_TRUE then turns into a failure
    // instead of a hang.
    bool runUntilDone(const Outcome& outcome) {
        return loop().runUntil([&] { return outcome.done; }, kWait);
    }

    // Waits (without running the main loop) until the network thread has the
    // reply of `task` in hand.
    static bool waitForStatus(const HttpTask& task) {
        // Polls from the test thread without turning the main loop, so any delivery stays queued;
        // tests use this to act in the gap between the reply arriving and the completion running.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(kWait);
        // Stays 0 when no HTTP status ever arrives, for example on a dropped connection, so this
        // is only used with paths the server answers.
        while (task.statusCode() == 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }
};

TEST_F(HttpSessionClientTest, PostDeliversHeadersAndBodyAndHandsBackTheReply) {
    server.reply("/quenvox-web/open/login", {.body = R"({"success":true,"msg":"好"})",
                                             .contentType = "application/json;charset=UTF-8"});
    const std::string body = R"({"mobile":"13800000000","nick":"小明"})";
    // The empty deviceToken value checks that a field is kept even when it has no value.
    const HttpHeaders headers{{"Content-Type", "application/json"},
                              {"deviceToken", ""},
                              {"deviceType", "1"},
                              {"version", "2.3.0"},
                              {"userId", "42"},
                              {"ticket", "t-1"}};
    Outcome outcome;
    auto task =
        client->post(server.url("/quenvox-web/open/login"), headers, body, capture(outcome));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->url(), server.url("/quenvox-web/open/login"));
    ASSERT_TRUE(runUntilDone(outcome));

    const auto seen = server.requestsFor("/quenvox-web/open/login");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, body);
    // Looked up with a lowercase name although it was sent as Content-Type.
    EXPECT_EQ(seen[0].header("content-type"), "application/json");
    EXPECT_TRUE(seen[0].hasHeader("deviceToken")) << "an empty field is still sent";
    EXPECT_EQ(seen[0].header("deviceToken"), "");
    EXPECT_EQ(seen[0].header("deviceType"), "1");
    EXPECT_EQ(seen[0].header("version"), "2.3.0");
    EXPECT_EQ(seen[0].header("userId"), "42");
    EXPECT_EQ(seen[0].header("ticket"), "t-1");
    // The client must not add an Expect field of its own to the request.
    EXPECT_FALSE(seen[0].hasHeader("Expect"));

    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_FALSE(outcome.response.error.isError());
    EXPECT_EQ(outcome.response.statusCode, 200);
    // contentType is the raw header value, while mimeType drops the parameters after the
    // semicolon: "application/json;charset=UTF-8" gives "application/json".
    EXPECT_EQ(outcome.response.contentType(), "application/json;charset=UTF-8");
    EXPECT_EQ(outcome.response.mimeType(), "application/json");
    EXPECT_EQ(outcome.response.body, R"({"success":true,"msg":"好"})");
    EXPECT_EQ(outcome.stateDuring, HttpTask::State::Completed);
    // A request that is not cancelled reads Completed both inside its completion and afterwards.
    EXPECT_EQ(task->state(), HttpTask::State::Completed);
    EXPECT_EQ(task->statusCode(), 200);
    EXPECT_FALSE(task->wasCancelled());
    // Once its completion has been delivered, a task no longer counts toward taskCount.
    EXPECT_EQ(client->taskCount(), 0u);
}

TEST_F(HttpSessionClientTest, BinaryBodiesAndHostileHeaderValuesArriveIntact) {
    // The length 10 is needed: the literal begins with a NUL byte, so building the string from a
    // bare char pointer would give an empty string. The \r\n\r\n inside the body looks like the
    // end of a header block.
    std::string body("\x00\x01\xff\xfe{}\r\n\r\n", 10);
    body += std::string(100000, 'x');
    Outcome outcome;
    client->post(server.url("/bytes"),
                 {{"Content-Type", "application/octet-stream"}, {"ticket", "abc\r\nX-Injected: 1"}},
                 body, capture(outcome));
    ASSERT_TRUE(runUntilDone(outcome));
    const auto seen = server.requestsFor("/bytes");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, body);
    // Line breaks in a value cannot start a header line of their own.
    EXPECT_FALSE(seen[0].hasHeader("X-Injected"));
    // Only the CR and LF bytes are removed and the rest of the value is kept, so
    // "abc\r\nX-Injected: 1" arrives as "abcX-Injected: 1".
    EXPECT_EQ(seen[0].header("ticket"), "abcX-Injected: 1");
}

TEST_F(HttpSessionClientTest, SharedLeadingFieldsGoFirstCleanedAsTheRequestsOwn) {
    // One set of fixed fields shared by two requests, each with fields of its own after them.
    const auto leading =
        std::make_shared<const HttpHeaders>(HttpHeaders{{"Content-Type", "application/json"},
                                                        {"deviceToken", ""},
                                                        {"ticket", "t\r\nX-Injected: 1"}});
    std::vector<Outcome> outcomes(2);
    for (int i = 0; i < 2; ++i) {
        net::HttpRequest request;
        request.url = server.url("/lead");
        request.leadingHeaders = leading;
        request.headers = HttpHeaders{{"X-Seq", std::to_string(i)}};
        request.body = "{}";
        // The empty third argument means no progress callback is given.
        client->start(std::move(request), capture(outcomes[i]), {});
    }
    ASSERT_TRUE(loop().runUntil([&] { return outcomes[0].done && outcomes[1].done; }, kWait));
    const auto seen = server.requestsFor("/lead");
    ASSERT_EQ(seen.size(), 2u);
    std::set<std::string> sequences;
    for (const auto& request : seen) {
        std::vector<std::string> names;
        for (const auto& [name, value] : request.headers) {
            // Only these four names are collected, since the client may add fields of its own. The
            // expected order puts the leading fields first and the request's own field last.
            if (name == "Content-Type" || name == "deviceToken" || name == "ticket" ||
                name == "X-Seq") {
                names.push_back(name);
            }
        }
        EXPECT_EQ(names,
                  (std::vector<std::string>{"Content-Type", "deviceToken", "ticket", "X-Seq"}));
        EXPECT_TRUE(request.hasHeader("deviceToken")) << "an empty leading field is still sent";
        EXPECT_EQ(request.header("ticket"), "tX-Injected: 1");
        EXPECT_FALSE(request.hasHeader("X-Injected"));
        sequences.insert(request.header("X-Seq"));
    }
    // A set is used because the two requests may arrive in either order; each must still carry its
    // own X-Seq.
    EXPECT_EQ(sequences, (std::set<std::string>{"0", "1"}));
    EXPECT_EQ(leading->size(), 3u) << "the shared fields are read, never changed";
}

TEST_F(HttpSessionClientTest, CompletionNeverRunsInsideTheStartingCall) {
    // The second server only supplies an address. Once it is stopped, nothing listens at that
    // port, so connecting to it is refused.
    FixtureServer closed;
    const std::string refusedUrl = closed.url("/nothing-here");
    closed.stop();

    struct Case {
        const char* name;
        std::string url;
        HttpError::Code code;
    };
    const std::vector<Case> cases = {
        {"reply", server.url("/ok"), HttpError::Code::None},
        {"refused", refusedUrl, HttpError::Code::CannotConnect},
        {"unsupported scheme", "ftp://127.0.0.1:1/file", HttpError::Code::UnsupportedUrl},
        {"not a url", "no scheme at all", HttpError::Code::UnsupportedUrl},
        {"no scheme", server.url("/ok").substr(std::string("http://").size()),
         HttpError::Code::UnsupportedUrl},
    };
    server.reply("/ok", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        auto task = client->post(c.url, {}, "{}", capture(outcome));
        // The completion has not run even for a URL that is rejected before any network work
        // starts, so a caller can rely on the starting call returning first.
        EXPECT_FALSE(outcome.done);
        // Even once the network thread is through, nothing runs until the
        // main loop turns.
        if (c.code == HttpError::Code::None) {
            ASSERT_TRUE(server.waitForRequestsFor("/ok", 1, kWait));
        }
        EXPECT_FALSE(outcome.done);
        ASSERT_TRUE(runUntilDone(outcome));
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_EQ(outcome.response.error.code, c.code);
        if (c.code == HttpError::Code::CannotConnect) {
            EXPECT_EQ(outcome.response.error.description, net::HttpError::descriptionFor(net::HttpError::Code::CannotConnect));
            EXPECT_EQ(outcome.response.statusCode, 0);
        }
    }
}

TEST_F(HttpSessionClientTest, CancellingARequestInFlightReportsCancellation) {
    // A 60-second delay is far longer than kWait, so only the cancellation can end this request
    // inside the test.
    server.reply("/slow", {.delaySeconds = 60});
    server.reply("/fast", {});
    Outcome slow;
    Outcome fast;
    auto slowTask = client->post(server.url("/slow"), {}, "{}", capture(slow));
    // A second request that is not cancelled shows that cancelling one task leaves the others
    // alone.
    auto fastTask = client->post(server.url("/fast"), {}, "{}", capture(fast));
    // Waiting until the server has the request makes this a cancellation of a request in flight,
    // not one that never left.
    ASSERT_TRUE(server.waitForRequestsFor("/slow", 1, kWait));

    slowTask->cancel();
    // cancel marks the task Cancelling at once, before anything is delivered; it only becomes
    // Completed after the completion has run.
    EXPECT_EQ(slowTask->state(), HttpTask::State::Cancelling);
    slowTask->cancel();  // a second call changes nothing
    ASSERT_TRUE(loop().runUntil([&] { return slow.done && fast.done; }, kWait));

    EXPECT_EQ(slow.calls, 1);
    EXPECT_TRUE(slow.response.error.isCancelled());
    EXPECT_EQ(slow.response.error.description, net::HttpError::descriptionFor(net::HttpError::Code::Cancelled));
    EXPECT_EQ(slow.response.statusCode, 0);
    EXPECT_EQ(slow.stateDuring, HttpTask::State::Cancelling)
        << "the completion can tell a cancellation";
    EXPECT_EQ(slowTask->state(), HttpTask::State::Completed);
    EXPECT_TRUE(slowTask->wasCancelled());

    EXPECT_FALSE(fast.response.error.isError());
    EXPECT_EQ(fast.response.statusCode, 200);
    fastTask->cancel();  // already completed: no effect
    EXPECT_EQ(fastTask->state(), HttpTask::State::Completed);
    EXPECT_FALSE(fastTask->wasCancelled());
}

TEST_F(HttpSessionClientTest, CancelAfterTheReplyArrivedButBeforeDeliveryStillCancels) {
    server.reply("/ok", {});
    Outcome outcome;
    auto task = client->post(server.url("/ok"), {}, "{}", capture(outcome));
    // The network thread already has the reply, but its delivery is still queued because the main
    // loop has not turned.
    ASSERT_TRUE(waitForStatus(*task));
    client->cancel(task);
    ASSERT_TRUE(runUntilDone(outcome));
    EXPECT_TRUE(outcome.response.error.isCancelled());
    EXPECT_EQ(outcome.stateDuring, HttpTask::State::Cancelling);
    // The result is reported as a cancellation all the same, yet statusCode keeps the 200 that
    // came in.
    EXPECT_EQ(outcome.response.statusCode, 200) << "the status that did arrive is kept";
    client->cancel(nullptr);  // ignored
}

TEST_F(HttpSessionClientTest, CancelAllCancelsEveryPendingTaskAndTheClientStaysUsable) {
    server.reply("/slow", {.delaySeconds = 60});
    std::vector<Outcome> outcomes(3);
    std::vector<std::shared_ptr<HttpTask>> tasks;
    for (auto& outcome : outcomes)
        tasks.push_back(client->post(server.url("/slow"), {}, "{}", capture(outcome)));
    // All three must be in flight before cancelAll, so each one is cancelled while still open.
    ASSERT_TRUE(server.waitForRequestsFor("/slow", 3, kWait));
    // This compares vectors, so tasks() has to list the open tasks in the order they were posted.
    EXPECT_EQ(client->tasks(), tasks);

    client->cancelAll();
    for (const auto& task : tasks) EXPECT_EQ(task->state(), HttpTask::State::Cancelling);
    ASSERT_TRUE(loop().runUntil(
        [&] {
            for (const auto& o : outcomes) {
                if (!o.done) return false;
            }
            return true;
        },
        kWait));
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.response.error.isCancelled());
    }
    // The same client is then used for a normal request, to show cancelAll leaves it able to work.
    EXPECT_EQ(client->taskCount(), 0u);

    server.reply("/ok", {});
    Outcome after;
    client->post(server.url("/ok"), {}, "{}", capture(after));
    ASSERT_TRUE(runUntilDone(after));
    EXPECT_EQ(after.response.statusCode, 200);
}

TEST_F(HttpSessionClientTest, RequestsStartedFromManyThreadsKeepTheirOwnHeadersAndBodies) {
    // Answers each request with its own body, so a reply that went to the wrong completion would
    // show up as a mismatch.
    server.onRequest("/echo", [](const FixtureServer::RecordedRequest& request) {
        return FixtureServer::Reply::json(request.body);
    });
    constexpr int kThreads = 8;
    constexpr int kPerThread = 10;
    struct Result {
        std::string sent;
        std::string received;
        bool onMainThread = false;
    };
    // One slot per sequence number, and each slot is written only by the thread that owns that
    // number.
    std::vector<Result> results(kThreads * kPerThread);
    // A plain int is enough because it is only changed inside completions, which run on the main
    // loop; onMainThread checks this for each result.
    int completed = 0;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const int seq = t * kPerThread + i;
                const std::string body = R"({"seq":)" + std::to_string(seq) + "}";
                // Written before the request starts; read only on the main
                // thread after the completion.
                results[seq].sent = body;
                // post is called at the same time from eight threads on a single client.
                client->post(server.url("/echo"),
                             {{"X-Seq", std::to_string(seq)}, {"X-Thread", std::to_string(t)}},
                             body, [&, seq](HttpTask&, const HttpResponse& response) {
                                 results[seq].received = response.body;
                                 results[seq].onMainThread =
                                     foundation::RunLoop::main().isMainThread();
                                 ++completed;
                             });
            }
        });
    }
    // Every thread is joined before the loop is run, so all 80 requests have been started before
    // any delivery is waited on.
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(loop().runUntil([&] { return completed == kThreads * kPerThread; }, kWait));

    for (const auto& result : results) {
        EXPECT_EQ(result.received, result.sent);
        EXPECT_TRUE(result.onMainThread);
    }
    const auto seen = server.requestsFor("/echo");
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kPerThread));
    std::set<int> sequences;
    for (const auto& request : seen) {
        const int seq = std::stoi(request.header("X-Seq"));
        EXPECT_EQ(request.body, R"({"seq":)" + std::to_string(seq) + "}");
        // For example, sequence 37 was posted by thread 37 / 10 = 3, so its X-Thread must read
        // "3".
        EXPECT_EQ(std::stoi(request.header("X-Thread")), seq / kPerThread);
        sequences.insert(seq);
    }
    EXPECT_EQ(sequences.size(), static_cast<size_t>(kThreads * kPerThread));
}

TEST_F(HttpSessionClientTest, DroppedConnectionIsATransportErrorWithoutStatus) {
    server.reply("/drop", {.dropConnection = true});
    Outcome outcome;
    auto task = client->post(server.url("/drop"), {}, "{}", capture(outcome));
    ASSERT_TRUE(runUntilDone(outcome));
    EXPECT_EQ(outcome.response.error.code, HttpError::Code::ConnectionLost);
    EXPECT_EQ(outcome.response.error.description, net::HttpError::descriptionFor(net::HttpError::Code::ConnectionLost));
    // detail keeps the transport library's own text, while description holds the wording shown to
    // the user.
    EXPECT_FALSE(outcome.response.error.detail.empty());
    EXPECT_EQ(outcome.response.statusCode, 0);
    EXPECT_EQ(task->statusCode(), 0);
    // A transport failure that is not a cancellation still ends in Completed.
    EXPECT_EQ(outcome.stateDuring, HttpTask::State::Completed);
}

TEST_F(HttpSessionClientTest, RequestCutOffOnAReusedConnectionIsNeverSentAgain) {
    // A first exchange leaves the connection open; the server takes the next request on it and
    // closes without a reply. A second copy of the request would be answered with success.
    server.reply("/ok", {});
    server.reply("/withdraw", FixtureServer::Reply::json(R"({"success":true})"));
    struct Case {
        const char* method;
        const char* body;
    };
    // Three cases: a POST with a body, a POST with an empty body and a GET. None of them may be
    // sent a second time after the cut.
    for (const Case& c : {Case{"POST", R"({"amount":"100"})"}, Case{"POST", ""}, Case{"GET", ""}}) {
        SCOPED_TRACE(std::string(c.method) + " '" + c.body + "'");
        // Cleared every round, so requestsFor("/ok")[0] below is this round's warm-up request.
        server.clearRequests();
        Outcome warm;
        // The warm-up leaves a kept-alive connection behind, and the next request goes out on it.
        client->post(server.url("/ok"), {}, "{}", capture(warm));
        ASSERT_TRUE(runUntilDone(warm));
        ASSERT_EQ(warm.response.statusCode, 200);

        // Only the next /withdraw drops the connection; later ones get the JSON success reply set
        // up above.
        server.replyOnce("/withdraw", {.dropConnection = true});
        net::HttpRequest request;
        request.method = c.method;
        request.url = server.url("/withdraw");
        request.body = c.body;
        Outcome cut;
        // Passed as an lvalue and with no progress callback, unlike the other calls to start.
        client->start(request, capture(cut));
        ASSERT_TRUE(runUntilDone(cut));
        EXPECT_EQ(cut.response.error.code, HttpError::Code::ConnectionLost);
        EXPECT_EQ(cut.response.error.description, net::HttpError::descriptionFor(net::HttpError::Code::ConnectionLost));
        EXPECT_EQ(cut.response.statusCode, 0);

        const auto seen = server.requestsFor("/withdraw");
        ASSERT_EQ(seen.size(), 1u) << "the request reached the server twice";
        EXPECT_EQ(seen[0].method, c.method);
        // A matching client port means both requests used the same connection.
        EXPECT_EQ(seen[0].remotePort, server.requestsFor("/ok")[0].remotePort)
            << "it went out on the kept-alive connection";
    }

    // The client carries on over a fresh connection.
    Outcome after;
    client->post(server.url("/withdraw"), {}, "{}", capture(after));
    ASSERT_TRUE(runUntilDone(after));
    EXPECT_EQ(after.response.statusCode, 200);
    // The last round cleared the log, so there is its cut request plus this one: 1 + 1 = 2.
    EXPECT_EQ(server.requestsFor("/withdraw").size(), 2u);
}

TEST_F(HttpSessionClientTest, SilentServerTimesOut) {
    // Real time: the server holds the reply far longer than the time-out.
    HttpSessionClient::Options options;
    // The wait below allows 30 seconds, far more than this 0.5-second time-out, so only the
    // client's own time-out can end the request.
    options.timeoutSeconds = 0.5;
    // Swapping in a new client destroys the default one built by the fixture.
    client = std::make_unique<HttpSessionClient>(options);
    server.reply("/silent", {.delaySeconds = 120});
    Outcome outcome;
    client->post(server.url("/silent"), {}, "{}", capture(outcome));
    ASSERT_TRUE(loop().runUntil([&] { return outcome.done; }, 30.0));
    EXPECT_EQ(outcome.response.error.code, HttpError::Code::TimedOut);
    EXPECT_EQ(outcome.response.error.description, net::HttpError::descriptionFor(net::HttpError::Code::TimedOut));
    EXPECT_EQ(outcome.response.statusCode, 0);
}

TEST_F(HttpSessionClientTest, SequentialRequestsReuseOneConnection) {
    server.reply("/ok", {});
    for (int i = 0; i < 5; ++i) {
        Outcome outcome;
        client->post(server.url("/ok"), {}, "{}", capture(outcome));
        ASSERT_TRUE(runUntilDone(outcome));
        ASSERT_EQ(outcome.response.statusCode, 200);
    }
    const auto seen = server.requestsFor("/ok");
    ASSERT_EQ(seen.size(), 5u);
    // Every request came from the same client port, so all five went over one connection.
    for (const auto& request : seen) EXPECT_EQ(request.remotePort, seen[0].remotePort);
}

TEST_F(HttpSessionClientTest, DestroyedClientNeverCallsItsCompletions) {
    server.reply("/slow", {.delaySeconds = 60});
    server.reply("/ok", {});
    Outcome held;
    Outcome arrived;
    auto heldTask = client->post(server.url("/slow"), {}, "{}", capture(held));
    auto arrivedTask = client->post(server.url("/ok"), {}, "{}", capture(arrived));
    ASSERT_TRUE(server.waitForRequestsFor("/slow", 1, kWait));
    // Its reply has already arrived, so its delivery is waiting on the main loop when the client
    // is destroyed.
    ASSERT_TRUE(waitForStatus(*arrivedTask));  // its delivery is already queued

    // The client is destroyed with one request still open and one delivery queued.
    client.reset();
    // Queued work does run, yet neither completion is called after its client is gone.
    runUntilIdle();
    EXPECT_FALSE(held.done);
    EXPECT_FALSE(arrived.done);
    // Both tasks still end in Completed, even though their completions never ran.
    EXPECT_EQ(heldTask->state(), HttpTask::State::Completed);
    EXPECT_EQ(arrivedTask->state(), HttpTask::State::Completed);
}

TEST_F(HttpSessionClientTest, UploadProgressRisesToOneBeforeTheCompletion) {
    server.reply("/upload", {});
    net::HttpRequest request;
    request.url = server.url("/upload");
    // A 4 MiB body, 4194304 bytes, is large enough for the upload to be reported in more than one
    // step.
    request.body = std::string(4 * 1024 * 1024, 'z');
    std::vector<double> fractions;
    bool progressAfterCompletion = false;
    bool progressOffMain = false;
    Outcome outcome;
    client->start(request, capture(outcome), [&](HttpTask&, double fraction) {
        // A progress call arriving after the completion has run would be caught here.
        if (outcome.done) progressAfterCompletion = true;
        if (!foundation::RunLoop::main().isMainThread()) progressOffMain = true;
        fractions.push_back(fraction);
    });
    ASSERT_TRUE(runUntilDone(outcome));
    EXPECT_EQ(outcome.response.statusCode, 200);
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    // The fractions must never go down, and the last one must be exactly 1.0.
    for (size_t i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i], fractions[i - 1]);
    EXPECT_GE(fractions.front(), 0.0);
    EXPECT_FALSE(progressAfterCompletion);
    EXPECT_FALSE(progressOffMain);
    EXPECT_EQ(server.requestsFor("/upload").at(0).body.size(), request.body.size());
}

TEST_F(HttpSessionClientTest, RepliesParseEndToEnd) {
    using Failure = net::JsonResponseSerializer::Failure;
    // The content type is text/javascript rather than application/json, and the null values are
    // dropped from the parsed result, as the check at the end shows.
    server.reply("/nulls", {.body = R"({"code":0,"msg":null,"data":{"list":[{"a":null,"b":1}]}})",
                            .contentType = "text/javascript; charset=utf-8"});
    server.reply("/server-error",
                 FixtureServer::Reply::json(R"({"success":false,"msg":"boom"})", 500));
    server.reply("/garbage", {.garbage = true});
    // A body of one blank gives no failure.
    server.reply("/blank", {.body = " "});
    server.reply("/html", {.body = "<html></html>", .contentType = "text/html"});

    struct Case {
        const char* path;
        Failure failure;
        int status;
    };
    const std::vector<Case> cases = {
        {"/nulls", Failure::None, 200},       {"/server-error", Failure::Status, 500},
        {"/garbage", Failure::Parse, 200},    {"/blank", Failure::None, 200},
        {"/html", Failure::ContentType, 200}, {"/unscripted", Failure::Status, 404},
    };
    const net::JsonResponseSerializer serializer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome outcome;
        client->post(server.url(c.path), {}, "{}", capture(outcome));
        ASSERT_TRUE(runUntilDone(outcome));
        // Every case here got an HTTP reply, so only the serializer reports a failure; the
        // transport does not.
        EXPECT_FALSE(outcome.response.error.isError()) << "an HTTP reply is not a transport error";
        const auto result = serializer.parse(outcome.response);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.status, c.status);
    }

    Outcome nulls;
    client->post(server.url("/nulls"), {}, "{}", capture(nulls));
    ASSERT_TRUE(runUntilDone(nulls));
    const auto parsed = serializer.parse(nulls.response);
    ASSERT_TRUE(parsed.json);
    // "msg":null and "a":null are gone, and the rest of the structure is unchanged.
    EXPECT_EQ(*parsed.json, nlohmann::json::parse(R"({"code":0,"data":{"list":[{"b":1}]}})"));
}

}  // namespace

namespace {

// What a reader saw, and what it hands the completion.
struct ReaderTrace {
    // Atomic because the reader writes these fields on the network thread while the test reads
    // them on the main thread.
    std::atomic<int> calls{0};
    std::atomic<bool> onMainThread{false};
};

net::HttpResponseReader tracingReader(const std::shared_ptr<ReaderTrace>& trace) {
    // The result is type-erased as shared_ptr<const void>; the completion has to know the real
    // type and cast back to it, as the next test does.
    return [trace](const HttpResponse& response) -> std::shared_ptr<const void> {
        ++trace->calls;
        trace->onMainThread = foundation::RunLoop::main().isMainThread();
        return std::make_shared<const std::string>("read:" + response.body);
    };
}

}  // namespace

TEST_F(HttpSessionClientTest, AReaderReadsTheReplyOffTheMainLoopAndTheCompletionGetsItsResult) {
    server.reply("/read", {.body = "the reply"});
    auto trace = std::make_shared<ReaderTrace>();
    Outcome outcome;
    client->post(server.url("/read"), {}, "{}", capture(outcome), tracingReader(trace));
    ASSERT_TRUE(runUntilDone(outcome));
    EXPECT_EQ(trace->calls.load(), 1);
    EXPECT_FALSE(trace->onMainThread.load()) << "the reader runs on the network thread";
    EXPECT_TRUE(outcome.onMainThread) << "the completion still runs on the main loop";
    ASSERT_NE(outcome.response.readResult, nullptr);
    EXPECT_EQ(*static_cast<const std::string*>(outcome.response.readResult.get()), "read:the reply");

    // Without a reader there is nothing read.
    Outcome plain;
    client->post(server.url("/read"), {}, "{}", capture(plain));
    ASSERT_TRUE(runUntilDone(plain));
    EXPECT_EQ(plain.response.readResult, nullptr);
}

namespace {

// A read result that notes the thread it is freed on.
struct FreedWhere {
    // Atomic because the destructor that sets these fields runs on the network thread.
    std::atomic<bool> freed{false};
    std::atomic<bool> onMainThread{false};
};

struct NotingRead {
    std::shared_ptr<FreedWhere> where;
    explicit NotingRead(std::shared_ptr<FreedWhere> noted) : where(std::move(noted)) {}
    // Not copyable, so exactly one destructor records where the single result was freed.
    NotingRead(const NotingRead&) = delete;
    NotingRead& operator=(const NotingRead&) = delete;
    // onMainThread is written before freed, so once a reader sees freed as true, the thread it
    // records is already set.
    ~NotingRead() {
        where->onMainThread = foundation::RunLoop::main().isMainThread();
        where->freed = true;
    }
};

}  // namespace

// Freeing a page's models took a third of what a page costs the main loop: once the completion
// has run, the result goes back to the network thread, which frees it at its next turn (here the
// next request's start), never on the main loop.
TEST_F(HttpSessionClientTest, AReadResultIsFreedOnTheNetworkThreadOnceItsCompletionHasRun) {
    server.reply("/read", {.body = "the reply"});
    auto where = std::make_shared<FreedWhere>();
    bool sawResult = false;
    bool done = false;
    client->post(
        server.url("/read"), {}, "{}",
        [&](HttpTask&, const HttpResponse& response) {
            sawResult = response.readResult != nullptr;
            done = true;
        },
        [where](const HttpResponse&) -> std::shared_ptr<const void> {
            return std::make_shared<const NotingRead>(where);
        });
    ASSERT_TRUE(loop().runUntil([&] { return done; }, kWait));
    EXPECT_TRUE(sawResult) << "the completion has the result while it runs";

    // This second request gives the network thread the turn on which it frees the first request's
    // result.
    Outcome next;
    client->post(server.url("/read"), {}, "{}", capture(next));
    ASSERT_TRUE(runUntilDone(next));
    EXPECT_TRUE(where->freed.load()) << "freed at the network thread's turn for the next request";
    EXPECT_FALSE(where->onMainThread.load());
}

TEST_F(HttpSessionClientTest, ACancelledTaskGetsNoReadResultWhetherItsReplyWasReadOrNot) {
    server.reply("/read", {.body = "late"});
    server.reply("/slow", {.delaySeconds = 60});
    auto trace = std::make_shared<ReaderTrace>();
    // Cancelled once the reply is in the network thread's hands (read or about to be).
    Outcome arrived;
    // Cancelled once the reply is in the network thread's hands, so the reader may or may not have
    // run by then.
    auto task = client->post(server.url("/read"), {}, "{}", capture(arrived), tracingReader(trace));
    ASSERT_TRUE(waitForStatus(*task));
    client->cancel(task);
    // Cancelled before any reply: never read.
    Outcome waiting;
    auto slow = client->post(server.url("/slow"), {}, "{}", capture(waiting), tracingReader(trace));
    // Cancelled right after the post, so the 60-second reply is never read.
    client->cancel(slow);
    ASSERT_TRUE(runUntilDone(arrived));
    ASSERT_TRUE(runUntilDone(waiting));
    for (const Outcome* outcome : {&arrived, &waiting}) {
        EXPECT_TRUE(outcome->response.error.isCancelled());
        EXPECT_EQ(outcome->response.readResult, nullptr);
        EXPECT_EQ(outcome->calls, 1);
    }
    // At most one reader call: the first request may have been read, but the second never.
    EXPECT_LE(trace->calls.load(), 1);
}

TEST_F(HttpSessionClientTest, OnceTheExitGateIsClosedNoReaderRunsAndTheCompletionStillComes) {
    server.reply("/read", {.body = "the reply"});
    auto trace = std::make_shared<ReaderTrace>();
    // Closed before the post, so the reader is already barred when the reply comes in.
    foundation::ExitGate::close();
    Outcome outcome;
    client->post(server.url("/read"), {}, "{}", capture(outcome), tracingReader(trace));
    const bool done = runUntilDone(outcome);
    // Reopened before any ASSERT, because an assertion that fails returns early and would leave
    // the gate closed for the tests that follow.
    foundation::ExitGate::reopenForTesting();
    ASSERT_TRUE(done);
    // No reader ran, yet the completion still got the plain reply with its status and body.
    EXPECT_EQ(trace->calls.load(), 0);
    EXPECT_EQ(outcome.response.statusCode, 200);
    EXPECT_EQ(outcome.response.body, "the reply");
    EXPECT_EQ(outcome.response.readResult, nullptr);
}

/*
 * Tests api::WebClient against the fixture HTTP server that ApiServerTest runs. A typical test
 * sets replies per path on `server`, sends through `client` directly or through `send` (which
 * fills an Outcome), then runs the main loop until that outcome is done. It then checks the
 * recorded requests, the outcome's reply and failure counts and texts, and the log lines. Some
 * tests call the client's static helpers (requestHeaders, readReply, addPageParameter,
 * dictionaryToJson) with no network at all. Settings, the QVAPPSingleton session store, the log
 * level and ExitGate are process-wide, and the tests change them between sends to see the client
 * follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "api/ApiServerTest.h"
#include "api/NotificationNames.h"
#include "api/OperationRules.h"
#include "api/PageStatus.h"
#include "api/QVAPPSingleton.h"
#include "api/ServerAddress.h"
#include "api/WebClient.h"
#include "foundation/Bundle.h"
#include "foundation/ExitGate.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "models/api/BaseRequest.h"
#include "models/live/LiveInfo.h"
#include "net/HttpError.h"
#include "net/JsonResponseSerializer.h"
#include "support/ServerError.h"

namespace {

using api::WebClient;
using foundation::Json;
using foundation::OrderedJson;
using qvtest::FixtureServer;
using Reply = FixtureServer::Reply;

// Fixture for these tests. Its one helper is defined at the end of the file, after the two-room
// fixture and textsOf, which it uses.
class WebClientTest : public ApiServerTest {
protected:
    // Page 1 of "/open/getHotestLive" through its operation: the rooms handed to the success
    // block, each as its JSON text, then "hasNextPage" or "last page" (none when the request did
    // not end in time).
    std::optional<std::vector<std::string>> hotestLiveRooms();
};

// Keeps only the six header names the client itself sets, so headers added by the HTTP layer drop
// out. It keeps them in the order the recorded request lists them, so the comparisons below also
// check header order.
std::vector<std::string> headerNames(const FixtureServer::RecordedRequest& request) {
    // Built once on first call; `count` serves as a membership test.
    static const std::set<std::string> ours = {"Content-Type", "deviceToken", "deviceType",
                                               "version",      "userId",      "ticket"};
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers) {
        if (ours.count(name) != 0) names.push_back(name);
    }
    return names;
}

// Sends the same POST four times: as a guest, signed in, after a logout, and with a ticket but no
// user id. Each time it compares exactly which session headers went out.
TEST_F(WebClientTest, SessionHeadersFollowSignInAndLogout) {
    foundation::Settings::shared().set("bundle.shortVersion", "2.3.4");
    const std::string path = "/open/getFlag";
    // `reply` answers every request to the path, unlike `replyOnce`, so all four sends get the
    // same success.
    server.reply(serverPath(path), Reply::json(R"({"success":true})"));
    auto& store = shell::QVAPPSingleton::instance();

    // Sends one request, waits for its reply and returns the last recorded request, then clears
    // the record so the next call sees only its own. An empty RecordedRequest stands in when none
    // arrived, so the checks fail instead of calling back() on an empty vector.
    auto sendOne = [&] {
        Outcome outcome;
        send(path, outcome);
        EXPECT_TRUE(runUntilDone(outcome));
        EXPECT_EQ(outcome.replies, 1);
        auto requests = server.requestsFor(serverPath(path));
        server.clearRequests();
        return requests.empty() ? FixtureServer::RecordedRequest{} : requests.back();
    };
    // Header names expected with no session, in this order; a session appends userId and then
    // ticket after them.
    const std::vector<std::string> device = {"Content-Type", "deviceToken", "deviceType",
                                             "version"};
    std::vector<std::string> withSession = device;
    withSession.push_back("userId");
    withSession.push_back("ticket");

    auto guest = sendOne();
    EXPECT_EQ(guest.method, "POST");
    // The target equals the bare path, so the parameters travel only in the body and never in a
    // query string.
    EXPECT_EQ(guest.target, serverPath(path));  // no query string
    // With no parameters the body is the empty object "{}", not an empty body.
    EXPECT_EQ(guest.body, "{}");
    EXPECT_EQ(headerNames(guest), device);
    EXPECT_EQ(guest.header("Content-Type"), "application/json");
    // hasHeader tells a present-but-empty header from an absent one: deviceToken is always sent,
    // even when its value is "".
    EXPECT_TRUE(guest.hasHeader("deviceToken"));
    EXPECT_EQ(guest.header("deviceToken"), "");
    EXPECT_EQ(guest.header("deviceType"), "1");
    EXPECT_EQ(guest.header("version"), "2.3.4");

    // With a full session both session headers appear, carrying exactly the cached values.
    store.cacheUserIDAndTicket("10086", "tk-abc");
    auto signedIn = sendOne();
    EXPECT_EQ(headerNames(signedIn), withSession);
    EXPECT_EQ(signedIn.header("userId"), "10086");
    EXPECT_EQ(signedIn.header("ticket"), "tk-abc");
    EXPECT_EQ(signedIn.body, "{}");

    store.logOut();
    auto afterLogout = sendOne();
    EXPECT_EQ(headerNames(afterLogout), device);

    // Half a session (a ticket without a user id) is no session.
    store.cacheUserIDAndTicket("", "tk-abc");
    // An empty user id with a ticket gives the device-only names, so userId and ticket are dropped
    // together rather than one at a time.
    EXPECT_EQ(headerNames(sendOne()), device);
}

// One thread kept for the whole test, so what a thread keeps between requests is exercised.
class OtherThread {
public:
    // thread_ is declared last, so mutex_, changed_, job_ and stopping_ are already constructed
    // when serve() starts on the new thread.
    OtherThread() : thread_([this] { serve(); }) {}
    // Sets stopping_ under the lock so serve() cannot miss it between checking and waiting, wakes
    // it, then joins. run() blocks until its job is done, so no job is pending here.
    ~OtherThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // Runs `job` there and waits for it.
    void run(std::function<void()> job) {
        // The job is stored under the lock. serve() sees it only when this thread releases the
        // lock inside wait, and wait returns once serve() has cleared job_ after running it.
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = std::move(job);
        changed_.notify_all();
        // One condition variable carries both directions, which is why notify_all is used: either
        // side may be the one waiting.
        changed_.wait(lock, [&] { return !job_; });
    }

private:
    // Holds the lock except while waiting and runs every job on this same thread, so whatever the
    // client keeps per thread persists from one job to the next. A job runs with the lock held, so
    // it must not call run() itself.
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || job_; });
            // When a stop and a job are both pending, the stop wins.
            if (stopping_) return;
            job_();
            // Clearing job_ is what satisfies run()'s wait predicate; the notify below wakes it.
            job_ = nullptr;
            changed_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool stopping_ = false;
    std::thread thread_;
};

// Each thread keeps the header fields it built until the session or a setting moves: a request
// started on any thread after a sign-in, a sign-out or a new version carries the new fields.
TEST_F(WebClientTest, EveryThreadsRequestsCarryTheSessionAndVersionAsTheyStandNow) {
    auto& settings = foundation::Settings::shared();
    auto& store = shell::QVAPPSingleton::instance();
    OtherThread other;
    // Joins userId, ticket and version with "/". Absent fields come out empty, so a guest on
    // version 2.3.4 reads "//2.3.4".
    const auto fields = [](const net::HttpHeaders& h) {
        return h.value("userId") + "/" + h.value("ticket") + "/" + h.value("version");
    };
    // Reads the headers on the main thread and then on the kept thread. The kept thread built its
    // headers on earlier calls, so a stale per-thread copy would show up there.
    const auto onBoth = [&](const std::string& expected) {
        EXPECT_EQ(fields(WebClient::requestHeaders()), expected) << "main thread";
        std::string there;
        // run() returns only after the job has written `there`, and the mutex orders that write
        // before the read below.
        other.run([&] { there = fields(WebClient::requestHeaders()); });
        EXPECT_EQ(there, expected) << "another thread";
    };

    settings.set("bundle.shortVersion", "2.3.4");
    onBoth("//2.3.4");
    // Each step changes one thing: a sign-in, a different session, a new version, then a logout.
    // Every step is checked on both threads.
    store.cacheUserIDAndTicket("10086", "tk-abc");
    onBoth("10086/tk-abc/2.3.4");
    store.cacheUserIDAndTicket("10087", "tk-new");
    onBoth("10087/tk-new/2.3.4");
    settings.set("bundle.shortVersion", "2.4.0");
    onBoth("10087/tk-new/2.4.0");
    store.logOut();
    onBoth("//2.4.0");
}

// A plain page's body is written without a dictionary; it must be the very text the
// dictionary gives.
TEST_F(WebClientTest, APlainPagesBodyIsTheTextOfThePageDictionary) {
    // Includes zero, negatives and both int64 extremes, where a hand-built number text is most
    // likely to differ from the JSON writer's.
    for (const std::int64_t page : {std::int64_t{1}, std::int64_t{2}, std::int64_t{0}, std::int64_t{-1},
                                    std::numeric_limits<std::int64_t>::max(),
                                    std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(page);
        OrderedJson dict;
        WebClient::addPageParameter(dict, page);
        // For page 1 both sides must read {"p":1,"size":20}: the direct text and the text of the
        // dictionary addPageParameter fills.
        EXPECT_EQ(WebClient::pageBodyText(page), WebClient::dictionaryToJson(dict));
    }
    // And it is what reaches the server for a paged list.
    ASSERT_TRUE(hotestLiveRooms().has_value());
    const auto requests = server.requestsFor(serverPath("/open/getHotestLive"));
    ASSERT_FALSE(requests.empty());
    // The page key comes before the size key, as addPageParameter writes them into an empty
    // dictionary.
    EXPECT_EQ(requests.back().body, R"({"p":1,"size":20})");
}

// Request model mixing optional text members with plain scalars. It shows which keys
// parameterDictionary writes: unset text is left out, while scalars at their zero defaults are
// still sent.
struct ProfileRequest : api::BaseRequest {
    std::optional<std::string> nickName;
    std::optional<std::string> hoby;
    std::int64_t age = 0;
    double height = 0;
    bool isPublic = false;
    static void describe(foundation::ModelMapper::Fields<ProfileRequest>& f) {
        f.field("nickName", &ProfileRequest::nickName);
        f.field("hoby", &ProfileRequest::hoby);
        f.field("age", &ProfileRequest::age);
        f.field("height", &ProfileRequest::height);
        f.field("isPublic", &ProfileRequest::isPublic);
    }
};

// Only optional members, so a default instance maps to an empty dictionary and the body "{}".
struct TextOnlyRequest : api::BaseRequest {
    std::optional<std::string> a;
    std::optional<std::string> b;
    static void describe(foundation::ModelMapper::Fields<TextOnlyRequest>& f) {
        f.field("a", &TextOnlyRequest::a);
        f.field("b", &TextOnlyRequest::b);
    }
};

TEST_F(WebClientTest, BodyIsTheCompactJsonTextOfTheParameters) {
    // Answers every echo request alike; only the recorded body matters here.
    server.onRequest(serverPath("/open/echo"), [](const FixtureServer::RecordedRequest&) {
        return Reply::json(R"({"success":true})");
    });
    ProfileRequest profile;
    // hoby stays unset and height keeps its default 0, so the body has nickName, age, height and
    // isPublic.
    profile.nickName = "小明";
    profile.age = 18;
    profile.isPublic = true;
    OrderedJson paged;
    WebClient::addPageParameter(paged, 2);
    // A quote inside a value checks escaping: it must reach the body as \" within the string.
    paged["keyword"] = "a\"b";

    struct Case {
        const char* name;
        std::optional<OrderedJson> parameters;  // nullopt: no parameters at all
        std::string body;
    };
    const std::vector<Case> cases = {
        {"none", std::nullopt, "{}"},
        {"unset dictionary", OrderedJson(), "{}"},
        {"request model, absent text left out, scalars always sent",
         api::parameterDictionary(profile),
         R"({"nickName":"小明","age":18,"height":0.0,"isPublic":true})"},
        {"text-only model with nothing set", api::parameterDictionary(TextOnlyRequest{}), "{}"},
        {"the empty base", api::parameterDictionary(api::BaseRequest{}), "{}"},
        {"paging keys then more", paged, R"({"p":2,"size":20,"keyword":"a\"b"})"},
        {"page status", api::PageStatus(0, 10).getParameterDictionary(), R"({"p":1,"size":10})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        Outcome outcome;
        // Passes nullptr for "none" and a pointer to the dictionary otherwise; both an absent
        // dictionary and an unset one must give "{}".
        send("/open/echo", outcome, c.parameters ? &*c.parameters : nullptr);
        ASSERT_TRUE(runUntilDone(outcome));
        const auto requests = server.requestsFor(serverPath("/open/echo"));
        ASSERT_EQ(requests.size(), 1u);
        // Doubles are written in their shortest form by the JSON writer ("0.0").
        Json sent;
        // Compares parsed values rather than text, so a number spelled 0 or 0.0 still matches. Key
        // order is checked separately below.
        ASSERT_TRUE(foundation::parseJson(requests[0].body, sent));
        Json expected;
        ASSERT_TRUE(foundation::parseJson(c.body, expected));
        EXPECT_EQ(sent, expected) << requests[0].body;
        // Key order is the declaration order.
        std::vector<std::string> sentKeys;
        std::vector<std::string> expectedKeys;
        // OrderedJson keeps keys in the order they were parsed, so these key lists show the body's
        // actual order.
        OrderedJson sentOrdered = OrderedJson::parse(requests[0].body);
        OrderedJson expectedOrdered = OrderedJson::parse(c.body);
        for (auto it = sentOrdered.begin(); it != sentOrdered.end(); ++it) sentKeys.push_back(it.key());
        for (auto it = expectedOrdered.begin(); it != expectedOrdered.end(); ++it)
            expectedKeys.push_back(it.key());
        EXPECT_EQ(sentKeys, expectedKeys);
    }
}

TEST_F(WebClientTest, JsonRepliesReachTheReplyBlockAsTheEnvelope) {
    struct Case {
        const char* name;
        Reply reply;
        bool success;
        std::int64_t code;
        std::optional<std::string> msg;
        Json data;  // null: no data
    };
    // The cases show that the reply block gets every JSON-object reply, refusals included. Missing
    // success and code read as false and 0, and a null msg counts as absent while "" stays "".
    // Nulls are stripped from objects at every depth, but nulls inside arrays stay. An empty,
    // blank or non-object body gives an all-default envelope, still through the reply block.
    // Status 201 and the content types text/javascript with a charset and upper-case TEXT/JSON are
    // accepted.
    const std::vector<Case> cases = {
        {.name = "refusal is still a reply",
         .reply = Reply::json(R"({"success":false,"code":3,"msg":"余额不足","data":{"left":1}})"), .success = false,
         .code = 3, .msg = "余额不足", .data = Json{{"left", 1}}},
        {.name = "null msg and data are absent",
         .reply = Reply::json(R"({"success":true,"code":0,"msg":null,"data":null})"), .success = true, .code = 0,
         .msg = std::nullopt, .data = Json()},
        {.name = "absent msg", .reply = Reply::json(R"({"success":true})"), .success = true, .code = 0,
         .msg = std::nullopt, .data = Json()},
        {.name = "empty msg stays empty", .reply = Reply::json(R"({"success":false,"msg":""})"), .success = false,
         .code = 0, .msg = "", .data = Json()},
        {.name = "nulls removed at every level, null array elements kept",
         .reply = Reply::json( R"({"success":true,"data":{"a":null,"b":{"c":null,"d":1},"dataList":[{"x":null,"y":2},null],"hasNextPage":true}})"),
         .success = true, .code = 0, .msg = std::nullopt,
         .data = Json::parse(R"({"b":{"d":1},"dataList":[{"y":2},null],"hasNextPage":true})")},
        {.name = "empty body: empty envelope", .reply = Reply::json(""), .success = false, .code = 0,
         .msg = std::nullopt, .data = Json()},
        {.name = "single blank: empty envelope", .reply = Reply::json(" "), .success = false, .code = 0,
         .msg = std::nullopt, .data = Json()},
        {.name = "JSON that is not an object: empty envelope", .reply = Reply::json("[1,2]"), .success = false,
         .code = 0, .msg = std::nullopt, .data = Json()},
        {.name = "text/javascript with a charset",
         .reply = Reply{.status = 201, .body = R"({"success":true,"code":7})", .contentType = "text/javascript; charset=utf-8"},
         .success = true, .code = 7, .msg = std::nullopt, .data = Json()},
        {.name = "text/json", .reply = Reply{.body = R"({"msg":"m"})", .contentType = "TEXT/JSON"}, .success = false,
         .code = 0, .msg = "m", .data = Json()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // replyOnce queues the reply for one request, so each case is answered by its own reply.
        server.replyOnce(serverPath("/open/x"), c.reply);
        Outcome outcome;
        auto task = send("/open/x", outcome);
        ASSERT_TRUE(runUntilDone(outcome));
        ASSERT_EQ(outcome.replies, 1);
        EXPECT_EQ(outcome.failures, 0);
        // The blocks receive the same task handle that send returned.
        EXPECT_EQ(outcome.task, task);
        const auto& envelope = *outcome.envelope;
        EXPECT_EQ(envelope.success, c.success);
        EXPECT_EQ(envelope.code, c.code);
        EXPECT_EQ(envelope.msg, c.msg);
        // data.json() is null when the envelope has no data.
        EXPECT_EQ(envelope.data.json(), c.data);
    }
    // The reply line is written for a refusal too.
    bool refusalLogged = false;
    // Looks for one log line holding the response marker, the refusal's success flag and its
    // message together, so the refusal's own reply line is what is found.
    for (const auto& line : logLines()) {
        if (line.find("=====debug response ==== ") != std::string::npos &&
            line.find(R"("success":false)") != std::string::npos &&
            line.find("余额不足") != std::string::npos) {
            refusalLogged = true;
        }
    }
    EXPECT_TRUE(refusalLogged);
}

TEST_F(WebClientTest, RepliesThatAreNotJsonSuccessesFailWithTheTransportText) {
    struct Case {
        const char* name;
        Reply reply;
        std::string text;
    };
    // HTTP 500 fails with ServerError's text even though its body is a JSON success. Other
    // statuses fail with the serializer's status text. Unparsable bodies, including 100000 levels
    // of nested arrays, fail with kUnreadableText. A content type outside the JSON ones fails with
    // a text naming it.
    const std::vector<Case> cases = {
        {"HTTP 500 with a JSON body", Reply::json(R"({"success":true,"msg":"ok"})", 500),
         qvtest::ServerError::kText},
        {"HTTP 404", Reply::json("{}", 404), net::JsonResponseSerializer::statusFailureText(404)},
        {"body that is not JSON", Reply{.garbage = true},
         net::JsonResponseSerializer::kUnreadableText},
        {"other content type", Reply{.body = "{}", .contentType = "text/html"},
         net::JsonResponseSerializer::contentTypeFailureText("text/html")},
        {"reply nested past the parser's limit",
         Reply::json(std::string(100000, '[') + std::string(100000, ']')),
         net::JsonResponseSerializer::kUnreadableText},
        // On the connection the earlier cases kept open: a copy sent again would be answered.
        {"dropped connection", Reply{.dropConnection = true}, net::HttpError::descriptionFor(net::HttpError::Code::ConnectionLost)},
    };
    // A second copy of any request would be answered with success.
    server.reply(serverPath("/open/x"), Reply::json(R"({"success":true})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce(serverPath("/open/x"), c.reply);
        // Counts this path's requests before sending. Exactly one more afterwards means no failure
        // is retried: a retry would have met the standing success reply and added a second
        // request.
        const std::size_t sentBefore = server.requestsFor(serverPath("/open/x")).size();
        Outcome outcome;
        auto task = send("/open/x", outcome);
        ASSERT_TRUE(runUntilDone(outcome));
        EXPECT_EQ(outcome.replies, 0);
        ASSERT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.task, task);
        EXPECT_EQ(outcome.errorText, c.text);
        EXPECT_EQ(server.requestsFor(serverPath("/open/x")).size(), sentBefore + 1)
            << "the request went out once";
    }
    // The unreachable server: the net layer's own description.
    foundation::Settings::shared().set("server.host", "127.0.0.1:1");
    Outcome outcome;
    send("/open/x", outcome);
    ASSERT_TRUE(runUntilDone(outcome));
    EXPECT_EQ(outcome.errorText, net::HttpError::descriptionFor(net::HttpError::Code::CannotConnect));
}

TEST_F(WebClientTest, Http401CancelsEverythingPendingPostsOnceAndCallsNoBlock) {
    // A 30-second delay keeps these requests in flight far longer than the test waits.
    server.reply(serverPath("/confined/held"), Reply{.delaySeconds = 30});
    server.reply(serverPath("/confined/expired"), Reply::json(R"({"msg":"ticket expired"})", 401));
    int relogins = 0;
    // The relogin notice is posted with no object; the token keeps the observer registered for the
    // whole test.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::kUserShouldReLoginNotificationIdentifier,
        [&](const foundation::Notification& note) {
            EXPECT_EQ(note.object(), nullptr);
            ++relogins;
        });

    Outcome held1;
    Outcome held2;
    send("/confined/held", held1);
    send("/confined/held", held2);
    // Waits until both held requests have reached the server, so they are in flight when the 401
    // arrives and the 401 cancels them.
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/confined/held"), 2, kWait));
    Outcome expired;
    send("/confined/expired", expired);

    // The held requests end only through the cancellation the 401 causes; runUntilIdle then drains
    // queued posts, so the relogin count is final.
    ASSERT_TRUE(loop().runUntil([&] { return held1.done() && held2.done(); }, kWait));
    runUntilIdle();
    EXPECT_EQ(relogins, 1);
    // The 401 request runs neither its reply block nor its failure block.
    EXPECT_FALSE(expired.done());
    for (const Outcome* held : {&held1, &held2}) {
        EXPECT_EQ(held->replies, 0);
        EXPECT_EQ(held->failures, 1);
        // A cancelled request fails with no text, unlike a transport failure, which carries one.
        EXPECT_EQ(held->errorText, std::nullopt);
    }
    // Every task is gone afterwards, the 401 one included.
    EXPECT_EQ(client->taskCount(), 0u);
    // The stored session is left alone; the shell decides.
    EXPECT_TRUE(logContains("requestBody error: " + net::JsonResponseSerializer::statusFailureText(401) +
                            "/confined/expired"));

    // A second 401 reply posts again.
    Outcome again;
    // A later 401 posts the relogin notice again; nothing holds it back to once per session.
    send("/confined/expired", again);
    ASSERT_TRUE(loop().runUntil([&] { return relogins == 2; }, kWait));
    EXPECT_FALSE(again.done());
}

// Each end of a request reaches the finished observers once, after its block: a reply, a
// transport failure, a cancellation, and the 401 end, whose blocks never run.
TEST_F(WebClientTest, EveryEndOfARequestIsSignalledOnceAfterItsBlockThe401EndToo) {
    server.reply(serverPath("/open/ok"), Reply::json(R"({"success":true})"));
    server.reply(serverPath("/open/broken"), Reply{.garbage = true});
    server.reply(serverPath("/confined/held"), Reply{.delaySeconds = 30});
    server.reply(serverPath("/confined/expired"), Reply::json(R"({"msg":"ticket expired"})", 401));

    std::vector<WebClient::Task> ends;
    std::vector<std::string> order;
    // The token in `observation` keeps the finished observer registered; `order` records each
    // block and each end in the sequence they happen.
    auto observation = client->observeRequestFinished([&](const WebClient::Task& task, WebClient::RequestEnd) {
        ends.push_back(task);
        order.push_back("end");
    });
    // Wraps replyInto and errorInto so each block first notes which path it ran for. `path` is
    // captured by value because the blocks run after this lambda has returned.
    auto sendNoting = [&](const std::string& path, Outcome& outcome) {
        return client->requestBody(
            path, nullptr,
            [&, path](const api::WebClient::Task& task, const api::ResponseContainerModel& env) {
                order.push_back("reply " + path);
                replyInto(outcome)(task, env);
            },
            [&, path](const api::WebClient::Task& task, const std::optional<std::string>& text) {
                order.push_back("failure " + path);
                errorInto(outcome)(task, text);
            });
    };

    Outcome ok;
    Outcome broken;
    const auto okTask = sendNoting("/open/ok", ok);
    ASSERT_TRUE(runUntilDone(ok));
    const auto brokenTask = sendNoting("/open/broken", broken);
    ASSERT_TRUE(runUntilDone(broken));
    runUntilIdle();
    // Each request's block runs before its end is signalled, for a reply and for a transport
    // failure alike.
    EXPECT_EQ(order, (std::vector<std::string>{"reply /open/ok", "end", "failure /open/broken", "end"}));
    EXPECT_EQ(ends, (std::vector<WebClient::Task>{okTask, brokenTask}));

    // A 401 cancels the held request: both end once, the 401 one without any block.
    ends.clear();
    order.clear();
    Outcome held;
    Outcome expired;
    const auto heldTask = sendNoting("/confined/held", held);
    // The held request must reach the server before the 401 is sent, or it would not be in flight
    // to be cancelled.
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/confined/held"), 1, kWait));
    const auto expiredTask = sendNoting("/confined/expired", expired);
    // Two ends are due: the held request's cancellation and the 401's own end.
    ASSERT_TRUE(loop().runUntil([&] { return ends.size() == 2; }, kWait));
    runUntilIdle();
    EXPECT_FALSE(expired.done());
    EXPECT_EQ(held.failures, 1);
    // Each task ends exactly once, and only the held request runs a block.
    EXPECT_EQ(std::count(ends.begin(), ends.end(), expiredTask), 1);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), heldTask), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), std::string("failure /confined/held")), 1);

    // A removed observer hears nothing more.
    observation.remove();
    Outcome after;
    sendNoting("/open/ok", after);
    ASSERT_TRUE(runUntilDone(after));
    runUntilIdle();
    EXPECT_EQ(ends.size(), 2u);
}

// An observer that removes another not yet reached silences it; one added meanwhile waits for
// the next end.
TEST_F(WebClientTest, FinishedObserversChangedDuringACallFollowTheSnapshotRules) {
    server.reply(serverPath("/open/ok"), Reply::json(R"({"success":true})"));
    std::vector<std::string> heard;
    // Both tokens are declared before `first`, so its callback refers to live objects; `added` is
    // filled from inside that callback.
    foundation::ObservationToken second;
    foundation::ObservationToken added;
    // While being called, `first` removes `second` and registers a new observer.
    auto first = client->observeRequestFinished([&](const WebClient::Task&, WebClient::RequestEnd) {
        heard.push_back("first");
        second.remove();
        added = client->observeRequestFinished(
            [&](const WebClient::Task&, WebClient::RequestEnd) { heard.push_back("added"); });
    });
    second = client->observeRequestFinished(
        [&](const WebClient::Task&, WebClient::RequestEnd) { heard.push_back("second"); });

    Outcome one;
    send("/open/ok", one);
    ASSERT_TRUE(runUntilDone(one));
    runUntilIdle();
    // Only "first" is heard. Removing `second`, which had not yet been reached, silences it for
    // this end, and the observer added during the call is not called for it.
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

// The request-finished signal: every request ends there exactly once, after its block, with how
// it ended; a 401, which runs no block, too (also for the requests the 401 cancels).
TEST_F(WebClientTest, EveryEndOfARequestReachesTheFinishedSignalOnceAfterItsBlock) {
    using End = WebClient::RequestEnd;
    // A JSON refusal is still a reply, so it ends as Replied, not Failed.
    server.reply(serverPath("/open/ok"), Reply::json(R"({"success":false,"msg":"不行"})"));
    server.reply(serverPath("/open/bad"), Reply::json("{}", 500));
    server.reply(serverPath("/open/held"), Reply{.delaySeconds = 30});
    server.reply(serverPath("/confined/expired"), Reply::json(R"({"msg":"ticket expired"})", 401));
    std::vector<std::string> events;  // blocks and signals, in order
    // Turns each end into a word for the event log; "?" covers any value outside the switch.
    auto name = [](End end) {
        switch (end) {
            case End::Replied: return "replied";
            case End::Failed: return "failed";
            case End::Cancelled: return "cancelled";
            case End::Unauthorized: return "unauthorized";
        }
        return "?";
    };
    // Filled right after requestBody returns, before the loop runs, so every signal finds its
    // task's label. operator[] would add an empty label for a task never sent.
    std::map<WebClient::Task, std::string> labels;
    auto every = client->observeRequestFinished([&](const WebClient::Task& task, End end) {
        events.push_back("signal " + labels[task] + " " + name(end));
    });
    auto sendLabelled = [&](const std::string& path, const std::string& label) {
        auto task = client->requestBody(
            path, nullptr,
            [&events, label](const WebClient::Task&, const api::ResponseContainerModel&) {
                events.push_back("block " + label);
            },
            [&events, label](const WebClient::Task&, const std::optional<std::string>&) {
                events.push_back("block " + label);
            });
        labels[task] = label;
        return task;
    };

    auto replied = sendLabelled("/open/ok", "ok");
    std::vector<End> ownEnds;
    auto own = client->observeRequestFinished(replied, [&](End end) { ownEnds.push_back(end); });
    ASSERT_TRUE(loop().runUntil([&] { return events.size() == 2; }, kWait));
    EXPECT_EQ(events, (std::vector<std::string>{"block ok", "signal ok replied"}));
    EXPECT_EQ(ownEnds, (std::vector<End>{End::Replied}));

    events.clear();
    sendLabelled("/open/bad", "bad");
    ASSERT_TRUE(loop().runUntil([&] { return events.size() == 2; }, kWait));
    EXPECT_EQ(events, (std::vector<std::string>{"block bad", "signal bad failed"}));

    events.clear();
    auto cancelled = sendLabelled("/open/held", "cancelled");
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/open/held"), 1, kWait));
    // Cancelling runs the failure block, then the signal with Cancelled.
    client->removeOperation(cancelled);
    ASSERT_TRUE(loop().runUntil([&] { return events.size() == 2; }, kWait));
    EXPECT_EQ(events, (std::vector<std::string>{"block cancelled", "signal cancelled cancelled"}));

    // The 401 runs no block but ends in the signal, and the request it cancels ends there too.
    events.clear();
    auto held = sendLabelled("/open/held", "held");
    // Two requests to this path are awaited because the cancelled one above was recorded too.
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/open/held"), 2, kWait));
    auto expired = sendLabelled("/confined/expired", "expired");
    std::vector<End> expiredEnds;
    auto expiredOwn = client->observeRequestFinished(expired, [&](End end) { expiredEnds.push_back(end); });
    ASSERT_TRUE(loop().runUntil([&] { return events.size() == 3; }, kWait));
    runUntilIdle();
    // The 401's signal comes first, then the held request's block and its Cancelled signal, so the
    // Unauthorized end comes before the ends it causes.
    EXPECT_EQ(events, (std::vector<std::string>{"signal expired unauthorized", "block held", "signal held cancelled"}));
    EXPECT_EQ(expiredEnds, (std::vector<End>{End::Unauthorized}));
    EXPECT_EQ(ownEnds.size(), 1u) << "an observer of one task hears only it";

    // Without its token an observer hears nothing more.
    every.remove();
    events.clear();
    // With `every` removed only the block appears, so one event is awaited.
    sendLabelled("/open/ok", "later");
    ASSERT_TRUE(loop().runUntil([&] { return events.size() == 1; }, kWait));
    runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"block later"}));
}

TEST_F(WebClientTest, CancelledRequestFailsWithoutText) {
    server.reply(serverPath("/open/held"), Reply{.delaySeconds = 30});
    Outcome cancelledOne;
    Outcome other;
    auto task = send("/open/held", cancelledOne);
    send("/open/held", other);
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/open/held"), 2, kWait));

    client->removeOperation(task);
    client->removeOperation(nullptr);  // nothing
    ASSERT_TRUE(runUntilDone(cancelledOne));
    EXPECT_EQ(cancelledOne.replies, 0);
    EXPECT_EQ(cancelledOne.failures, 1);
    EXPECT_EQ(cancelledOne.errorText, std::nullopt);
    EXPECT_EQ(cancelledOne.task, task);
    EXPECT_FALSE(other.done());

    // Cancelling everything ends the remaining request the same way, with no text.
    client->removeAllOperation();
    ASSERT_TRUE(runUntilDone(other));
    EXPECT_EQ(other.errorText, std::nullopt);
}

TEST_F(WebClientTest, EmptyBlocksAreNeverCalled) {
    server.reply(serverPath("/open/ok"), Reply::json(R"({"success":true})"));
    server.reply(serverPath("/open/bad"), Reply::json("{}", 500));
    server.reply(serverPath("/open/held"), Reply{.delaySeconds = 30});

    // Empty std::function blocks for every kind of end: a reply, a transport failure and a
    // cancellation.
    client->requestBody("/open/ok", nullptr, {}, {});
    client->requestBody("/open/bad", nullptr, {}, {});
    auto held = client->requestBody("/open/held", nullptr, {}, {});
    // Counts requests on all paths, so all three are in flight before the cancel.
    ASSERT_TRUE(server.waitForRequests(3, kWait));
    client->removeOperation(held);
    // All three tasks end even with no block to run.
    ASSERT_TRUE(loop().runUntil([&] { return client->taskCount() == 0; }, kWait));
    runUntilIdle();
    SUCCEED();  // reaching here without a crash is the point
}

TEST_F(WebClientTest, RequestsFromSeveralThreadsKeepTheirOwnHeadersAndBodies) {
    server.onRequest(serverPath("/confined/echo"), [](const FixtureServer::RecordedRequest& r) {
        // Echoes the request body back as data, so each reply carries its own seq and thread.
        return Reply::json(R"({"success":true,"data":)" + r.body + "}");
    });
    auto& store = shell::QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("u1", "t1");

    constexpr int kThreads = 8;
    constexpr int kPerThread = 10;
    constexpr int kTotal = kThreads * kPerThread;
    // Indexed by seq = thread * kPerThread + i; each slot is touched only by the blocks of its own
    // request.
    std::vector<std::optional<std::int64_t>> echoed(kTotal);
    std::vector<int> calls(kTotal, 0);
    std::atomic<int> started{0};
    // The threads spin until the main thread has made its first session change, then send while
    // the session keeps changing.
    std::atomic<bool> go{false};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i) {
                // Thread 3's fifth request, for example, gets seq 3 * 10 + 4 = 34.
                const int seq = t * kPerThread + i;
                OrderedJson parameters;
                parameters["seq"] = seq;
                parameters["thread"] = "t" + std::to_string(t);
                client->requestBody(
                    "/confined/echo", &parameters,
                    [&, seq](const WebClient::Task&, const api::ResponseContainerModel& reply) {
                        echoed[seq] = reply.data.int64("seq");
                        ++calls[seq];
                    },
                    [&, seq](const WebClient::Task&, const std::optional<std::string>&) {
                        ++calls[seq];
                    });
                // Counts requests handed to the client; the main thread keeps changing the session
                // until all 80 have been started.
                ++started;
            }
        });
    }
    // Meanwhile the session changes on the main thread.
    int round = 0;
    while (started.load() < kTotal) {
        // Cycles through two full sessions and a logout, so requests built meanwhile may carry
        // either session or none.
        switch (round++ % 3) {
            case 0:
                store.cacheUserIDAndTicket("u2", "t2");
                break;
            case 1:
                store.logOut();
                break;
            default:
                store.cacheUserIDAndTicket("u1", "t1");
                break;
        }
        go = true;
    }
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(loop().runUntil(
        [&] {
            for (int n : calls) {
                if (n == 0) return false;
            }
            return true;
        },
        kWait));

    for (int seq = 0; seq < kTotal; ++seq) {
        EXPECT_EQ(calls[seq], 1) << seq;
        EXPECT_EQ(echoed[seq], seq) << seq;
    }
    const auto seen = server.requestsFor(serverPath("/confined/echo"));
    ASSERT_EQ(seen.size(), static_cast<size_t>(kTotal));
    std::set<int> sequences;
    for (const auto& request : seen) {
        const Json body = Json::parse(request.body);
        const int seq = body["seq"].get<int>();
        // seq / kPerThread recovers the sending thread, so 34 must carry "t3"; no body was crossed
        // between threads.
        EXPECT_EQ(body["thread"], "t" + std::to_string(seq / kPerThread));
        sequences.insert(seq);
        // Never one session's user id with another's ticket.
        const std::string userId = request.header("userId");
        const std::string ticket = request.header("ticket");
        // userId and ticket are present or absent together, and when present they come from the
        // same session.
        EXPECT_EQ(request.hasHeader("userId"), request.hasHeader("ticket"));
        if (request.hasHeader("userId")) {
            EXPECT_TRUE((userId == "u1" && ticket == "t1") || (userId == "u2" && ticket == "t2"))
                << userId << " " << ticket;
        }
        EXPECT_EQ(request.header("deviceType"), "1");
    }
    EXPECT_EQ(sequences.size(), static_cast<size_t>(kTotal));
}

TEST_F(WebClientTest, DebugLinesNeverShowSecrets) {
    server.reply(serverPath("/open/login"),
                 Reply::json(R"({"success":true,"code":0,"data":{"ticket":"tk-secret-9","txUserSig":"sig-secret-8","userId":"77"}})"));
    OrderedJson parameters;
    parameters["phone"] = "13800000000";
    parameters["password"] = "pw-secret-7";
    parameters["verifyCode"] = "123456";
    Outcome outcome;
    send("/open/login", outcome, &parameters);
    ASSERT_TRUE(runUntilDone(outcome));
    ASSERT_EQ(outcome.replies, 1);
    // Masking touches only the log: the caller still gets the full ticket.
    EXPECT_EQ(outcome.envelope->data.text("ticket"), "tk-secret-9");  // the caller gets it all

    const std::string url = server.url(serverPath("/open/login"));
    // The request line shows the URL, then " postbody" and the body, with the phone value replaced
    // by "***".
    EXPECT_TRUE(logContains("请求的url:" + url + " postbody{\"phone\":\"***\""));
    EXPECT_TRUE(logContains(url + "=====debug response ==== {"));
    EXPECT_TRUE(logContains("\"code\":0"));  // the numeric status stays readable
    // None of the sent or received secret values appears anywhere in the log, neither the
    // request's three values nor the reply's ticket and signature.
    for (const char* secret : {"13800000000", "pw-secret-7", "123456", "tk-secret-9", "sig-secret-8"}) {
        EXPECT_FALSE(logContains(secret)) << secret;
    }
    // An empty reply body is logged as absent.
    server.reply(serverPath("/open/empty"), Reply::json(""));
    Outcome empty;
    send("/open/empty", empty);
    ASSERT_TRUE(runUntilDone(empty));
    // An empty reply body is logged as "(null) " after the response marker.
    EXPECT_TRUE(logContains(server.url(serverPath("/open/empty")) +
                            "=====debug response ==== (null) "));
}

TEST_F(WebClientTest, ReplyTextIsMadeOnlyWhenTheDebugLineIsWritten) {
    net::HttpResponse response;
    response.statusCode = 200;
    response.headers.add("Content-Type", "application/json");
    response.body = R"({"success":true,"msg":null,"data":{"dataList":[{"id":"7","x":null}]}})";
    const std::string url = "http://h/quenvox-web/open/list";

    // At Info no reply text is built and no debug line is written, yet the envelope is still
    // parsed, with the null msg and x stripped.
    foundation::Log::setLevel(foundation::Log::Level::Info);  // the running app's default
    const auto quiet = WebClient::readReply(response, url);
    ASSERT_TRUE(quiet.ok);
    EXPECT_EQ(quiet.replyText, std::nullopt);
    EXPECT_EQ(quiet.envelope.data.json(), Json::parse(R"({"dataList":[{"id":"7"}]})"));
    EXPECT_FALSE(logContains("=====debug response"));

    // The line shows the body as it came, not a copy written from the parsed reply.
    foundation::Log::setLevel(foundation::Log::Level::Debug);
    // At Debug the reply text is the body byte for byte, null msg included, not text written back
    // from the parsed envelope.
    const auto told = WebClient::readReply(response, url);
    EXPECT_EQ(told.replyText, response.body);
    EXPECT_EQ(told.envelope.data.json(), quiet.envelope.data.json());
    EXPECT_TRUE(logContains(url + "=====debug response ==== " + response.body + " "));
}

TEST_F(WebClientTest, ALongReplyIsLoggedByItsStartWithSecretsCutThereStillMasked) {
    // A record whose ticket starts just before the cut and ends after it, behind rooms in Chinese
    // (3-byte characters), so the cut lands inside a character as often as not.
    std::string rooms;
    for (int i = 0; i < 40; ++i) rooms += R"({"name":"直播间)" + std::to_string(i) + R"("},)";
    std::string body = R"({"success":true,"code":0,"data":{"pad":")";
    // Pads so the body reaches kLoggedReplyBytes - 20 bytes. The 12 bytes of `","ticket":"` then
    // start the ticket value 8 bytes before the cut, and the 28-byte value runs past it.
    // kLoggedReplyBytes must exceed the prefix plus 20, or this size wraps.
    body += std::string(WebClient::kLoggedReplyBytes - body.size() - 20, 'p');
    body += R"(","ticket":"tk-secret-straddling-the-cut","dataList":[)" + rooms + R"({}]}})";
    ASSERT_GT(body.size(), WebClient::kLoggedReplyBytes);
    net::HttpResponse response;
    response.statusCode = 200;
    response.headers.add("Content-Type", "application/json");
    response.body = body;
    const std::string url = "http://h/quenvox-web/open/list";

    foundation::Log::setLevel(foundation::Log::Level::Debug);
    const auto outcome = WebClient::readReply(response, url);
    ASSERT_TRUE(outcome.ok);
    ASSERT_TRUE(outcome.replyText);
    // The cut text ends with "…[", the full body size and " bytes]"; a 3000-byte body, for
    // example, ends in "…[3000 bytes]".
    const std::string marker = "…[" + std::to_string(body.size()) + " bytes]";
    ASSERT_GT(outcome.replyText->size(), marker.size());
    const std::string shown = outcome.replyText->substr(0, outcome.replyText->size() - marker.size());
    EXPECT_EQ(outcome.replyText->substr(shown.size()), marker);
    EXPECT_LE(shown.size(), WebClient::kLoggedReplyBytes);
    // What comes before the marker is the start of the body as received, at most kLoggedReplyBytes
    // long.
    EXPECT_EQ(body.compare(0, shown.size(), shown), 0);  // the start of the body, as received
    EXPECT_EQ(outcome.envelope.data.text("ticket"), "tk-secret-straddling-the-cut");
    // The key and its mask show even though the value was cut. Not even the value's first five
    // bytes, "tk-se", reach the log.
    EXPECT_TRUE(logContains(R"("ticket":"***)"));
    EXPECT_FALSE(logContains("tk-se"));

    // Wherever the cut falls, it never splits a character.
    for (std::size_t shift = 0; shift < 3; ++shift) {
        // The body is `shift` spaces, the 9-byte `{"data":"`, 200 three-byte characters (600
        // bytes) and `"}`.
        response.body = std::string(shift, ' ') + R"({"data":")" +
                        [] {
                            std::string text;
                            for (int i = 0; i < 200; ++i) text += "间";
                            return text;
                        }() +
                        R"("})";
        const auto cut = WebClient::readReply(response, url);
        ASSERT_TRUE(cut.replyText);
        const std::string start = cut.replyText->substr(0, cut.replyText->find("…["));
        // After removing the spaces and the 9-byte prefix, the shown length must be whole 3-byte
        // characters.
        EXPECT_EQ((start.size() - shift - 9) % 3, 0u) << shift;
        // The cut steps back at most 2 bytes, to the start of the character it would split.
        EXPECT_GE(start.size(), WebClient::kLoggedReplyBytes - 2);
    }
}

TEST_F(WebClientTest, ServerAddressComesFromTheSettings) {
    auto& settings = foundation::Settings::shared();
    settings.set("server.host", "api.example.com:8443");
    struct Case {
        std::optional<std::string> scheme;  // nullopt: not set
        std::string url;
    };
    // A missing or empty scheme gives http, and the scheme is lower-cased. "/quenvox-web" is
    // always put between the host and the path.
    const std::vector<Case> cases = {
        {std::nullopt, "http://api.example.com:8443/quenvox-web/open/getFlag"},
        {"", "http://api.example.com:8443/quenvox-web/open/getFlag"},
        {"https", "https://api.example.com:8443/quenvox-web/open/getFlag"},
        {"HTTPS", "https://api.example.com:8443/quenvox-web/open/getFlag"},
    };
    for (const auto& c : cases) {
        if (c.scheme) {
            settings.set("server.scheme", *c.scheme);
        } else {
            settings.unset("server.scheme");
        }
        EXPECT_EQ(api::serverUrl("/open/getFlag"), c.url);
    }
    // kServerHost is the configured host with the "/quenvox-web" prefix.
    EXPECT_EQ(api::kServerHost(), "api.example.com:8443/quenvox-web");
}

TEST_F(WebClientTest, PushUserLoginNotificationPostsBothNoticesInOrder) {
    std::vector<std::string> seen;
    // Registered under the empty name and filtering by name itself, so it sees both notices and
    // the order they come in.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "", [&](const foundation::Notification& note) {
            if (note.name() == shell::kUserLoginNotificationName ||
                note.name() == shell::QXUIApplicationDidRegisterForRemoteNotifications) {
                EXPECT_EQ(note.object(), nullptr);
                EXPECT_TRUE(note.userInfo().empty());
                seen.push_back(note.name());
            }
        });
    client->pushUserLoginNotification();
    // Both notices arrive before pushUserLoginNotification returns, the login notice first, each
    // with no object and an empty userInfo.
    EXPECT_EQ(seen, (std::vector<std::string>{shell::kUserLoginNotificationName,
                                              shell::QXUIApplicationDidRegisterForRemoteNotifications}));
}

TEST_F(WebClientTest, AddPageParameterSetsPageAndSizeTwenty) {
    struct Case {
        const char* name;
        OrderedJson dict;
        std::int64_t page;
        std::string expected;
    };
    // size is always set to 20, replacing any earlier value. An existing p is overwritten in
    // place, keeping its position after userId. The page is sent as given, even when negative. A
    // non-object is replaced by a fresh object holding the two keys.
    const std::vector<Case> cases = {
        {"empty", OrderedJson::object(), 1, R"({"p":1,"size":20})"},
        {"unset", OrderedJson(), 0, R"({"p":0,"size":20})"},
        {"replaces size, keeps others", OrderedJson::parse(R"({"size":50,"userId":"7","p":9})"), 3,
         R"({"size":20,"userId":"7","p":3})"},
        {"page sent unchanged", OrderedJson::object(), -2, R"({"p":-2,"size":20})"},
        {"not a dictionary", OrderedJson::array({1}), 4, R"({"p":4,"size":20})"},
    };
    // Takes each case by copy so its dictionary can be changed although `cases` is const.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        WebClient::addPageParameter(c.dict, c.page);
        EXPECT_EQ(WebClient::dictionaryToJson(c.dict), c.expected);
    }
}

// Page 0 becomes page 1; any other page, even negative, and any size, even 0, pass through
// unchanged. Both forms of getParameterDictionary must give the same text.
TEST(PageStatusTest, FirstPageWhenZeroAndSizeAsGiven) {
    struct Case {
        std::int64_t page;
        std::int64_t size;
        std::int64_t p;
        std::string json;
    };
    const std::vector<Case> cases = {
        {0, 10, 1, R"({"p":1,"size":10})"},
        {3, 20, 3, R"({"p":3,"size":20})"},
        {-1, 0, -1, R"({"p":-1,"size":0})"},
    };
    for (const auto& c : cases) {
        const auto status = api::PageStatus::statusWithPageNo(c.page, c.size);
        EXPECT_EQ(status.p, c.p);
        EXPECT_EQ(status.size, c.size);
        EXPECT_EQ(WebClient::dictionaryToJson(status.getParameterDictionary()), c.json);
        OrderedJson out;
        status.getParameterDictionary(out);
        EXPECT_EQ(WebClient::dictionaryToJson(out), c.json);
    }
}

TEST_F(WebClientTest, DeviceInfoDictionaryKeepsItsTokenAndFollowsThePushToken) {
    foundation::Settings::shared().set("bundle.shortVersion", "3.1.0");
    auto& store = shell::QVAPPSingleton::instance();
    // Before any push token is set, the dictionary has deviceType 1, the configured version and a
    // text deviceToken, but no notificationToken key.
    const Json first = client->getDeviceInfoDic();
    EXPECT_FALSE(first.contains("notificationToken"));
    EXPECT_EQ(first["deviceType"], 1);
    EXPECT_EQ(first["clientVersion"], "3.1.0");
    ASSERT_TRUE(first["deviceToken"].is_string());

    store.setDeviceNotificationToken("push-1");
    const Json second = client->getDeviceInfoDic();
    // The device token is taken once and kept, while notificationToken follows the store.
    EXPECT_EQ(second["deviceToken"], first["deviceToken"]);  // taken once
    EXPECT_EQ(second["notificationToken"], "push-1");
    // The same dictionary object is returned each time, not a fresh copy.
    EXPECT_EQ(&client->getDeviceInfoDic(), &client->getDeviceInfoDic());

    // Clearing the push token removes the key rather than leaving it empty.
    store.setDeviceNotificationToken(std::nullopt);
    EXPECT_FALSE(client->getDeviceInfoDic().contains("notificationToken"));
}

TEST_F(WebClientTest, SharedClientIsOneObject) {
    EXPECT_EQ(&WebClient::sharedClient(), &WebClient::sharedClient());
}

}  // namespace

namespace {

// Two rooms whose fields disagree in type: userId and viewerCount appear once as text and once as
// numbers. One room has a null field and the other an extra groupId, and hasNextPage is true. The
// mapped models are compared field for field through their JSON text.
const char* const kTwoRoomPage =
    R"({"code":0,"msg":"","success":true,"data":{"hasNextPage":true,"dataList":[)"
    R"({"name":"晚风","userId":"20001","viewerCount":1532,"roomId":"30001","secret":null},)"
    R"({"name":"清晨","userId":20002,"viewerCount":"7","roomId":"30002","groupId":"room-30002"}]}})";

// Writes each model back as JSON text, so vectors of rooms compare field for field with EXPECT_EQ.
std::vector<std::string> textsOf(const std::vector<live::LiveInfo>& rooms) {
    std::vector<std::string> texts;
    for (const auto& room : rooms) texts.push_back(foundation::ModelMapper::toJsonText(room));
    return texts;
}

}  // namespace

std::optional<std::vector<std::string>> WebClientTest::hotestLiveRooms() {
    std::vector<std::string> rooms;
    bool finished = false;
    client->getHotestLive(
        1,
        [&](const WebClient::Task&, const std::vector<live::LiveInfo>& list, bool hasNextPage) {
            rooms = textsOf(list);
            rooms.push_back(hasNextPage ? "hasNextPage" : "last page");
            finished = true;
        },
        [&](const std::optional<std::string>&) { finished = true; });
    // Either block sets `finished`. A failure leaves `rooms` empty, so the result is an empty
    // vector rather than nullopt; nullopt means only that nothing ended within kWait.
    if (!loop().runUntil([&] { return finished; }, kWait)) return std::nullopt;
    return rooms;
}

TEST_F(WebClientTest, AListReplyIsMappedOffTheMainLoopIntoTheModelsTheMainLoopWouldMap) {
    const std::string path = "/open/getHotestLive";
    server.reply(serverPath(path), Reply::json(kTwoRoomPage));
    std::atomic<int> mapperCalls{0};
    std::atomic<bool> mappedOnMain{false};
    // Wraps the list mapper the operation uses, counting its calls and noting whether it ran on
    // the main thread.
    api::ReplyMapper mapper = [&](const api::ResponseContainerModel& envelope) {
        ++mapperCalls;
        mappedOnMain = foundation::RunLoop::main().isMainThread();
        return api::OperationRules::listMapper<live::LiveInfo>()(envelope);
    };
    Outcome outcome;
    std::vector<std::string> handed;
    bool more = false;
    client->requestBody(
        path, nullptr,
        api::ReplyRule{[&](const WebClient::Task& task, const api::ResponseContainerModel& envelope) {
                           outcome.envelope = envelope;
                           api::OperationRules::page<live::LiveInfo>(
                               [&](const WebClient::Task&, const std::vector<live::LiveInfo>& rooms, bool hasNext) {
                                   handed = textsOf(rooms);
                                   more = hasNext;
                               })(task, envelope);
                           ++outcome.replies;
                       },
                       mapper},
        errorInto(outcome));
    ASSERT_TRUE(runUntilDone(outcome));
    EXPECT_EQ(mapperCalls.load(), 1);
    // The mapper ran exactly once, and not on the main thread.
    EXPECT_FALSE(mappedOnMain.load());
    ASSERT_TRUE(outcome.envelope && outcome.envelope->mapped);
    // What the main loop would have mapped from the same envelope, field for field.
    const auto here = api::OperationRules::dataListAs<live::LiveInfo>(*outcome.envelope);
    ASSERT_EQ(here.size(), 2u);
    EXPECT_EQ(handed, textsOf(here));
    EXPECT_TRUE(more);

    // The operation itself pairs the two, and a mapper of another type is not taken for it.
    const auto viaOperation = hotestLiveRooms();
    ASSERT_TRUE(viaOperation);
    std::vector<std::string> page = handed;
    page.push_back("hasNextPage");
    EXPECT_EQ(*viaOperation, page);
    // Replaces `mapped` with a value of another type. dataList does not take it for a LiveInfo
    // list and maps into `scratch` instead, giving the same rooms.
    api::ResponseContainerModel foreign = *outcome.envelope;
    foreign.mapped = std::make_shared<const std::any>(std::vector<int>{1, 2});
    std::vector<live::LiveInfo> scratch;
    EXPECT_EQ(textsOf(api::OperationRules::dataList<live::LiveInfo>(foreign, scratch)), handed);
}

TEST_F(WebClientTest, AReplyReadBeforeItsCancelStillEndsAsACancelledRequest) {
    const std::string path = "/open/getHotestLive";
    server.reply(serverPath(path), Reply::json(kTwoRoomPage));
    Outcome outcome;
    std::atomic<bool> read{false};
    auto task = client->requestBody(path, nullptr,
                                    api::ReplyRule{replyInto(outcome),
                                                   [&](const api::ResponseContainerModel&) {
                                                       read = true;
                                                       return std::any{};
                                                   }},
                                    errorInto(outcome));
    // The network thread has read the reply; its completion waits for the main loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!read && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(read.load());
    // Cancelling after the reply was read still ends the request as a cancellation: no reply
    // block, one failure, no text.
    client->removeOperation(task);
    ASSERT_TRUE(runUntilDone(outcome));
    EXPECT_EQ(outcome.replies, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.errorText, std::nullopt);
}

TEST_F(WebClientTest, OnceTheProcessExitsAReplyIsReadOnTheMainLoopInstead) {
    const std::string path = "/open/getHotestLive";
    server.reply(serverPath(path), Reply::json(kTwoRoomPage));
    const auto readOffTheLoop = hotestLiveRooms();
    ASSERT_TRUE(readOffTheLoop);
    ASSERT_EQ(readOffTheLoop->size(), 3u);
    EXPECT_EQ(readOffTheLoop->back(), "hasNextPage");

    // With the exit gate closed the reply is read on the main loop; the rooms and hasNextPage must
    // come out the same.
    foundation::ExitGate::close();
    const auto readOnTheLoop = hotestLiveRooms();
    // Reopens the gate before the asserts, because a failing ASSERT returns at once and would
    // leave the gate closed.
    foundation::ExitGate::reopenForTesting();
    ASSERT_TRUE(readOnTheLoop);
    EXPECT_EQ(*readOnTheLoop, *readOffTheLoop);
}

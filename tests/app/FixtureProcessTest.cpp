// The fixture process (quenvox-fixtures) as the app meets it: started as a program, spoken to
// over HTTP by the app's own server client.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "app/ChildProcess.h"
#include "fixtures/ApiCatalogue.h"
#include "fixtures/FixtureService.h"
#include "foundation/Json.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "im/ImClient.h"
#include "models/shell/LoginRequestModel.h"
#include "models/shell/UserInfo.h"
#include "net/CloudUploader.h"
#include "net/HttpSessionClient.h"
#include "support/FixtureSet.h"
#include "support/MainLoopFixture.h"
#include "support/RawConnection.h"
#include "support/TempDir.h"

namespace {

using fixtures::FixtureService;
using foundation::Json;

// Real seconds; only guards against hangs on a loaded machine.
constexpr double kStartWait = 60.0;
// Bound on each single wait for a reply, a log line or an exit; when it runs out, the wait fails
// and the test goes on or stops instead of hanging.
constexpr double kWait = 20.0;
// Passed as --media at every start; the default-reply test expects a room's pull address to be
// this value followed by /room1, so replies are built from it.
const std::string kMedia = "rtmp://127.0.0.1:1935/live";
const std::string kDemoPhone = "13800138000";
const std::string kDemoPassword = "demo1234";

// A socket on a free port of 127.0.0.1, listening or only bound; closed with it.
struct LoopbackPort {
    // Binding to port 0 lets the kernel choose a free loopback port, which getsockname then reads
    // back; if any step fails, port stays 0, and fd may still be open for the destructor to close.
    explicit LoopbackPort(bool listening) {
        // Close-on-exec keeps a fixture process started later from inheriting this socket, so the
        // socket is gone once close() runs here.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname treats length as in/out, so it starts as the size of the address buffer.
        socklen_t length = sizeof(address);
        // The && chain stops at the first failing call; listen runs only when listening was asked
        // for, so a merely bound socket holds the port without accepting.
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            (!listening || ::listen(fd, 1) == 0) &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            // sin_port is in network byte order; ntohs turns it into the number used in URLs and
            // --port.
            port = ntohs(address.sin_port);
        }
    }
    // Freeing is left to close(), so an early close() followed by destruction closes the
    // descriptor only once.
    ~LoopbackPort() { close(); }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;
    // Can be called more than once: resetting fd to -1 makes later calls, and the destructor, do
    // nothing.
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fd = -1;
    int port = 0;  // 0 when it could not be had
};

// The resident memory of a process in KiB; -1 when unreadable.
long residentKb(pid_t pid) {
    // /proc/<pid>/status is a Linux text file of "Key: value unit" lines; opening fails once the
    // process is gone, and the loop then never runs.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    // Reads one whitespace-separated word at a time; on the VmRSS: line, the next word is the
    // number, e.g. "VmRSS: 52340 kB" gives 52340.
    while (status >> key) {
        long value = 0;
        if (key == "VmRSS:" && status >> value) return value;
        // Skips the rest of any other line (up to 4096 characters), so values and units are never
        // taken for keys.
        status.ignore(1 << 12, '\n');
    }
    // Reached when the file cannot be opened, has no VmRSS: line, or its value does not read as a
    // number.
    return -1;
}

// One HTTP reply as a test sees it; the default, status 0 with an empty body, stands for no reply
// within kWait.
struct Answer {
    int status = 0;
    std::string body;
    std::string mimeType;
    // Parses the body anew on each call; a failed parse is not reported here, and callers see it
    // only through the members they check.
    Json json() const {
        Json parsed;
        foundation::parseJson(body, parsed);
        return parsed;
    }
};

// Each test runs the fixtures program as a child process and talks to it over HTTP, spinning the
// test's main loop until replies arrive; the state folder lives as long as the test, so restarts
// within a test reuse it.
class FixtureProcessTest : public MainLoopTest {
protected:
    // Standard defaults and the app singleton are reset before any client exists, so each test
    // starts signed out and with its own defaults folder.
    void SetUp() override {
        MainLoopTest::SetUp();
        foundation::UserDefaults::resetStandard(defaultsDir.path());
        shell::QVAPPSingleton::resetForTesting();
        http = std::make_unique<net::HttpSessionClient>();
    }

    // Clients are destroyed before the child process; then the settings start() wrote and the
    // singleton's session are undone, so the next test starts from scratch.
    void TearDown() override {
        client.reset();
        http.reset();
        process.reset();
        foundation::Settings::shared().reset();
        shell::QVAPPSingleton::resetForTesting();
        MainLoopTest::TearDown();
    }

    // Starts the process on the test's state folder and points the app's settings at it.
    void start(std::vector<std::string> extra = {}, std::vector<std::pair<std::string, std::string>> env = {}) {
        // QV_FIXTURES_EXE is the program path fixed at build time; --state points at the test's
        // folder, which is why tickets, uploads and credited orders outlive a restart in the same
        // test.
        std::vector<std::string> args = {QV_FIXTURES_EXE, "--state", state.path(), "--media", kMedia};
        args.insert(args.end(), extra.begin(), extra.end());
        process = std::make_unique<ChildProcess>(ChildProcess::Options{args, env});
        ASSERT_TRUE(process->started()) << process->error();
        // Waits for a standard-output line starting with "ready "; rfind with start position 0
        // works as a prefix test.
        const auto ready = process->waitForLine(
            ChildProcess::Stream::Out, [](const std::string& line) { return line.rfind("ready ", 0) == 0; },
            kStartWait);
        ASSERT_TRUE(ready) << process->transcript();
        // The first line it writes.
        ASSERT_EQ(process->lines(ChildProcess::Stream::Out).front(), *ready);
        base = ready->substr(6);
        ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
        auto& settings = foundation::Settings::shared();
        settings.set("server.host", base.substr(7));
        // Upload and storage addresses also point at the child, so files the app uploads land
        // there and are served back under base + "/storage".
        settings.set("storage.uploadUrl", base + std::string(FixtureService::kUploadPath));
        settings.set("storage.domain", base + "/storage");
        // client stays null until start() has run, so appLogin and any other client call need
        // start() first.
        client = std::make_unique<api::WebClient>();
    }

    // Ends the process as scripts/run does and checks that it went quietly.
    void stop() {
        // signal() reports whether the signal was sent; the exit status must then be 0 within
        // kWait.
        ASSERT_TRUE(process->signal(SIGTERM));
        EXPECT_EQ(process->waitForExit(kWait), 0) << process->transcript();
        // Dropping the finished process lets a later start() in the same test create a new one.
        process.reset();
    }

    // Sends one request through the test's own session and spins the main loop until the
    // completion handler fills answer; on timeout a failure is recorded and a default Answer with
    // status 0 is returned.
    Answer call(const std::string& path, std::string body = "{}", net::HttpHeaders headers = {},
                std::string method = "POST") {
        net::HttpRequest request;
        request.method = std::move(method);
        // path is appended as it stands, so it has to begin with '/' and may carry a query string.
        request.url = base + path;
        request.headers = std::move(headers);
        request.body = std::move(body);
        std::optional<Answer> answer;
        http->start(std::move(request), [&answer](net::HttpTask&, const net::HttpResponse& response) {
            answer = Answer{response.statusCode, response.body, response.mimeType()};
        });
        EXPECT_TRUE(loop().runUntil([&] { return answer.has_value(); }, kWait)) << path;
        return answer.value_or(Answer{});
    }

    // Prefixes kContextPath, the same prefix the raw requests further down write out by hand.
    static std::string operation(const std::string& path) {
        return std::string(qvtest::kContextPath) + path;
    }

    // The two headers confined operations read; userId may be empty or left out, and then the
    // ticket alone decides.
    static net::HttpHeaders session(const std::string& userId, const std::string& ticket) {
        return net::HttpHeaders{{"userId", userId}, {"ticket", ticket}};
    }

    // Signs the demo account in over plain HTTP: its user id and ticket.
    std::pair<std::string, std::string> demoLogin() {
        // The JSON body is built by concatenation, which holds only because the phone and password
        // constants contain no quotes or backslashes.
        const Answer answer = call(operation("/open/phoneLogin"),
                                   R"({"phone":")" + kDemoPhone + R"(","psw":")" + kDemoPassword + R"("})");
        EXPECT_EQ(answer.status, 200) << answer.body;
        const Json data = foundation::jsonMember(answer.json(), "data");
        // Missing members come back as empty strings, which callers check with ticket.empty().
        return {foundation::jsonText(data, "userId").value_or(""), foundation::jsonText(data, "ticket").value_or("")};
    }

    // The app's own sign-in with the demo credentials; true once the session store has it.
    bool appLogin(std::optional<std::string>* failure = nullptr, const std::string& password = kDemoPassword) {
        bool done = false;
        bool signedIn = false;
        client->doLogin(
            shell::LoginRequestModel::modelWithPhone(kDemoPhone, password),
            [&](const api::Task&, bool ok) {
                signedIn = ok;
                done = true;
            },
            [&](const std::optional<std::string>& msg) {
                if (failure) *failure = msg;
                done = true;
            });
        // When the wait times out, signedIn is still false, so a hang reads as a failed sign-in.
        EXPECT_TRUE(loop().runUntil([&] { return done; }, kWait));
        return signedIn;
    }

    qvtest::TempDir state{"quenvox-fixture-state"};
    qvtest::TempDir defaultsDir{"quenvox-fixture-defaults"};
    std::unique_ptr<ChildProcess> process;
    std::string base;
    std::unique_ptr<net::HttpSessionClient> http;
    std::unique_ptr<api::WebClient> client;
};

TEST_F(FixtureProcessTest, ServesTheDefaultReplyWithItsOwnAndTheMediaAddresses) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Asks for page 1 with 20 rooms; only the first room of data.dataList is checked.
    const Answer rooms = call(operation("/open/getHotestLive"), R"({"p":1,"size":20})");
    ASSERT_EQ(rooms.status, 200);
    EXPECT_EQ(rooms.mimeType, "application/json");
    // The reply file's {server} and {media} placeholders must be filled in with the base URL and
    // kMedia before sending.
    EXPECT_EQ(rooms.body.find("{server}"), std::string::npos) << rooms.body;
    EXPECT_EQ(rooms.body.find("{media}"), std::string::npos) << rooms.body;
    const Json first = foundation::jsonMember(rooms.json(), "data")["dataList"][0];
    EXPECT_EQ(foundation::jsonText(first, "rtmpPullAddr"), kMedia + "/room1");
    const std::string cover = foundation::jsonText(first, "coverUrl").value_or("");
    ASSERT_EQ(cover.rfind(base + "/images/", 0), 0u) << cover;

    // The image it points at is its own; it is there under the context path too, where the
    // app looks for a picture a reply gives as a server-relative path.
    const Answer image = call(cover.substr(base.size()), "", {}, "GET");
    EXPECT_EQ(image.status, 200);
    EXPECT_EQ(image.mimeType, "image/png");
    EXPECT_EQ(image.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The same image path under kContextPath has to give identical bytes.
    const Answer relative = call(std::string(qvtest::kContextPath) + cover.substr(base.size()), "", {}, "GET");
    EXPECT_EQ(relative.status, 200);
    EXPECT_EQ(relative.body, image.body);
}

TEST_F(FixtureProcessTest, TheDemoAccountSignsInAndItsImIdentityIsAcceptedByTheImService) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::optional<std::string> refusal;
    // A wrong password has to reach the failure callback with the server's message, and the store
    // must stay signed out.
    EXPECT_FALSE(appLogin(&refusal, "wrong-password"));
    EXPECT_EQ(refusal, "手机号或密码错误");
    EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());

    ASSERT_TRUE(appLogin());
    auto& store = shell::QVAPPSingleton::instance();
    ASSERT_TRUE(store.currentTicket());
    // A ticket has 32 characters, the same length as the made-up ticket in the confined-call test.
    EXPECT_EQ(store.currentTicket()->size(), 32u);

    std::optional<shell::UserInfo> record;
    bool fetched = false;
    // The failure callback also ends the wait, so a refusal shows up as a missing record rather
    // than a timeout.
    client->getUserInfo(
        store.currentLoginUserId(),
        [&](const api::Task&, const std::optional<shell::UserInfo>& info) {
            record = info;
            fetched = true;
        },
        [&](const std::optional<std::string>&) { fetched = true; });
    ASSERT_TRUE(loop().runUntil([&] { return fetched; }, kWait));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->userId, store.currentLoginUserId());
    EXPECT_EQ(record->phone, kDemoPhone);
    // Both IM credentials have to be present, because the IM login takes them unchecked.
    ASSERT_TRUE(record->txIdentifier && record->txUserSig);

    // The embedded IM service takes the identity the record carries.
    qvtest::TempDir imDir{"quenvox-fixture-im"};
    // A fresh shared IM client with its own folder, so no earlier identity carries over.
    auto& im = im::ImClient::resetShared(nullptr, imDir.path());
    im::LoginParam param;
    param.identifier = *record->txIdentifier;
    param.userSig = *record->txUserSig;
    std::optional<int> imResult;
    // Success is stored as 0, so one optional holds either outcome and a failure shows its code.
    im.login(param, [&] { imResult = 0; }, [&](int code, const std::string&) { imResult = code; });
    ASSERT_TRUE(loop().runUntil([&] { return imResult.has_value(); }, kWait));
    EXPECT_EQ(imResult, 0);
    EXPECT_EQ(im.getLoginUser(), *record->txIdentifier);
    im.logout();
    // Logging out is only waited for, not asserted.
    loop().runUntil([&] { return im.getLoginUser().empty(); }, kWait);
}

TEST_F(FixtureProcessTest, ConfinedCallsNeedTheTicketOfTheAccountTheyNameAndExpiredOnesGet401) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string path = operation("/confined/getUserData");
    const auto [userId, ticket] = demoLogin();
    ASSERT_FALSE(ticket.empty());

    struct Case {
        const char* name;
        net::HttpHeaders headers;
        int status;
    };
    // Only a ticket that belongs to the account named in userId, or a ticket sent without any
    // userId, is accepted; the made-up ticket has the right length but was never issued.
    const std::vector<Case> cases = {
        {"no ticket", {}, 401},
        {"empty ticket", session(userId, ""), 401},
        {"made-up ticket", session(userId, "0123456789abcdef0123456789abcdef"), 401},
        {"another account's id", session("10002", ticket), 401},
        {"the account's ticket", session(userId, ticket), 200},
        {"the ticket alone", net::HttpHeaders{{"ticket", ticket}}, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(path, "{}", c.headers).status, c.status) << c.name;
    }
    // Signing in again hands out the same ticket.
    EXPECT_EQ(demoLogin().second, ticket);

    // The control path expires it: the app's next call gets 401 and asks for a new sign-in.
    const Answer expired = call(std::string(FixtureService::kExpirePath));
    // With the body "{}", the control path expires every ticket; only one had been issued so far,
    // hence the count of 1.
    EXPECT_EQ(expired.status, 200);
    EXPECT_EQ(foundation::jsonMember(expired.json(), "expired"), 1);
    EXPECT_EQ(call(path, "{}", session(userId, ticket)).status, 401);

    // Signing in after the expiry has to issue a new ticket, unlike signing in again while the old
    // one was valid.
    ASSERT_TRUE(appLogin());
    const std::string fresh = *shell::QVAPPSingleton::instance().currentTicket();
    EXPECT_NE(fresh, ticket);
    EXPECT_EQ(call(path, "{}", session(userId, fresh)).status, 200);
    // Naming userId limits the expiry to this account.
    call(std::string(FixtureService::kExpirePath), R"({"userId":")" + userId + R"("})");
    int relogins = 0;
    // The observer stays registered while token is alive, which is the rest of the test.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::kUserShouldReLoginNotificationIdentifier, [&](const foundation::Notification&) { ++relogins; });
    bool answered = false;
    // With the ticket expired, the 401 has to raise the re-login notification and reach neither
    // callback, as the two checks that follow assert.
    client->getUserInfo(
        std::nullopt, [&](const api::Task&, const std::optional<shell::UserInfo>&) { answered = true; },
        [&](const std::optional<std::string>&) { answered = true; });
    EXPECT_TRUE(loop().runUntil([&] { return relogins > 0; }, kWait));
    EXPECT_FALSE(answered);
}

TEST_F(FixtureProcessTest, AConfinedCallIsAnsweredForItsSignedInAccountWhichNoBodyCanClaim) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto [demoId, demoTicket] = demoLogin();
    // A second phone number with the demo password signs in as a new account, numbered 10005.
    const Answer login = call(operation("/open/phoneLogin"), R"({"phone":"13800138005","psw":"demo1234"})");
    const Json data = foundation::jsonMember(login.json(), "data");
    const std::string newcomerId = foundation::jsonText(data, "userId").value_or("");
    const std::string newcomerTicket = foundation::jsonText(data, "ticket").value_or("");
    ASSERT_EQ(newcomerId, "10005") << login.body;
    ASSERT_NE(newcomerTicket, demoTicket);

    const std::string path = operation("/confined/isFirstModifyDealPwd");
    // Each call must succeed, and the value of data.isFirst is returned for comparison.
    auto isFirst = [&](const std::string& body, const net::HttpHeaders& headers) {
        const Answer answer = call(path, body, headers);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return foundation::jsonMember(foundation::jsonMember(answer.json(), "data"), "isFirst");
    };
    // The new account has no trade password yet; the demo account has one.
    EXPECT_EQ(isFirst("{}", session(newcomerId, newcomerTicket)), true);
    EXPECT_EQ(isFirst("{}", session(demoId, demoTicket)), false);
    // A body naming the account speaks for nobody: the ticket decides.
    EXPECT_EQ(isFirst(R"({"@account":"10005"})", session(demoId, demoTicket)), false);
    // The reverse case: a body naming another account does not change what the newcomer's ticket
    // answers.
    EXPECT_EQ(isFirst(R"({"@account":"10001"})", session(newcomerId, newcomerTicket)), true);
}

TEST_F(FixtureProcessTest, TheTicketSurvivesARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto [userId, ticket] = demoLogin();
    ASSERT_FALSE(ticket.empty());
    ASSERT_NO_FATAL_FAILURE(stop());

    ASSERT_NO_FATAL_FAILURE(start());
    // The ticket from before the restart is still accepted, so tickets are read back from the
    // state folder.
    EXPECT_EQ(call(operation("/confined/logout"), "{}", session(userId, ticket)).status, 200);
    // Logging out does not replace the ticket: the next sign-in gets the same one.
    EXPECT_EQ(demoLogin().second, ticket);
}

TEST_F(FixtureProcessTest, AnyPathItDoesNotServeIsRefusedNamingIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::string error;
    const auto set = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir(), &error);
    ASSERT_TRUE(set) << error;
    std::string missing;
    // Keeps the last catalogue path that has no shipped fixture; only its existence matters.
    for (const auto& path : fixtures::apiCataloguePaths()) {
        if (set->find(path) == nullptr) missing = path;
    }
    ASSERT_FALSE(missing.empty()) << "every operation has a fixture: pick another way to test this";

    struct Case {
        std::string method;
        std::string path;
        std::string named;  // in the reply's msg and the log line
    };
    // Each case gives the text the 404 reply's msg has to contain; a catalogue operation is
    // reported as "no fixture for" plus its operation path.
    const std::vector<Case> cases = {
        // An operation of the catalogue is named as the app's client names it.
        {"POST", operation(missing), "no fixture for " + missing},
        {"POST", operation("/open/noSuchOperation"), "/quenvox-web/open/noSuchOperation"},
        {"GET", "/elsewhere?page=2", "/elsewhere"},
        {"GET", std::string(FixtureService::kImagesPath) + "no-such.png", "/images/no-such.png"},
    };
    for (const auto& c : cases) {
        const Answer refused = call(c.path, c.method == "GET" ? "" : "{}", {}, c.method);
        EXPECT_EQ(refused.status, 404) << c.path;
        EXPECT_EQ(refused.mimeType, "application/json") << c.path;
        EXPECT_EQ(foundation::jsonMember(refused.json(), "success"), false) << c.path;
        EXPECT_NE(foundation::jsonText(refused.json(), "msg").value_or("").find(c.named), std::string::npos)
            << refused.body;
        // The expected log entry is method, path without its query, status and a space, e.g. "GET
        // /elsewhere 404 ".
        const std::string logged = c.method + " " + c.path.substr(0, c.path.find('?')) + " 404 ";
        // The entry goes to standard error and may arrive after the reply, so it is waited for
        // rather than looked up.
        EXPECT_NE(process->waitForLine(ChildProcess::Stream::Err,
                                       [&](const std::string& line) { return line.find(logged) != std::string::npos; },
                                       kWait),
                  std::nullopt)
            << logged << "\n"
            << process->transcript();
    }
}

// It runs as long as the app does: nothing of what it was sent stays once answered.
TEST_F(FixtureProcessTest, KeepsNoRequestOnceAnswered) {
    std::vector<std::pair<std::string, std::string>> env;
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer holds freed memory back to catch late uses; here that would read as
    // growth, so the process measured frees at once.
    const char* given = std::getenv("ASAN_OPTIONS");
    // Appended after any options already set, with ':' as the separator, so the caller's own
    // settings still apply.
    env.emplace_back("ASAN_OPTIONS", std::string(given ? given : "") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
#endif
    ASSERT_NO_FATAL_FAILURE(start({}, env));
    // Each request carries 1 MiB of 'x' to a path that has no reply, so only the request itself is
    // held in memory.
    const std::string body(1 << 20, 'x');
    constexpr int kRequests = 64;  // MiB sent
    ASSERT_EQ(call("/sink", body).status, 404);  // the connection's buffers are in place
    // The baseline is taken after the first request, so buffers set up once per connection do not
    // count as growth.
    const long before = residentKb(process->pid());
    ASSERT_GT(before, 0);
    for (int i = 0; i < kRequests; ++i) ASSERT_EQ(call("/sink", body).status, 404);
    const long grown = residentKb(process->pid()) - before;
    // The limit is 64 * 1024 / 2 = 32768 KiB, half of what was sent; keeping every body would add
    // about 65536 KiB.
    EXPECT_LT(grown, kRequests * 1024 / 2) << grown << " KiB more after " << kRequests << " MiB of requests";
}

TEST_F(FixtureProcessTest, AnUploadIsStoredServedAndKeptAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(appLogin());
    // The length is given explicitly as 14: the 4 leading bytes plus the 10 characters of " a
    // picture".
    const std::string picture = std::string("\xff\xd8\xff\xe0 a picture", 14);
    std::string address;
    std::optional<std::string> failure;
    bool failed = false;
    client->uploadData(
        picture, 0, {}, [&](const std::string& stored) { address = stored; },
        [&](const std::optional<std::string>& msg) {
            failure = msg;
            failed = true;
        });
    // Either callback ends the wait; the check that follows tells success from failure.
    ASSERT_TRUE(loop().runUntil([&] { return !address.empty() || failed; }, kWait));
    // The stored address has to lie under base + "/storage/", the storage domain start() set.
    ASSERT_EQ(address.rfind(base + "/storage/", 0), 0u) << address << " " << failure.value_or("");
    const std::string storedPath = address.substr(base.size());
    const Answer served = call(storedPath, "", {}, "GET");
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.mimeType, "image/jpeg");
    EXPECT_EQ(served.body, picture);

    // The store's upload refuses a wrong token and a key that would leave its folder.
    const std::string token = *shell::QVAPPSingleton::instance().qiNiuToken();
    net::CloudUploader uploader;
    // Sends "bytes" straight to the upload path; a missing result gives the status of a default
    // Result.
    const auto upload = [&](const std::string& key, const std::string& withToken) {
        std::optional<net::CloudUploader::Result> result;
        uploader.upload(base + std::string(FixtureService::kUploadPath), "bytes", key, withToken, {},
                        [&](const net::CloudUploader::Result& r) { result = r; });
        EXPECT_TRUE(loop().runUntil([&] { return result.has_value(); }, kWait));
        return result.value_or(net::CloudUploader::Result{}).status;
    };
    // A wrong token gets 401; a key that climbs out with ".." or names a dot file gets 400; a
    // plain key with the valid token gets 200.
    EXPECT_EQ(upload("2026-01-01/a.jpg", "not-the-token"), 401);
    EXPECT_EQ(upload("../outside.jpg", token), 400);
    EXPECT_EQ(upload("2026-01-01/.hidden", token), 400);
    EXPECT_EQ(upload("2026-01-01/b.jpg", token), 200);

    ASSERT_NO_FATAL_FAILURE(stop());
    ASSERT_NO_FATAL_FAILURE(start());
    // After the restart, the earlier upload is still served from the state folder.
    EXPECT_EQ(call(storedPath, "", {}, "GET").body, picture);
}

TEST_F(FixtureProcessTest, ServesTheReceiptVerificationServiceAndAGivenPort) {
    // A port that was free a moment ago.
    LoopbackPort free(false);
    ASSERT_NE(free.port, 0);
    const int port = free.port;
    // The port is released so the child can bind it through --port.
    free.close();

    ASSERT_NO_FATAL_FAILURE(start({"--port", std::to_string(port)}));
    EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(port));
    const Answer flag = call(operation("/open/getFlag"));
    EXPECT_EQ(flag.status, 200);
    // The open operation answers, and success must hold the boolean true.
    EXPECT_TRUE(foundation::jsonMember(flag.json(), "success").get<bool>());
    // Replies point at the given port.
    const auto [userId, ticket] = demoLogin();
    const Answer record = call(operation("/confined/getUserData"), "{}", session(userId, ticket));
    // Image addresses in a confined reply are built on the given port too.
    EXPECT_NE(record.body.find(base + "/images/"), std::string::npos) << record.body;

    // Not a receipt: the service's own refusal, not a missing fixture.
    const Answer receipt = call(std::string(FixtureService::kReceiptPath), "{}");
    EXPECT_EQ(receipt.status, 200);
    // status 1 is the service's refusal of a body that is no receipt, returned with HTTP 200.
    EXPECT_EQ(foundation::jsonMember(receipt.json(), "status"), 1);
}

// An order is credited once per store purchase its receipt lists, also across a restart of the
// server; a repeat is answered as a success all the same, so the app can finish it.
TEST_F(FixtureProcessTest, AnOrderIsCreditedOncePerStorePurchaseAndARepeatIsAnsweredAsASuccess) {
    // The order body holds the receipt reply as a JSON string under jsonStr, with one in_app entry
    // per transaction id, all with the same product.
    const auto orderFor = [](const std::vector<std::string>& transactions) {
        Json inApp = Json::array();
        for (const auto& id : transactions) inApp.push_back({{"product_id", "QVP_61"}, {"transaction_id", id}});
        const Json reply = {{"status", 0}, {"receipt", {{"bundle_id", "net.quenvox.live"}, {"in_app", inApp}}}};
        return foundation::toJsonText(Json{{"jsonStr", foundation::toJsonText(reply)}, {"base64", "UkVDRUlQVA=="}});
    };
    // From each log line of a successful order call, keeps the text from the first '(' after the
    // path, e.g. "(a purchase credited)".
    const auto orderLines = [this] {
        std::vector<std::string> lines;
        for (const auto& line : process->lines(ChildProcess::Stream::Err)) {
            const auto at = line.find("/confined/iapOrderInfo 200 ");
            if (at != std::string::npos) lines.push_back(line.substr(line.find('(', at)));
        }
        return lines;
    };
    // Waits until the log has n order lines (the process writes each after its answer).
    const auto awaitOrderLines = [this](std::size_t n) {
        // found counts matching lines, so the predicate turns true only at the nth order line.
        std::size_t found = 0;
        return process
            ->waitForLine(
                ChildProcess::Stream::Err,
                [&](const std::string& line) {
                    return line.find("/confined/iapOrderInfo 200 ") != std::string::npos && ++found == n;
                },
                kWait)
            .has_value();
    };
    const std::string credited = "(a purchase credited)";
    const std::string nothing = "(no new purchase: nothing credited)";
    ASSERT_NO_FATAL_FAILURE(start());
    auto [userId, ticket] = demoLogin();
    // The three orders trace as follows: t1 is new and credited; t1 again is nothing new; t2 with
    // t1 credits only t2.
    for (const auto& transactions : std::vector<std::vector<std::string>>{{"t1"}, {"t1"}, {"t2", "t1"}}) {
        const Answer answer = call(operation("/confined/iapOrderInfo"), orderFor(transactions), session(userId, ticket));
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(foundation::jsonMember(answer.json(), "success").get<bool>()) << answer.body;
    }
    ASSERT_TRUE(awaitOrderLines(3)) << process->transcript();
    EXPECT_EQ(orderLines(), (std::vector<std::string>{credited, nothing, credited}));
    ASSERT_NO_FATAL_FAILURE(stop());

    // After the restart, neither t2 nor t1 is new, so the set of credited purchases was kept in
    // the state folder.
    ASSERT_NO_FATAL_FAILURE(start());
    std::tie(userId, ticket) = demoLogin();
    EXPECT_EQ(call(operation("/confined/iapOrderInfo"), orderFor({"t2", "t1"}), session(userId, ticket)).status, 200);
    ASSERT_TRUE(awaitOrderLines(1)) << process->transcript();
    // The new process's log holds only this one order line.
    EXPECT_EQ(orderLines(), (std::vector<std::string>{nothing}));
    ASSERT_NO_FATAL_FAILURE(stop());
}

TEST_F(FixtureProcessTest, ARequestLineCannotForgeALineInItsLog) {
    ASSERT_NO_FATAL_FAILURE(start());
    const int port = std::stoi(base.substr(base.rfind(':') + 1));
    qvtest::RawConnection raw(port);
    // The bare \n ends the request line early, so the text after it would read like a log entry if
    // it were written as given; the server must refuse the request with 400.
    ASSERT_TRUE(raw.send("POST /quenvox-web/open/getFlag\nquenvox-fixtures: POST /forged 200 demo HTTP/1.1\r\n"
                         "Content-Length: 0\r\n\r\n"));
    const auto answer = raw.readUntilClosed(kWait);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->rfind("HTTP/1.1 400 ", 0), 0u) << *answer;
    // The next request's line in the log: whatever the refused one wrote came before it.
    EXPECT_EQ(call(operation("/open/getFlag")).status, 200);
    ASSERT_TRUE(process->waitForLine(
        ChildProcess::Stream::Err, [](const std::string& line) { return line.find("/open/getFlag 200") != std::string::npos; },
        kWait))
        << process->transcript();
    // No line on standard error may contain the forged text.
    for (const auto& line : process->lines(ChildProcess::Stream::Err)) {
        EXPECT_EQ(line.find("forged"), std::string::npos) << line;
    }
    ASSERT_NO_FATAL_FAILURE(stop());
}

TEST_F(FixtureProcessTest, KilledItTakesTheSamePortAgainAtOnce) {
    // scripts/run starts it on the port of the last run, so that the addresses the app stored
    // (pictures) still hold: the connections the killed process leaves must not stop that.
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string port = base.substr(base.rfind(':') + 1);
    // The connection is kept open and is still there when the process is killed.
    qvtest::RawConnection kept(std::stoi(port));
    ASSERT_TRUE(kept.send("POST /quenvox-web/open/getFlag HTTP/1.1\r\nContent-Length: 0\r\n\r\n"));
    ASSERT_TRUE(kept.readUntil("\"success\"", kWait)) << "a reply, the connection kept open";
    // SIGKILL gives the process no chance to close its sockets before exiting.
    ASSERT_TRUE(process->signal(SIGKILL));
    ASSERT_TRUE(process->waitForExit(kWait));
    process.reset();

    // The restart on the same port has to bind at once, even with the killed process's connection
    // left behind.
    ASSERT_NO_FATAL_FAILURE(start({"--port", port}));
    EXPECT_EQ(base, "http://127.0.0.1:" + port);
    EXPECT_EQ(call(operation("/open/getFlag")).status, 200);
}

TEST(FixtureProgramTest, ListsTheStreamsAndViewersOfItsRoomsAndRefusesUnusableArguments) {
    // Run with --list-streams, the program prints one line and exits 0 without serving.
    ChildProcess list({{QV_FIXTURES_EXE, "--list-streams"}});
    ASSERT_TRUE(list.started()) << list.error();
    EXPECT_EQ(list.waitForExit(kWait), 0) << list.transcript();
    std::string error;
    const auto set = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir(), &error);
    ASSERT_TRUE(set) << error;
    std::string expected;
    // Stream names are joined with commas in the fixture set's order, so the output must be
    // exactly one line in that order.
    for (const auto& name : set->streamNames()) expected += (expected.empty() ? "" : ",") + name;
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(list.lines(ChildProcess::Stream::Out), std::vector<std::string>{expected});

    // The viewers of each room's group, as the app's IM groups are seeded with them.
    ChildProcess viewers({{QV_FIXTURES_EXE, "--list-room-viewers"}});
    ASSERT_TRUE(viewers.started()) << viewers.error();
    EXPECT_EQ(viewers.waitForExit(kWait), 0) << viewers.transcript();
    std::string groups;
    // Each entry is group=count, comma-joined, compared with the program's single line.
    for (const auto& [group, count] : set->roomViewers()) groups += (groups.empty() ? "" : ",") + group + "=" + std::to_string(count);
    EXPECT_NE(groups.find("room-30001=1532"), std::string::npos) << groups;
    EXPECT_EQ(viewers.lines(ChildProcess::Stream::Out), std::vector<std::string>{groups});

    qvtest::TempDir broken{"quenvox-fixture-broken"};
    // A fixture file that is not valid JSON, so loading that folder has to fail and name the file.
    broken.write("open/x.json", "{");
    // A listening socket keeps the port taken while the program tries to bind it.
    LoopbackPort taken(true);
    ASSERT_NE(taken.port, 0);
    const std::string takenPort = std::to_string(taken.port);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;  // on standard error
    };
    // Unusable arguments exit with 2; a fixture folder that fails to load or a port that cannot be
    // bound exits with 1.
    const std::vector<Case> cases = {
        {{QV_FIXTURES_EXE, "--port", "http"}, 2, "--port"},
        {{QV_FIXTURES_EXE, "--media", "http://127.0.0.1/live"}, 2, "--media"},
        {{QV_FIXTURES_EXE, "--state"}, 2, "--state"},
        {{QV_FIXTURES_EXE, "--bogus"}, 2, "--bogus"},
        {{QV_FIXTURES_EXE, "--fixtures", broken.path()}, 1, "x.json"},
        {{QV_FIXTURES_EXE, "--port", takenPort}, 1, "127.0.0.1:" + takenPort},
    };
    for (const auto& c : cases) {
        ChildProcess refused({c.args});
        ASSERT_TRUE(refused.started()) << refused.error();
        // The last argument labels each case in failure messages.
        EXPECT_EQ(refused.waitForExit(kWait), c.status) << c.args.back() << ": " << refused.transcript();
        // Nothing on standard output means no ready line was printed.
        EXPECT_TRUE(refused.lines(ChildProcess::Stream::Out).empty()) << c.args.back();
        std::string said;
        for (const auto& line : refused.lines(ChildProcess::Stream::Err)) said += line + "\n";
        EXPECT_NE(said.find(c.said), std::string::npos) << c.args.back() << ": " << said;
    }
}

}  // namespace

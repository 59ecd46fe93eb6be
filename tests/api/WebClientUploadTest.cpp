/*
 * Checks how WebClient names, sends and reports an upload, and how it gets and renews the upload
 * token. SetUp points the upload address at the fixture server's "/upload" and the public domain
 * at cdn.example.com, so every reported address is that domain plus a key. Each test queues
 * replies, calls uploadData or getQiniuConfig, and drains both the API client and the uploader's
 * own client with settle(). It then compares the recorded requests, the callbacks collected in an
 * UploadOutcome and the token kept by QVAPPSingleton.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "api/ApiServerTest.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Settings.h"
#include "net/JsonResponseSerializer.h"
#include "support/ServerError.h"

namespace {

using api::WebClient;
using qvtest::FixtureServer;
using Reply = FixtureServer::Reply;

// A date folder, a slash, ten character codes of two or three digits each (20 to 30 digits), then
// ".jpg".
const std::regex kJpgKey(R"(^\d{4}-\d{2}-\d{2}/\d{20,30}\.jpg$)");
// Given relative to the API server, so it is always passed through serverPath before it is matched
// against requests.
const std::string kTokenPath = "/confined/getQiniuConf";

// Splits a random part back into character codes: every code of the alphabet is two digits
// except 100-122 ("d" to "z"), the only ones that start with "1".
std::vector<int> decodeCodes(const std::string& digits) {
    std::vector<int> codes;
    std::size_t i = 0;
    while (i < digits.size()) {
        // Example: "48100" reads 48, then sees '1' and reads 100, giving {48, 100}.
        const std::size_t width = digits[i] == '1' ? 3 : 2;
        // A code cut short at the end yields an empty result, so the count check in the caller
        // fails instead of passing on a partial decode.
        if (i + width > digits.size()) return {};
        codes.push_back(std::stoi(digits.substr(i, width)));
        i += width;
    }
    return codes;
}

class WebClientUploadTest : public ApiServerTest {
protected:
    // Holds one entry per callback invocation, in call order, so tests can assert that a block ran
    // exactly once. Failures are optional because the failure block can be given no message.
    struct UploadOutcome {
        std::vector<std::string> addresses;
        std::vector<std::optional<std::string>> failures;
        std::vector<std::pair<std::string, double>> progress;
    };

    void SetUp() override {
        ApiServerTest::SetUp();
        auto& settings = foundation::Settings::shared();
        settings.set("storage.uploadUrl", server.url("/upload"));
        settings.set("storage.domain", "http://cdn.example.com");
    }

    // The callbacks hold outcome by reference, so it must outlive the settle() that delivers them.
    void upload(UploadOutcome& outcome, std::optional<std::string> data = "JPEGDATA",
                std::int64_t type = 0) {
        client->uploadData(
            std::move(data), type,
            [&outcome](const std::string& key, double fraction) {
                outcome.progress.emplace_back(key, fraction);
            },
            [&outcome](const std::string& address) { outcome.addresses.push_back(address); },
            [&outcome](const std::optional<std::string>& msg) { outcome.failures.push_back(msg); });
    }

    // Runs the loop until both clients (server and upload) have nothing pending.
    bool settle() {
        // Waits up to kWait for both task counts to reach zero. runUntilIdle then drains callbacks
        // queued just as the last task ended. The final recheck fails if that draining started new
        // work.
        const bool ok = loop().runUntil(
            [&] {
                return client->taskCount() == 0 && client->uploader().client().taskCount() == 0;
            },
            kWait);
        runUntilIdle();
        return ok && client->taskCount() == 0 && client->uploader().client().taskCount() == 0;
    }

    static std::optional<std::string> storedToken() {
        return shell::QVAPPSingleton::instance().qiNiuToken();
    }

    // Counts token requests since the last clearRequests, which the looping cases call first.
    std::size_t tokenFetches() const { return server.requestsFor(serverPath(kTokenPath)).size(); }
};

// 2026-01-01 00:00 UTC is 08:00 the same day in Shanghai but 19:00 the evening before in New York,
// so the folder follows the timezone setting.
TEST_F(WebClientUploadTest, ObjectKeyHasDateSlashDigitsAndExtension) {
    // The wall clock of the test loop is 2026-01-01 00:00 UTC.
    foundation::Settings::shared().set("timezone", "Asia/Shanghai");
    const std::string key = WebClient::objectKey(0);
    EXPECT_TRUE(std::regex_match(key, kJpgKey)) << key;
    EXPECT_EQ(key.substr(0, 11), "2026-01-01/");
    foundation::Settings::shared().set("timezone", "America/New_York");
    EXPECT_EQ(WebClient::objectKey(0).substr(0, 11), "2025-12-31/");

    // Only type 0 gives ".jpg"; 1, 2 and even -1 all give ".mp4".
    for (std::int64_t type : {1, 2, -1}) {
        const std::string other = WebClient::objectKey(type);
        EXPECT_TRUE(std::regex_match(other, std::regex(R"(^\d{4}-\d{2}-\d{2}/\d{20,30}\.mp4$)")))
            << other;
    }
}

// Each pick is written as the decimal code of its character, and the decoder relies on that form.
TEST_F(WebClientUploadTest, RandomPartIsTenPicksFromTheAlphabetWrittenAsCodes) {
    const std::string alphabet = WebClient::kKeyAlphabet;
    ASSERT_EQ(alphabet.size(), 62u);
    for (int i = 0; i < 200; ++i) {
        const std::string part = WebClient::randomStringWithLength(10);
        ASSERT_GE(part.size(), 20u);
        ASSERT_LE(part.size(), 30u);
        const auto codes = decodeCodes(part);
        ASSERT_EQ(codes.size(), 10u) << part;
        for (int code : codes) {
            EXPECT_NE(alphabet.find(static_cast<char>(code)), std::string::npos) << part;
        }
    }
    // A length of zero gives an empty string, not a single code.
    EXPECT_EQ(WebClient::randomStringWithLength(0), "");
    // Every character of the alphabet turns up (the chance that one of 62 is missed in 5,000
    // picks is about 1e-33).
    std::set<int> seen;
    for (int code : decodeCodes(WebClient::randomStringWithLength(5000))) seen.insert(code);
    EXPECT_EQ(seen.size(), 62u);

    // shuffledAlphabet yields 32 distinct characters, all drawn from the same alphabet.
    const std::string shuffled = WebClient::shuffledAlphabet();
    EXPECT_EQ(shuffled.size(), 32u);
    EXPECT_EQ(std::set<char>(shuffled.begin(), shuffled.end()).size(), 32u);
    for (char c : shuffled) EXPECT_NE(alphabet.find(c), std::string::npos);
}

// With a token already stored, no token request is made. The reported address is built from the
// key in the reply, not the key that was sent.
TEST_F(WebClientUploadTest, UploadWithStoredTokenReportsProgressAndThePublicAddress) {
    shell::QVAPPSingleton::instance().setQiNiuToken("tok-1");
    server.reply("/upload", Reply::json(R"({"key":"2016-11-05/4950.jpg","hash":"h"})"));
    const std::string data(256 * 1024, 'j');
    UploadOutcome outcome;
    upload(outcome, data);
    ASSERT_TRUE(settle());

    EXPECT_EQ(outcome.addresses,
              std::vector<std::string>{"http://cdn.example.com/2016-11-05/4950.jpg"});
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(tokenFetches(), 0u);

    const auto uploads = server.requestsFor("/upload");
    ASSERT_EQ(uploads.size(), 1u);
    const auto* key = uploads[0].field("key");
    const auto* token = uploads[0].field("token");
    const auto* file = uploads[0].field("file");
    ASSERT_TRUE(key && token && file);
    EXPECT_TRUE(std::regex_match(key->content, kJpgKey)) << key->content;
    EXPECT_EQ(token->content, "tok-1");
    EXPECT_EQ(file->content, data);

    // Progress is reported under the key that was sent, never decreases, and ends at exactly 1.0.
    ASSERT_FALSE(outcome.progress.empty());
    double last = 0;
    for (const auto& [progressKey, fraction] : outcome.progress) {
        EXPECT_EQ(progressKey, key->content);
        EXPECT_GE(fraction, last);
        last = fraction;
    }
    EXPECT_DOUBLE_EQ(last, 1.0);
}

// With no key in the reply, the address falls back to the sent key; type 1 gives that key ".mp4".
TEST_F(WebClientUploadTest, ReplyWithoutKeyFallsBackToTheKeySentAndVideoGetsMp4) {
    shell::QVAPPSingleton::instance().setQiNiuToken("tok-1");
    server.reply("/upload", Reply::json(R"({"hash":"h"})"));
    UploadOutcome outcome;
    upload(outcome, "MOVIE", 1);
    ASSERT_TRUE(settle());
    const auto uploads = server.requestsFor("/upload");
    ASSERT_EQ(uploads.size(), 1u);
    const std::string sentKey = uploads[0].field("key")->content;
    EXPECT_EQ(sentKey.substr(sentKey.size() - 4), ".mp4");
    EXPECT_EQ(outcome.addresses, std::vector<std::string>{"http://cdn.example.com/" + sentKey});
}

// With no stored token, a token request with body "{}" goes out first. Its token is stored and
// then used for the upload. The order is checked by request position.
TEST_F(WebClientUploadTest, MissingTokenIsFetchedOnceBeforeTheUpload) {
    server.reply(serverPath(kTokenPath),
                 Reply::json(R"({"success":true,"data":{"bucket":"b","token":"tok-2"}})"));
    server.reply("/upload", Reply::json(R"({"key":"k.jpg"})"));
    UploadOutcome outcome;
    upload(outcome);
    ASSERT_TRUE(settle());

    EXPECT_EQ(outcome.addresses, std::vector<std::string>{"http://cdn.example.com/k.jpg"});
    EXPECT_EQ(storedToken(), "tok-2");
    const auto all = server.requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].path, serverPath(kTokenPath));
    EXPECT_EQ(all[0].body, "{}");
    EXPECT_EQ(all[1].path, "/upload");
    EXPECT_EQ(all[1].field("token")->content, "tok-2");
}

// Every kind of refusal makes one token request, sends no upload, calls the failure block once
// with its text, and stores no token.
TEST_F(WebClientUploadTest, RefusedTokenFetchFailsOnceWithoutLoopingOrUploading) {
    struct Case {
        const char* name;
        Reply reply;
        std::optional<std::string> failure;
    };
    const std::vector<Case> cases = {
        {"refusal with a message", Reply::json(R"({"success":false,"msg":"请先登录"})"),
         "请先登录"},
        {"refusal without a message", Reply::json(R"({"success":false})"),
         WebClient::kNoUploadTokenText},
        {"empty token", Reply::json(R"({"success":true,"data":{"token":""}})"),
         WebClient::kNoUploadTokenText},
        {"transport failure", Reply::json("{}", 500), qvtest::ServerError::kText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // The reply serves every request to the path, so any retry would show up in tokenFetches.
        server.reply(serverPath(kTokenPath), c.reply);  // keeps refusing
        UploadOutcome outcome;
        upload(outcome);
        ASSERT_TRUE(settle());
        EXPECT_EQ(tokenFetches(), 1u);
        EXPECT_TRUE(server.requestsFor("/upload").empty());
        EXPECT_EQ(outcome.failures, std::vector<std::optional<std::string>>{c.failure});
        EXPECT_TRUE(outcome.addresses.empty());
        EXPECT_EQ(storedToken(), std::nullopt);
    }
}

// getQiniuConfig hands refused replies to the success block with no token. The stored token is
// kept both in memory and in what resetForTesting reloads.
TEST_F(WebClientUploadTest, RefusedTokenReplyNeverErasesTheStoredToken) {
    shell::QVAPPSingleton::instance().setQiNiuToken("tok-old");
    server.reply(serverPath(kTokenPath), Reply::json(R"({"success":false,"msg":"busy"})"));
    int successes = 0;
    std::optional<api::QiniuTokenModel> model;
    client->getQiniuConfig(
        [&](const WebClient::Task& task, const api::QiniuTokenModel& reply) {
            EXPECT_NE(task, nullptr);
            ++successes;  // the reply reaches the success block whatever `success` says
            model = reply;
        },
        [&](const std::optional<std::string>&) { ADD_FAILURE() << "no transport failure"; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(model->token, std::nullopt);
    EXPECT_EQ(storedToken(), "tok-old");
    // Also on disk: a restarted store still has it.
    shell::QVAPPSingleton::resetForTesting();
    EXPECT_EQ(storedToken(), "tok-old");

    server.reply(serverPath(kTokenPath),
                 Reply::json(R"({"success":true,"data":{"bucket":"pics","token":"tok-new"}})"));
    // A failure block that is empty must be tolerated.
    client->getQiniuConfig(
        [&](const WebClient::Task&, const api::QiniuTokenModel& reply) { model = reply; }, {});
    ASSERT_TRUE(settle());
    EXPECT_EQ(model->bucket, "pics");
    EXPECT_EQ(storedToken(), "tok-new");
}

// A rejected upload calls the failure block once with no message and is not resent. It also
// triggers exactly one renewal, and the stored token changes only when that renewal brings a new
// token.
TEST_F(WebClientUploadTest, FailedUploadFailsOnceAndRenewsTheTokenOnce) {
    struct Case {
        const char* name;
        Reply renewal;
        std::optional<std::string> tokenAfter;
    };
    const std::vector<Case> cases = {
        {"renewal succeeds", Reply::json(R"({"success":true,"data":{"token":"tok-new"}})"),
         "tok-new"},
        {"renewal fails as well", Reply::json("{}", 500), "tok-1"},
        {"renewal refused", Reply::json(R"({"success":false,"msg":"no"})"), "tok-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        shell::QVAPPSingleton::instance().setQiNiuToken("tok-1");
        server.reply("/upload", Reply::json(R"({"error":"expired token"})", 401));
        server.reply(serverPath(kTokenPath), c.renewal);
        UploadOutcome outcome;
        upload(outcome);
        ASSERT_TRUE(settle());
        EXPECT_EQ(outcome.failures, std::vector<std::optional<std::string>>{std::nullopt});
        EXPECT_TRUE(outcome.addresses.empty());
        EXPECT_EQ(server.requestsFor("/upload").size(), 1u);  // not repeated
        EXPECT_EQ(tokenFetches(), 1u);
        EXPECT_EQ(storedToken(), c.tokenAfter);
    }
}

// A token fetched for this very upload is not fetched again after the upload fails, here through a
// dropped connection.
TEST_F(WebClientUploadTest, TokenFetchedForTheUploadIsNotFetchedAgainWhenTheUploadFails) {
    server.reply(serverPath(kTokenPath), Reply::json(R"({"success":true,"data":{"token":"t"}})"));
    server.reply("/upload", Reply{.dropConnection = true});
    UploadOutcome outcome;
    upload(outcome);
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome.failures, std::vector<std::optional<std::string>>{std::nullopt});
    EXPECT_EQ(tokenFetches(), 1u);
}

// Without a failure block, a refused upload triggers no renewal. waitForRequestsFor makes sure the
// upload was really sent before settle is trusted.
TEST_F(WebClientUploadTest, RefusedUploadWithoutFailureBlockRenewsNothing) {
    shell::QVAPPSingleton::instance().setQiNiuToken("tok-1");
    server.reply("/upload", Reply::json("{}", 403));
    client->uploadData("DATA", 0, {}, {}, {});
    ASSERT_TRUE(server.waitForRequestsFor("/upload", 1, kWait));
    ASSERT_TRUE(settle());
    EXPECT_EQ(tokenFetches(), 0u);
    EXPECT_EQ(storedToken(), "tok-1");
}

// Missing or empty data fails right away, before any loop run, with the same text, and sends no
// request.
TEST_F(WebClientUploadTest, NoDataFailsWithItsTextAndSendsNothing) {
    shell::QVAPPSingleton::instance().setQiNiuToken("tok-1");
    UploadOutcome none;
    upload(none, std::nullopt);
    UploadOutcome empty;
    upload(empty, std::string());
    EXPECT_EQ(none.failures, std::vector<std::optional<std::string>>{"未发现图片数据"});
    EXPECT_EQ(empty.failures, std::vector<std::optional<std::string>>{"未发现图片数据"});
    client->uploadData(std::nullopt, 0, {}, {}, {});  // no failure block: nothing at all
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace

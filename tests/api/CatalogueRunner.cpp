/*
 * Drives the catalogue tables: for each row and variant it scripts one reply, or a held one to be
 * cancelled, starts the call through the row's Start, waits until a block has run, then checks the
 * single POST and the recorder against what expectedFor derives from the row's rule and the
 * variant. replyFor writes the reply body; callOnce reuses the same start, wait and inspect steps
 * for single calls outside a table.
 */
#include "api/CatalogueRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>

using qvtest::FixtureServer;

// A function-local static, built once, so the reference handed out stays valid as a default
// argument.
const std::vector<CatalogueRunner::Variant>& CatalogueRunner::usualVariants() {
    static const std::vector<Variant> variants = {
        {"accepted", Answer::Accepted, true, 0},
        {"accepted without data", Answer::Accepted, false},
        {"refused with data and msg", Answer::Refused, true, 7, "服务器拒绝"},
        {"refused with msg only", Answer::Refused, false, std::nullopt, "服务器拒绝"},
        {"refused bare", Answer::Refused, false},
        {"HTTP 500", Answer::Http500, true},
    };
    return variants;
}

std::string CatalogueRunner::pageOf(const std::string& element, bool hasNextPage) {
    // For example pageOf("{}", false) gives {"dataList":[{}],"hasNextPage":false}.
    return R"({"dataList":[)" + element + R"(],"hasNextPage":)" + (hasNextPage ? "true" : "false") +
           "}";
}

CatalogueRunner::CatalogueRunner(CatalogueValueText::Style style) : valueText(std::move(style)) {}

void CatalogueRunner::runRows(const std::vector<Row>& rows, const std::vector<Variant>& variants) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const Variant& variant : variants) {
            SCOPED_TRACE(variant.name);
            runVariant(row, variant);
            // After a fatal failure held requests and scripted replies may be left behind, so the
            // remaining variants would not be reliable.
            if (HasFatalFailure()) return;
        }
    }
}

void CatalogueRunner::runVariant(const Row& row, const Variant& variant) {
    // Forgetting earlier requests lets onlyRequest count this variant's request alone.
    server.clearRequests();
    CatalogueRecorder recorder(valueText);
    if (variant.answer == Answer::Cancelled) {
        startAndCancel(row, recorder);
    } else {
        server.replyOnce(serverPath(row.path), replyFor(variant, row.data));
        startAndWait(row.start, recorder);
    }
    if (HasFatalFailure()) return;

    const auto request = onlyRequest(row.path);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, row.body);

    const Expected expected = expectedFor(row, variant);
    if (expected.received) {
        EXPECT_EQ(recorder.successes, 1);
        EXPECT_EQ(recorder.failures, 0);
        EXPECT_EQ(recorder.received, *expected.received);
    } else {
        EXPECT_EQ(recorder.successes, 0);
        EXPECT_EQ(recorder.failures, 1);
        EXPECT_EQ(recorder.failureText, expected.failureText);
    }
    // Only checked when the success block was handed a task at all.
    if (recorder.tookTask) {
        EXPECT_EQ(recorder.task, recorder.returned) << "the success block got another task";
    }
    // A code is expected only where the row's failure block takes one and the failure block is
    // expected to run: a refusal with code 7 on a Msg row gives 7, HTTP 500 and cancellation give
    // 0.
    const bool codeExpected = row.withCode && !expected.received;
    EXPECT_EQ(recorder.failureCode,
              codeExpected ? std::optional<std::int64_t>(expected.code) : std::nullopt);
}

// The request is held by the server until the call has been cancelled.
void CatalogueRunner::startAndCancel(const Row& row, CatalogueRecorder& recorder) {
    // The delay is longer than kWait, so only removeOperation can end the request within the test.
    server.replyOnce(serverPath(row.path), FixtureServer::Reply{.delaySeconds = 30});
    recorder.returned = row.start(*client, recorder);
    ASSERT_NE(recorder.returned, nullptr) << "the call started no request";
    ASSERT_TRUE(server.waitForRequestsFor(serverPath(row.path), 1, kWait));
    client->removeOperation(recorder.returned);
    ASSERT_TRUE(loop().runUntil([&] { return recorder.done(); }, kWait)) << "no block ran";
    // Held replies are let go only after a block has run, and the loop then runs until idle,
    // before the next variant starts.
    server.releaseHeldReplies();
    runUntilIdle();
}

CatalogueRunner::Expected CatalogueRunner::expectedFor(const Row& row, const Variant& variant) {
    switch (variant.answer) {
        case Answer::Http500:
            return {std::nullopt, qvtest::ServerError::kText, 0};
        case Answer::Cancelled:
            return {std::nullopt, std::nullopt, 0};
        case Answer::Accepted:
            // A Flag row takes `accepted` for every acceptance; other rows only when the reply
            // carries data, otherwise `withoutData`, as proGifts accepted without data gives "[]".
            return {row.rule == Rule::Flag || variant.withData ? row.accepted : row.withoutData,
                    std::nullopt, 0};
        case Answer::Refused:
            break;
    }
    // A refusal without a code counts as code 0.
    const std::int64_t code = variant.code.value_or(0);
    switch (row.rule) {
        case Rule::Always:
            // An Always row refused with data falls back to `accepted` when it names no
            // `refusedWithData`.
            return {variant.withData ? row.refusedWithData.value_or(row.accepted) : row.withoutData,
                    std::nullopt, 0};
        case Rule::Flag:
            return {row.refused, std::nullopt, 0};
        case Rule::Fixed:
            return {std::nullopt, row.fixedText, code};
        case Rule::Msg:
            break;
    }
    // The Msg rule: the reply's msg, which stays nullopt when the reply had none.
    return {std::nullopt, variant.msg, code};
}

FixtureServer::Reply CatalogueRunner::replyFor(const Variant& variant, const std::string& data) {
    // For example a refusal with code 7, a msg and data {} gives
    // {"success":false,"code":7,"msg":"…","data":{}}; the msg goes through nlohmann's dump so it
    // arrives quoted and escaped.
    std::string body =
        variant.answer == Answer::Refused ? R"({"success":false)" : R"({"success":true)";
    if (variant.code) body += R"(,"code":)" + std::to_string(*variant.code);
    if (variant.msg) body += R"(,"msg":)" + nlohmann::json(*variant.msg).dump();
    if (variant.withData) body += R"(,"data":)" + data;
    body += "}";
    // HTTP 500 keeps the same success body; only the status changes.
    return FixtureServer::Reply::json(body, variant.answer == Answer::Http500 ? 500 : 200);
}

void CatalogueRunner::startAndWait(const Start& start, CatalogueRecorder& recorder) {
    recorder.returned = start(*client, recorder);
    ASSERT_NE(recorder.returned, nullptr) << "the call started no request";
    ASSERT_TRUE(loop().runUntil([&] { return recorder.done(); }, kWait)) << "no block ran";
    runUntilIdle();
}

FixtureServer::RecordedRequest CatalogueRunner::onlyRequest(const std::string& path) {
    const auto requests = server.requestsFor(serverPath(path));
    // A non-fatal check, so the caller goes on comparing against the empty request it gets back.
    EXPECT_EQ(requests.size(), 1u) << path;
    return requests.empty() ? FixtureServer::RecordedRequest{} : requests.front();
}

FixtureServer::RecordedRequest CatalogueRunner::callOnce(const std::string& path,
                                                         const Start& start,
                                                         const FixtureServer::Reply& reply,
                                                         CatalogueRecorder& recorder) {
    server.clearRequests();
    server.replyOnce(serverPath(path), reply);
    startAndWait(start, recorder);
    return onlyRequest(path);
}

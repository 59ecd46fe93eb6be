#pragma once

// Table runner for the profile and task operation tests. A row names one operation: its path,
// the exact body of a representative call, the `data` of the replies that carry one, its rule,
// and what the success block receives for an accepted reply with and without `data`. The
// runner answers each row six ways (accepted with and without `data`, refused with `data` and
// `msg`, refused with `msg` only, refused bare, HTTP 500) and checks which block ran with what.
//
// What a success block received is written as text: "task" for the task the call returned,
// models as their JSON text, lists as "[...]", absent values as "nil", a block without
// arguments as "called"; the parts are joined with " | ".

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiServerTest.h"
#include "api/WebClient.h"
#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"

namespace profile_task_rows {

using api::Task;
using api::WebClient;
using testsupport::FixtureServer;
using Reply = FixtureServer::Reply;

inline std::string show(const std::string& text) {
    return text;
}
inline std::string show(const std::optional<std::string>& text) {
    return text ? *text : "nil";
}
inline std::string show(bool flag) {
    return flag ? "true" : "false";
}
inline std::string show(std::int64_t number) {
    return std::to_string(number);
}
inline std::string show(const foundation::JsonValue& value) {
    return value.isNull() ? "nil" : value.toText();
}
template <class Model>
std::string show(const std::optional<Model>& model) {
    return model ? foundation::ModelMapper::toJsonText(*model) : "nil";
}
template <class Model>
std::string show(const std::vector<Model>& models) {
    std::string text = "[";
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i > 0) text += ",";
        text += foundation::ModelMapper::toJsonText(models[i]);
    }
    return text + "]";
}

// What one call's blocks received.
struct Record {
    Task returned;
    int successes = 0;
    int failures = 0;
    std::string received;
    std::optional<std::string> failureText;

    bool done() const { return successes + failures > 0; }

    std::string part(const Task& task) const {
        return task && task == returned ? "task" : "another task";
    }
    template <class Value>
    std::string part(const Value& value) const {
        return show(value);
    }
    template <class... Values>
    void got(const Values&... values) {
        ++successes;
        std::vector<std::string> parts{part(values)...};
        received.clear();
        for (const auto& p : parts) received += (received.empty() ? "" : " | ") + p;
        if (parts.empty()) received = "called";
    }
    // A success block of any shape that records its arguments.
    auto success() {
        return [this](const auto&... values) { got(values...); };
    }
    api::FailureBlock failure() {
        return [this](const std::optional<std::string>& text) {
            ++failures;
            failureText = text;
        };
    }
};

enum class Rule { Msg, Fixed, Always, Flag };

struct Row {
    std::string name{};
    std::string path{};
    std::function<Task(WebClient&, Record&)> start{};
    std::string body{};
    Rule rule = Rule::Msg;
    std::string fixedText{};  // Rule::Fixed
    std::string data = "{}";
    // Accepted with `data`, and accepted without (Rule::Flag rows take "task | <flag>").
    std::string accepted{};
    std::string empty{};
};

class CatalogueRowTest : public ApiServerTest {
protected:
    static constexpr const char* kRefusal = "服务器拒绝";
    static constexpr const char* kTransportText = "Request failed: internal server error (500)";

    void runRow(const Row& row) {
        SCOPED_TRACE(row.name);
        struct Expect {
            const char* variant;
            Reply reply;
            std::optional<std::string> received;  // nullopt: the failure block runs
            std::optional<std::string> failureText;
        };
        const bool flag = row.rule == Rule::Flag;
        const bool always = row.rule == Rule::Always;
        const bool testsSuccess = row.rule == Rule::Msg || row.rule == Rule::Fixed;
        auto refusal = [&](std::optional<std::string> msg) -> std::optional<std::string> {
            return row.rule == Rule::Fixed ? std::optional<std::string>(row.fixedText) : msg;
        };
        auto refused = [&](const std::string& whenAlways) -> std::optional<std::string> {
            if (flag) return std::string("task | false");
            if (always) return whenAlways;
            return std::nullopt;
        };
        const std::vector<Expect> expectations = {
            {"accepted", Reply::json(R"({"success":true,"code":0,"data":)" + row.data + "}"),
             flag ? "task | true" : row.accepted, std::nullopt},
            {"accepted without data", Reply::json(R"({"success":true})"),
             flag ? "task | true" : row.empty, std::nullopt},
            {"refused with data and msg",
             Reply::json(R"({"success":false,"code":7,"msg":"服务器拒绝","data":)" + row.data +
                         "}"),
             refused(row.accepted), testsSuccess ? refusal(kRefusal) : std::nullopt},
            {"refused with msg only", Reply::json(R"({"success":false,"msg":"服务器拒绝"})"),
             refused(row.empty), testsSuccess ? refusal(kRefusal) : std::nullopt},
            {"refused bare", Reply::json(R"({"success":false})"), refused(row.empty),
             testsSuccess ? refusal(std::nullopt) : std::nullopt},
            {"HTTP 500", Reply::json(R"({"success":true,"data":)" + row.data + "}", 500),
             std::nullopt, kTransportText},
        };
        for (const auto& e : expectations) {
            SCOPED_TRACE(e.variant);
            server.clearRequests();
            server.replyOnce(serverPath(row.path), e.reply);
            Record record;
            record.returned = row.start(*client, record);
            ASSERT_NE(record.returned, nullptr);
            ASSERT_TRUE(loop().runUntil([&] { return record.done(); }, kWait));
            runUntilIdle();

            const auto requests = server.requestsFor(serverPath(row.path));
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].body, row.body);
            if (e.received) {
                EXPECT_EQ(record.successes, 1);
                EXPECT_EQ(record.failures, 0);
                EXPECT_EQ(record.received, *e.received);
            } else {
                EXPECT_EQ(record.successes, 0);
                EXPECT_EQ(record.failures, 1);
                EXPECT_EQ(record.failureText, e.failureText);
            }
        }
    }

    void runRows(const std::vector<Row>& rows) {
        for (const auto& row : rows) {
            runRow(row);
            if (HasFatalFailure()) return;
        }
    }
};

// A list reply holding one element and a next page.
inline std::string pageOf(const std::string& element) {
    return R"({"dataList":[)" + element + R"(],"hasNextPage":true})";
}

}  // namespace profile_task_rows

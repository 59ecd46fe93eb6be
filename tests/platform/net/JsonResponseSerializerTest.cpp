/*
 * Checks JsonResponseSerializer::parse, which turns an HttpResponse into a result whose ok,
 * failure, status, json and error fields must always agree with one another. A reply fails on a
 * transport error or cancellation, on a status outside 200–299, on a Content-Type that is not a
 * JSON type, or on a body that does not parse within foundation::kMaxJsonDepth. Every input is
 * built through reply(). Further tests pin the user-facing failure texts, and check that
 * null-valued object keys are removed by default and kept when removesNullKeys is false.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/Json.h"
#include "net/HttpResponse.h"
#include "net/JsonResponseSerializer.h"
#include "net/HttpError.h"

namespace {

using net::HttpError;
using net::HttpResponse;
using net::JsonResponseSerializer;
using Failure = JsonResponseSerializer::Failure;

// Builds a response that arrived without a transport error. An empty contentType adds no header at
// all, which is how the "no type" rows reach the serializer with no Content-Type.
HttpResponse reply(int status, const std::string& contentType, const std::string& body) {
    HttpResponse response;
    response.statusCode = status;
    if (!contentType.empty()) response.headers.add("Content-Type", contentType);
    response.body = body;
    return response;
}

// Arrays and objects taking turns, `levels` deep: [{"a":[{"a":0}]}] is 4.
std::string nested(int levels) {
    std::string text;
    // Even levels open an array and odd levels open an object with key a. For 3 levels the openers
    // are [ then {"a": then [, followed by the value 0.
    for (int i = 0; i < levels; ++i) text += i % 2 == 0 ? "[" : R"({"a":)";
    text += "0";
    // Closers are added in reverse with the same parity test, so each one matches its opener. For
    // 3 levels i runs 2, 1, 0, which adds ]}] and gives [{"a":[0]}].
    for (int i = levels - 1; i >= 0; --i) text += i % 2 == 0 ? "]" : "}";
    return text;
}

// One table row. failure is None for an accepted reply, and hasJson says whether result.json must
// be set: an accepted blank body yields no json.
struct Case {
    const char* name;
    int status;
    const char* contentType;
    std::string body;
    Failure failure;
    bool hasJson;
};

TEST(JsonResponseSerializerTest, AcceptsOnlySuccessStatusesJsonTypesAndJsonBodies) {
    // Rows sit on the edges. Statuses 199 and 300 fail while 200 and 299 pass. The media type
    // matches case-insensitively and with parameters, but not as a prefix (application/jsonp). An
    // empty or single-space body is accepted without json, yet two spaces fail to parse. Nesting
    // exactly at kMaxJsonDepth passes, and one level more fails. Even 60000 levels must come back
    // as a plain Parse failure.
    const std::vector<Case> cases = {
        {.name = "plain json", .status = 200, .contentType = "application/json", .body = R"({"a":1})",
         .failure = Failure::None, .hasJson = true},
        {.name = "charset parameter", .status = 200, .contentType = "application/json; charset=utf-8",
         .body = R"({"a":1})", .failure = Failure::None, .hasJson = true},
        {.name = "upper case type", .status = 200, .contentType = "Application/JSON;charset=UTF-8",
         .body = R"({"a":1})", .failure = Failure::None, .hasJson = true},
        {.name = "text/json", .status = 200, .contentType = "text/json", .body = "[1,2]", .failure = Failure::None,
         .hasJson = true},
        {.name = "text/javascript", .status = 201, .contentType = "text/javascript", .body = "\"s\"",
         .failure = Failure::None, .hasJson = true},
        {.name = "edge 299", .status = 299, .contentType = "application/json", .body = "{}", .failure = Failure::None,
         .hasJson = true},
        {.name = "empty body", .status = 200, .contentType = "application/json", .body = "", .failure = Failure::None,
         .hasJson = false},
        {.name = "single blank", .status = 204, .contentType = "application/json", .body = " ",
         .failure = Failure::None, .hasJson = false},
        {.name = "two blanks are not a blank", .status = 200, .contentType = "application/json", .body = "  ",
         .failure = Failure::Parse, .hasJson = false},
        {.name = "garbage", .status = 200, .contentType = "application/json", .body = "<html>oops",
         .failure = Failure::Parse, .hasJson = false},
        {.name = "truncated", .status = 200, .contentType = "application/json", .body = R"({"a":)",
         .failure = Failure::Parse, .hasJson = false},
        {.name = "html type", .status = 200, .contentType = "text/html", .body = R"({"a":1})",
         .failure = Failure::ContentType, .hasJson = false},
        {.name = "no type", .status = 200, .contentType = "", .body = R"({"a":1})", .failure = Failure::ContentType,
         .hasJson = false},
        {.name = "json prefix only", .status = 200, .contentType = "application/jsonp", .body = R"({"a":1})",
         .failure = Failure::ContentType, .hasJson = false},
        {.name = "server error with json", .status = 500, .contentType = "application/json",
         .body = R"({"success":false})", .failure = Failure::Status, .hasJson = false},
        {.name = "unauthorized", .status = 401, .contentType = "application/json", .body = "{}",
         .failure = Failure::Status, .hasJson = false},
        {.name = "redirect", .status = 302, .contentType = "application/json", .body = "{}", .failure = Failure::Status,
         .hasJson = false},
        {.name = "below range", .status = 199, .contentType = "application/json", .body = "{}",
         .failure = Failure::Status, .hasJson = false},
        {.name = "edge 300", .status = 300, .contentType = "application/json", .body = "{}", .failure = Failure::Status,
         .hasJson = false},
        {.name = "nested to the parser's limit", .status = 200, .contentType = "application/json",
         .body = nested(foundation::kMaxJsonDepth), .failure = Failure::None, .hasJson = true},
        {.name = "nested one level deeper", .status = 200, .contentType = "application/json",
         .body = nested(foundation::kMaxJsonDepth + 1), .failure = Failure::Parse, .hasJson = false},
        {.name = "nested tens of thousands of levels", .status = 200, .contentType = "application/json",
         .body = nested(60000), .failure = Failure::Parse, .hasJson = false},
    };
    const JsonResponseSerializer serializer;
    for (const auto& c : cases) {
        // All rows share one loop, so the row name labels any failed expectation.
        SCOPED_TRACE(c.name);
        const auto result = serializer.parse(reply(c.status, c.contentType, c.body));
        // ok holds exactly when failure is None and, by the last check, exactly when error is
        // empty. status is echoed back for every row, failed or not.
        EXPECT_EQ(result.ok, c.failure == Failure::None);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.json != nullptr, c.hasJson);
        EXPECT_EQ(result.error.empty(), result.ok);
    }
}

// The texts reach the user as toasts: in the device's language, Simplified Chinese.
TEST(JsonResponseSerializerTest, FailureTextsAreChinese) {
    struct Case {
        int status;
        const char* contentType;
        const char* body;
        const char* text;
    };
    const JsonResponseSerializer serializer;
    // Status texts name a reason for well-known codes and fall back to a generic client or server
    // wording for codes such as 418 and 599. The content-type text shows only the media type
    // without its parameters, or a placeholder when the header is missing. An unparsable body gets
    // one fixed text.
    for (const Case& c : std::initializer_list<Case>{
             {500, "application/json", "{}", "请求失败：内部服务器错误 (500)"},
             {404, "application/json", "{}", "请求失败：未找到 (404)"},
             {401, "application/json", "{}", "请求失败：未授权 (401)"},
             {418, "application/json", "{}", "请求失败：客户端错误 (418)"},
             {599, "application/json", "{}", "请求失败：服务器错误 (599)"},
             {200, "text/html; charset=utf-8", "x", "请求失败：不可接受的内容类型：text/html"},
             {200, "", "x", "请求失败：不可接受的内容类型：(无)"},
             {200, "application/json", "nope", "未能读取数据，因为它的格式不正确。"}}) {
        // Rows carry no name, so the status labels a failure.
        EXPECT_EQ(serializer.parse(reply(c.status, c.contentType, c.body)).error, c.text) << c.status;
    }
}

TEST(JsonResponseSerializerTest, TransportErrorsAndCancellationPassThrough) {
    const JsonResponseSerializer serializer;
    HttpResponse lost;
    lost.error = HttpError::make(HttpError::Code::ConnectionLost, "Empty reply from server");
    auto result = serializer.parse(lost);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, Failure::Transport);
    // The expected text is the description for the error code, not the detail string handed to
    // make.
    EXPECT_EQ(result.error, net::HttpError::descriptionFor(net::HttpError::Code::ConnectionLost));
    // No reply arrived, so the status stays 0.
    EXPECT_EQ(result.status, 0);

    // A cancelled task whose reply had arrived is still a cancellation.
    HttpResponse cancelled = reply(200, "application/json", "{}");
    cancelled.error = HttpError::cancelled();
    result = serializer.parse(cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, Failure::Cancelled);
    // The arrived reply's status is still reported next to the Cancelled failure.
    EXPECT_EQ(result.status, 200);
}

// The expected JSON differs only by removed keys: msg, nick, t, extra and gone disappear at
// whatever depth they sit. Nulls inside arrays (tags[0], dataList[1]) and the empty string under
// kept survive.
TEST(JsonResponseSerializerTest, RemovesNullKeysAtEveryLevelButKeepsNullArrayElements) {
    const std::string body = R"({
        "code": 0, "msg": null, "success": true,
        "data": {"dataList": [{"id": 1, "nick": null, "tags": [null, {"t": null, "u": 2}]}, null],
                 "hasNextPage": false, "extra": null, "inner": {"deep": {"gone": null, "kept": ""}}}
    })";
    const auto result = JsonResponseSerializer().parse(reply(200, "application/json", body));
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(result.json);
    const auto expected = nlohmann::json::parse(R"({
        "code": 0, "success": true,
        "data": {"dataList": [{"id": 1, "tags": [null, {"u": 2}]}, null],
                 "hasNextPage": false, "inner": {"deep": {"kept": ""}}}
    })");
    EXPECT_EQ(*result.json, expected);

    // With removal off, msg stays as an explicit null. This reply also uses the text/json type.
    const auto kept =
        JsonResponseSerializer(/*removesNullKeys=*/false).parse(reply(200, "text/json", body));
    ASSERT_TRUE(kept.json);
    EXPECT_TRUE(kept.json->contains("msg"));
    EXPECT_TRUE(kept.json->at("msg").is_null());
}

// A body of literally null gives a non-null pointer to a JSON null, so json != nullptr separates a
// parsed null from a blank body. A top-level array keeps its null elements.
TEST(JsonResponseSerializerTest, TopLevelNullAndScalarsStayAsTheyAre) {
    const JsonResponseSerializer serializer;
    auto result = serializer.parse(reply(200, "application/json", "null"));
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(result.json);
    EXPECT_TRUE(result.json->is_null());
    result = serializer.parse(reply(200, "application/json", "[null, 1]"));
    ASSERT_TRUE(result.json);
    EXPECT_EQ(*result.json, nlohmann::json::parse("[null, 1]"));
}

}  // namespace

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
    for (int i = 0; i < levels; ++i) text += i % 2 == 0 ? "[" : R"({"a":)";
    text += "0";
    for (int i = levels - 1; i >= 0; --i) text += i % 2 == 0 ? "]" : "}";
    return text;
}

struct Case {
    const char* name;
    int status;
    const char* contentType;
    std::string body;
    Failure failure;
    bool hasJson;
};

TEST(JsonResponseSerializerTest, AcceptsOnlySuccessStatusesJsonTypesAndJsonBodies) {
    const std::vector<Case> cases = {
        {"plain json", 200, "application/json", R"({"a":1})", Failure::None, true},
        {"charset parameter", 200, "application/json; charset=utf-8", R"({"a":1})", Failure::None,
         true},
        {"upper case type", 200, "Application/JSON;charset=UTF-8", R"({"a":1})", Failure::None,
         true},
        {"text/json", 200, "text/json", "[1,2]", Failure::None, true},
        {"text/javascript", 201, "text/javascript", "\"s\"", Failure::None, true},
        {"edge 299", 299, "application/json", "{}", Failure::None, true},
        {"empty body", 200, "application/json", "", Failure::None, false},
        {"single blank", 204, "application/json", " ", Failure::None, false},
        {"two blanks are not a blank", 200, "application/json", "  ", Failure::Parse, false},
        {"garbage", 200, "application/json", "<html>oops", Failure::Parse, false},
        {"truncated", 200, "application/json", R"({"a":)", Failure::Parse, false},
        {"html type", 200, "text/html", R"({"a":1})", Failure::ContentType, false},
        {"no type", 200, "", R"({"a":1})", Failure::ContentType, false},
        {"json prefix only", 200, "application/jsonp", R"({"a":1})", Failure::ContentType, false},
        {"server error with json", 500, "application/json", R"({"success":false})", Failure::Status,
         false},
        {"unauthorized", 401, "application/json", "{}", Failure::Status, false},
        {"redirect", 302, "application/json", "{}", Failure::Status, false},
        {"below range", 199, "application/json", "{}", Failure::Status, false},
        {"edge 300", 300, "application/json", "{}", Failure::Status, false},
        {"nested to the parser's limit", 200, "application/json",
         nested(foundation::kMaxJsonDepth), Failure::None, true},
        {"nested one level deeper", 200, "application/json",
         nested(foundation::kMaxJsonDepth + 1), Failure::Parse, false},
        {"nested tens of thousands of levels", 200, "application/json", nested(60000),
         Failure::Parse, false},
    };
    const JsonResponseSerializer serializer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = serializer.parse(reply(c.status, c.contentType, c.body));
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
    for (const Case& c : std::initializer_list<Case>{
             {500, "application/json", "{}", "请求失败：内部服务器错误 (500)"},
             {404, "application/json", "{}", "请求失败：未找到 (404)"},
             {401, "application/json", "{}", "请求失败：未授权 (401)"},
             {418, "application/json", "{}", "请求失败：客户端错误 (418)"},
             {599, "application/json", "{}", "请求失败：服务器错误 (599)"},
             {200, "text/html; charset=utf-8", "x", "请求失败：不可接受的内容类型：text/html"},
             {200, "", "x", "请求失败：不可接受的内容类型：(无)"},
             {200, "application/json", "nope", "未能读取数据，因为它的格式不正确。"}}) {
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
    EXPECT_EQ(result.error, net::HttpError::descriptionFor(net::HttpError::Code::ConnectionLost));
    EXPECT_EQ(result.status, 0);

    // A cancelled task whose reply had arrived is still a cancellation.
    HttpResponse cancelled = reply(200, "application/json", "{}");
    cancelled.error = HttpError::cancelled();
    result = serializer.parse(cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, Failure::Cancelled);
    EXPECT_EQ(result.status, 200);
}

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

    const auto kept =
        JsonResponseSerializer(/*removesNullKeys=*/false).parse(reply(200, "text/json", body));
    ASSERT_TRUE(kept.json);
    EXPECT_TRUE(kept.json->contains("msg"));
    EXPECT_TRUE(kept.json->at("msg").is_null());
}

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

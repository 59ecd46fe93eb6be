// Decoding a 20-item list reply into models, against nlohmann::json::parse alone on the same
// bytes. The decode benchmarks report "x_parse": their time per reply divided by the parse time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Json.h"
#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"

namespace {

using foundation::Json;
using foundation::JsonValue;
using foundation::ModelMapper;

struct ResponseContainerModel {
    std::int64_t code = 0;
    std::optional<std::string> msg;
    JsonValue data;
    bool success = false;
    static void describe(ModelMapper::Fields<ResponseContainerModel>& f) {
        f.field("code", &ResponseContainerModel::code);
        f.field("msg", &ResponseContainerModel::msg);
        f.field("data", &ResponseContainerModel::data);
        f.field("success", &ResponseContainerModel::success);
    }
};

struct RoomItem {
    std::optional<std::string> roomId;
    std::optional<std::string> hostId;
    std::optional<std::string> hostName;
    std::optional<std::string> hostAvatar;
    std::optional<std::string> title;
    std::optional<std::string> coverUrl;
    std::optional<std::string> city;
    std::int64_t onlineCount = 0;
    std::int32_t level = 0;
    bool isLive = false;
    double distance = 0;
    std::int64_t startTime = 0;
    JsonValue tags;
    static void describe(ModelMapper::Fields<RoomItem>& f) {
        f.field("id", &RoomItem::roomId);
        f.field("hostId", &RoomItem::hostId);
        f.field("hostName", &RoomItem::hostName);
        f.field("hostAvatar", &RoomItem::hostAvatar);
        f.field("title", &RoomItem::title);
        f.field("coverUrl", &RoomItem::coverUrl);
        f.field("city", &RoomItem::city);
        f.field("onlineCount", &RoomItem::onlineCount);
        f.field("level", &RoomItem::level);
        f.field("isLive", &RoomItem::isLive);
        f.field("distance", &RoomItem::distance);
        f.field("startTime", &RoomItem::startTime);
        f.field("tags", &RoomItem::tags);
    }
};

// One room of a list reply; every '#' becomes the item's index.
constexpr const char* kRoomTemplate =
    R"({"id":"10#","hostId":"u20#","hostName":"主播#","hostAvatar":"/upload/avatar/2026/01/#.jpg",)"
    R"("title":"今晚一起聊天 ##","coverUrl":"/upload/cover/2026/01/c#.jpg","city":"杭州市",)"
    R"("onlineCount":1#7,"level":#,"isLive":true,"distance":#.25,"startTime":17672256000#,)"
    R"("tags":[{"id":"3","tagName":"音乐"}],"remark":null})";

std::string listReply() {
    std::string items;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) items += ',';
        for (const char* c = kRoomTemplate; *c != '\0'; ++c) {
            if (*c == '#') {
                items += std::to_string(i);
            } else {
                items += *c;
            }
        }
    }
    return R"({"success":true,"code":0,"msg":"","data":{"dataList":[)" + items +
           R"(],"hasNextPage":true}})";
}

const std::string& replyText() {
    static const std::string text = listReply();
    return text;
}

// What the server client and a list operation do with a reply body.
std::vector<RoomItem> decode(const std::string& text, bool moving) {
    Json parsed;
    if (!foundation::parseJson(text, parsed)) return {};
    auto envelope = ModelMapper::fromJson<ResponseContainerModel>(
        foundation::removingNullKeys(std::move(parsed)));
    if (!envelope || !envelope->success) return {};
    if (moving) {
        return ModelMapper::arrayFromJson<RoomItem>(
            std::move(envelope->data.mutableJson()["dataList"]));
    }
    return ModelMapper::arrayFromJson<RoomItem>(envelope->data.member("dataList"));
}

template <class Fn>
double nanosPerCall(Fn&& fn) {
    constexpr int kCalls = 100;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) fn();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kCalls;
}

// Decode time over parse time, each the best of several rounds taken alternately so that both
// see the same machine load.
double ratioToParse(bool moving) {
    const std::string& text = replyText();
    double parse = 1e300;
    double decoded = 1e300;
    for (int round = 0; round < 7; ++round) {
        parse = std::min(parse, nanosPerCall([&] { benchmark::DoNotOptimize(Json::parse(text)); }));
        decoded = std::min(decoded,
                           nanosPerCall([&] { benchmark::DoNotOptimize(decode(text, moving)); }));
    }
    return decoded / parse;
}

void BM_ParseOnly(benchmark::State& state) {
    const std::string& text = replyText();
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseOnly);

void decodeBenchmark(benchmark::State& state, bool moving) {
    const std::string& text = replyText();
    if (decode(text, moving).size() != 20) state.SkipWithError("the reply did not decode");
    for (auto _ : state) benchmark::DoNotOptimize(decode(text, moving));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["x_parse"] = ratioToParse(moving);
}

// Parse, null-key removal, envelope, then the items copied out of the envelope's data.
void BM_DecodeListReply(benchmark::State& state) {
    decodeBenchmark(state, false);
}
BENCHMARK(BM_DecodeListReply);

// The same, moving texts and raw values out of the parsed tree instead of copying them.
void BM_DecodeListReplyMoving(benchmark::State& state) {
    decodeBenchmark(state, true);
}
BENCHMARK(BM_DecodeListReplyMoving);

}  // namespace

// Reply handling of the server client for one 20-item list page, without the network: the
// net layer's JSON parse with null removal, the envelope, and the mapping of "dataList" into
// models with "hasNextPage".

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/ResponseContainerModel.h"
#include "api/WebClient.h"
#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"
#include "net/HttpResponse.h"

namespace {

using foundation::ModelMapper;

struct PageItem {
    std::optional<std::string> roomId;
    std::optional<std::string> hostName;
    std::optional<std::string> hostAvatar;
    std::optional<std::string> title;
    std::optional<std::string> coverUrl;
    std::optional<std::string> city;
    std::optional<std::string> password;
    std::int64_t onlineCount = 0;
    std::int32_t level = 0;
    bool secret = false;
    double distance = 0;
    foundation::JsonValue tags;
    static void describe(ModelMapper::Fields<PageItem>& f) {
        f.field("id", &PageItem::roomId);
        f.field("hostName", &PageItem::hostName);
        f.field("hostAvatar", &PageItem::hostAvatar);
        f.field("title", &PageItem::title);
        f.field("coverUrl", &PageItem::coverUrl);
        f.field("city", &PageItem::city);
        f.field("password", &PageItem::password);
        f.field("onlineCount", &PageItem::onlineCount);
        f.field("level", &PageItem::level);
        f.field("secret", &PageItem::secret);
        f.field("distance", &PageItem::distance);
        f.field("tags", &PageItem::tags);
    }
};

std::string pageBody() {
    std::string items;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) items += ",";
        items += R"({"id":")" + std::to_string(1000 + i) +
                 R"(","hostName":"主播)" + std::to_string(i) +
                 R"(","hostAvatar":"http://img.example.com/avatar/)" + std::to_string(i) +
                 R"(.jpg","title":"今晚一起聊天吧","coverUrl":null,"city":"杭州市","password":null,)"
                 R"("onlineCount":)" + std::to_string(i * 37) +
                 R"(,"level":")" + std::to_string(i % 9) +
                 R"(","secret":false,"distance":1.25,"tags":[{"tagId":"1","tagName":"唱歌","x":null}]})";
    }
    return R"({"success":true,"code":0,"msg":null,"data":{"dataList":[)" + items +
           R"(],"hasNextPage":true,"extra":null}})";
}

void BM_WebClientReplyHandlingOfAPage(benchmark::State& state) {
    net::HttpResponse response;
    response.statusCode = 200;
    response.headers.add("Content-Type", "application/json;charset=UTF-8");
    response.body = pageBody();

    for (auto _ : state) {
        api::WebClient::ReplyOutcome outcome = api::WebClient::interpretReply(response);
        if (!outcome.ok || !outcome.envelope.success) {
            state.SkipWithError("reply not handled");
            break;
        }
        std::vector<PageItem> items =
            ModelMapper::arrayFromJson<PageItem>(outcome.envelope.data.member("dataList"));
        const bool more = outcome.envelope.data.boolean("hasNextPage").value_or(false);
        if (items.size() != 20 || !more) {
            state.SkipWithError("page not mapped");
            break;
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(response.body.size()));
}
BENCHMARK(BM_WebClientReplyHandlingOfAPage)->Unit(benchmark::kMicrosecond);

}  // namespace

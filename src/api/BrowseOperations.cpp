/*
 * Implements the browse, search and rank operations by handing each path to one of two client
 * helpers. Paged lists go to requestMsgPage, with a body built from a page number or taken from a
 * request model. Unpaged lists go to requestBody, with reply and failure rules composed from
 * OperationRules. Every method reaches the client through the downcast in client(), and none keeps
 * state of its own.
 */
#include "api/BrowseOperations.h"

#include <nlohmann/json.hpp>

#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "models/api/BaseRequest.h"
#include "models/browse/ChannelLiveRequesModel.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/browse/DiscoverBanner.h"
#include "models/browse/HostInfo.h"
#include "models/browse/RichRankInfo.h"
#include "models/browse/SearchRequestModel.h"
#include "models/live/LiveInfo.h"
#include "models/tasks/TaskInfo.h"

namespace api {

namespace {

using foundation::OrderedJson;
using R = OperationRules;

}  // namespace

// The downcast is valid only because each BrowseOperations object is the base subobject of a
// WebClient.
WebClient& BrowseOperations::client() { return static_cast<WebClient&>(*this); }

template <class T>
Task BrowseOperations::pagedList(const char* path, std::int64_t page,
                                 std::function<void(const Task&, const std::vector<T>&, bool)> success,
                                 FailureBlock failure) {
    // The body is nothing but the page text from pageBodyText. The hottest lists and the four rank
    // lists all take this route and differ only in path and model type.
    return client().requestMsgPage<T>(path, WebClient::pageBodyText(page), std::move(success),
                                      std::move(failure));
}

Task BrowseOperations::getChannels(
    std::function<void(const Task&, const std::vector<browse::ChannelRequestModel>&)> success,
    FailureBlock failure) {
    // nullptr means no body parameters. failure is not moved because both R::msg and
    // R::transportFailure take it, and moving it into the first could leave the second holding an
    // empty block.
    return client().requestBody(
        "/open/homeChannels", nullptr,
        R::msg(failure, R::list<browse::ChannelRequestModel>(std::move(success))),
        R::transportFailure(failure));
}

Task BrowseOperations::getChannelLive(const browse::ChannelLiveRequesModel& request,
                                      LivePageBlock success, FailureBlock failure) {
    // The model's own dictionary is the whole body, so its page and size fields are what the
    // server receives. No page number is added here.
    const OrderedJson params = parameterDictionary(request);
    return client().requestMsgPage<live::LiveInfo>("/open/getChannelLive", WebClient::dictionaryToJson(params),
                                         std::move(success), std::move(failure));
}

Task BrowseOperations::getHotestLive(std::int64_t page, LivePageBlock success,
                                     FailureBlock failure) {
    return pagedList<live::LiveInfo>("/open/getHotestLive", page, std::move(success),
                                     std::move(failure));
}

Task BrowseOperations::getHottestTasks(
    std::int64_t page,
    std::function<void(const Task&, const std::vector<tasks::TaskInfo>&, bool)> success,
    FailureBlock failure) {
    return pagedList<tasks::TaskInfo>("/open/getHottestTasks", page, std::move(success),
                                      std::move(failure));
}

Task BrowseOperations::searchHostLiving(
    const browse::SearchRequestModel& request,
    std::function<void(const Task&, const std::vector<browse::HostInfo>&, bool)> success,
    FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    // Same shape as getChannelLive, decoding host records instead of rooms.
    return client().requestMsgPage<browse::HostInfo>("/open/searchHostList", WebClient::dictionaryToJson(params),
                                         std::move(success), std::move(failure));
}

Task BrowseOperations::searchLiveRoom(const browse::SearchRequestModel& request,
                                      LivePageBlock success, FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    // The same search model serves both searches; only the path and the decoded type tell them
    // apart.
    return client().requestMsgPage<live::LiveInfo>("/open/searchLiveRoomList", WebClient::dictionaryToJson(params),
                                         std::move(success), std::move(failure));
}

Task BrowseOperations::getDiscoverBanner(
    const std::optional<std::string>& bType,
    std::function<void(const Task&, const std::vector<browse::DiscoverBanner>&)> success,
    FailureBlock failure) {
    // The only unpaged list here that sends a body, and bType is its single field.
    const OrderedJson params = R::texts({{"bType", bType}});
    return client().requestBody(
        "/confined/getDiscoverBanner", &params,
        R::msg(failure, R::list<browse::DiscoverBanner>(std::move(success))),
        R::transportFailure(failure));
}

Task BrowseOperations::richRankList(std::int64_t page, RankPageBlock success,
                                    FailureBlock failure) {
    // All four rank lists decode into the same RichRankInfo model, so a page block written for one
    // serves the others.
    return pagedList<browse::RichRankInfo>("/confined/richRankList", page, std::move(success),
                                           std::move(failure));
}

Task BrowseOperations::characterRankList(std::int64_t page, RankPageBlock success,
                                         FailureBlock failure) {
    return pagedList<browse::RichRankInfo>("/confined/characterRankList", page,
                                           std::move(success), std::move(failure));
}

Task BrowseOperations::powerRankList(std::int64_t page, RankPageBlock success,
                                     FailureBlock failure) {
    return pagedList<browse::RichRankInfo>("/confined/starRankList", page, std::move(success),
                                           std::move(failure));
}

Task BrowseOperations::popularityRankList(std::int64_t page, RankPageBlock success,
                                          FailureBlock failure) {
    return pagedList<browse::RichRankInfo>("/confined/popularRankList", page, std::move(success),
                                           std::move(failure));
}

}  // namespace api

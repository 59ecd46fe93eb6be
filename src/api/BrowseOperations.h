#pragma once

// The server's browsing, search and rank operations, as methods of WebClient (which derives from this class).
//
// Each returns the started task. The "/open/" ones also serve a guest. A refusal reaches
// `failure` with the server's `msg` (no text when it has none), a transport failure with the
// transport's description, a cancelled request with no text; an HTTP 401 reaches neither
// block. Lists come from "dataList" in `data` (empty when absent) and paged lists add
// "hasNextPage" (false when absent). Empty blocks are never called.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"

namespace browse {
struct ChannelLiveRequesModel;
struct ChannelRequestModel;
struct DiscoverBanner;
struct HostInfo;
struct RichRankInfo;
struct SearchRequestModel;
}  // namespace browse
namespace live {
struct LiveInfo;
}  // namespace live
namespace tasks {
struct TaskInfo;
}  // namespace tasks

namespace api {

class WebClient;

class BrowseOperations {
public:
    // A page of rooms: the task, the rooms and whether a further page exists.
    using LivePageBlock =
        std::function<void(const Task&, const std::vector<live::LiveInfo>&, bool hasNextPage)>;
    // A page of one of the rank lists.
    using RankPageBlock = std::function<void(const Task&, const std::vector<browse::RichRankInfo>&,
                                             bool hasNextPage)>;

    // "/open/homeChannels", no parameters. Success: the task and the channels.
    Task getChannels(
        std::function<void(const Task&, const std::vector<browse::ChannelRequestModel>&)> success,
        FailureBlock failure);
    // "/open/getChannelLive" with the model (which carries "p" and "size" itself).
    Task getChannelLive(const browse::ChannelLiveRequesModel& request, LivePageBlock success,
                        FailureBlock failure);
    // "/open/getHotestLive" {p, size}.
    Task getHotestLive(std::int64_t page, LivePageBlock success, FailureBlock failure);
    // "/open/getHottestTasks" {p, size}. Success: the task, the want orders and "hasNextPage".
    Task getHottestTasks(
        std::int64_t page,
        std::function<void(const Task&, const std::vector<tasks::TaskInfo>&, bool hasNextPage)>
            success,
        FailureBlock failure);
    // "/open/searchHostList" with the model (which carries "p" and "size" itself).
    Task searchHostLiving(
        const browse::SearchRequestModel& request,
        std::function<void(const Task&, const std::vector<browse::HostInfo>&, bool hasNextPage)>
            success,
        FailureBlock failure);
    // "/open/searchLiveRoomList" with the model (which carries "p" and "size" itself).
    Task searchLiveRoom(const browse::SearchRequestModel& request, LivePageBlock success,
                        FailureBlock failure);
    // "/confined/getDiscoverBanner" {bType} (the discovery screen asks with "1"); not paged.
    Task getDiscoverBanner(
        const std::optional<std::string>& bType,
        std::function<void(const Task&, const std::vector<browse::DiscoverBanner>&)> success,
        FailureBlock failure);

    // The four rank lists, {p, size} each: "/confined/richRankList",
    // "/confined/characterRankList", "/confined/starRankList" (power) and
    // "/confined/popularRankList" (popularity).
    Task richRankList(std::int64_t page, RankPageBlock success, FailureBlock failure);
    Task characterRankList(std::int64_t page, RankPageBlock success, FailureBlock failure);
    Task powerRankList(std::int64_t page, RankPageBlock success, FailureBlock failure);
    Task popularityRankList(std::int64_t page, RankPageBlock success, FailureBlock failure);

protected:
    BrowseOperations() = default;
    ~BrowseOperations() = default;

private:
    WebClient& client();
    // A paged list of T from `path`, {p, size} only.
    template <class T>
    Task pagedList(const char* path, std::int64_t page,
                   std::function<void(const Task&, const std::vector<T>&, bool)> success,
                   FailureBlock failure);
};

}  // namespace api

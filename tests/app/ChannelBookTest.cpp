// The task hall and the channel pages answered by the channel the request names: each order
// and room of the shipped fixtures in its own channel, page by page.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ServedFixtures.h"
#include "foundation/Json.h"

namespace {

using foundation::Json;

// The lists are asked for as before sign-in, without a session.
using ChannelBookTest = qvtest::ServedFixturesTest;

struct ListCase {
    std::string what;
    std::string path;
    std::optional<std::string> channelId;  // none: as the hall asks before a channel is chosen
    int page;
    std::vector<std::string> ids;  // the rows' taskId or roomId, in order
    bool hasNextPage;
};

TEST_F(ChannelBookTest, EachListHoldsTheRowsOfTheChannelItNamesPageByPage) {
    const std::string hall = "/open/getWantTaskList";
    const std::string rooms = "/open/getChannelLive";
    const std::vector<ListCase> cases = {
        {"the hall before a channel is chosen: every channel", hall, std::nullopt, 1,
         {"h1", "h2", "h3", "h4", "h5", "h6"}, true},
        {"its next page", hall, std::nullopt, 2, {"h7", "h8", "h9"}, false},
        {"games", hall, "c3", 1, {"h5"}, true},
        {"the next page of games brings their next rows", hall, "c3", 2, {"h9"}, false},
        {"music: no later page holds any", hall, "c1", 1, {"h1", "h6"}, false},
        {"outdoors", hall, "c2", 1, {"h4"}, true},
        {"outdoors, page 2", hall, "c2", 2, {"h7"}, false},
        {"chat", hall, "c4", 1, {"h2", "h3"}, true},
        {"a channel the list does not know", hall, "c9", 1, {}, false},
        {"the music page", rooms, "c1", 1, {"30001", "30003"}, false},
        {"the outdoor page", rooms, "c2", 1, {"30002"}, false},
        {"the game page", rooms, "c3", 1, {"30004"}, false},
        {"the chat page", rooms, "c4", 1, {"30005"}, false},
        {"a page after the last", rooms, "c1", 2, {}, false},
    };
    // Each channel's name by its id, as the channel list gives them.
    std::map<std::string, std::string> names;
    const Json channels = data("/open/homeChannels", Json::object(), kNoSession);
    for (const Json& channel : channels["dataList"]) {
        names[channel.value("channelId", "")] = channel.value("channelName", "");
    }
    ASSERT_EQ(names.size(), 4u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json body = {{"p", c.page}, {"size", c.path == hall ? Json("20") : Json(20)}};
        if (c.channelId) body["channelId"] = *c.channelId;
        const Json page = data(c.path, body, kNoSession);
        std::vector<std::string> ids;
        for (const Json& row : page["dataList"]) {
            ids.push_back(row.value(c.path == hall ? "taskId" : "roomId", ""));
            if (c.path == hall && c.channelId) {
                EXPECT_EQ(row.value("channelName", ""), names[*c.channelId]);
            }
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(page.value("hasNextPage", !c.hasNextPage), c.hasNextPage);
    }
}

// A page number below the first reads as the first, one beyond any list as the last page a list
// is read to: the channel's next page is looked for after it, never past the numbers' end.
TEST_F(ChannelBookTest, APageNumberOutsideAnyListIsHeldToTheListsPages) {
    struct Case {
        const char* what;
        Json page;
        bool hasNextPage;
    };
    const std::vector<Case> cases = {
        {"the last page number there is", std::numeric_limits<std::int64_t>::max(), false},
        {"the same as text", "9223372036854775807", false},
        {"page 0: the first", 0, true},
        {"the lowest page number there is: the first", std::numeric_limits<std::int64_t>::min(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's conditions answer each with its first page, which holds one game.
        const Json page = data("/open/getWantTaskList", {{"channelId", "c3"}, {"p", c.page}, {"size", "20"}}, kNoSession);
        ASSERT_EQ(page["dataList"].size(), 1u);
        EXPECT_EQ(page["dataList"][0].value("taskId", ""), "h5");
        EXPECT_EQ(page.value("hasNextPage", !c.hasNextPage), c.hasNextPage);
    }
}

}  // namespace

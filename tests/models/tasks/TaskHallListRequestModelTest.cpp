/*
 * Checks the JSON body that WebClient::getTaskList posts to /open/getWantTaskList for a
 * TaskHallListRequestModel, with the fake server from ScreenTest. The sent helper counts earlier
 * requests, queues one empty reply, waits for exactly one more request and parses the body of the
 * last one. The test then compares whole bodies, so both missing and extra keys are caught.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "api/WebClient.h"
#include "models/tasks/TaskHallListRequestModel.h"
#include "models/tasks/TaskInfo.h"
#include "support/ScreenTest.h"

namespace {

class TaskHallListRequestModelTest : public ScreenTest {
protected:
    // The body the hall operation sends for `model`, page 1.
    nlohmann::json sent(const tasks::TaskHallListRequestModel& model) {
        // Counting the requests already made lets awaitReplies wait for this call's request alone,
        // so back() below is the body this call sent.
        const auto before = requestsTo("/open/getWantTaskList").size();
        // The queued reply lets the call complete; its contents do not matter, since only the
        // request body is checked.
        server.replyOnce(api("/open/getWantTaskList"), page({}, false));
        // Both callbacks ignore what they get, because the assertions are on what was sent.
        api::WebClient::sharedClient().getTaskList(
            model, 1, [](const api::Task&, const std::vector<tasks::TaskInfo>&, bool) {},
            [](const std::optional<std::string>&) {});
        EXPECT_TRUE(awaitReplies(before + 1));
        return nlohmann::json::parse(requestsTo("/open/getWantTaskList").back().body);
    }
};

}  // namespace

// Sort flags still at kUnset are sent as 1, channelId is left out until set, p is the page passed
// in, and size goes as the string "20".
TEST_F(TaskHallListRequestModelTest, UnsetSortFlagsGoAsOneAndTheChannelOnlyOnceChosen) {
    const tasks::TaskHallListRequestModel fresh;
    EXPECT_EQ(sent(fresh), nlohmann::json::parse(R"({"pfma":1,"phot":1,"pnew":1,"pticket":1,"p":1,"size":"20"})"));
    // Unset flags become 1 only in the body; the model's own field keeps kUnset.
    EXPECT_EQ(fresh.phot, tasks::TaskHallListRequestModel::kUnset) << "the model keeps what was set";

    tasks::TaskHallListRequestModel chosen;
    // Once set, channelId appears in the body, and phot = 2 replaces the default of 1.
    chosen.channelId = "c2";
    chosen.phot = 2;
    chosen.pnew = 1;
    EXPECT_EQ(sent(chosen),
              nlohmann::json::parse(R"({"channelId":"c2","pfma":1,"phot":2,"pnew":1,"pticket":1,"p":1,"size":"20"})"));
}

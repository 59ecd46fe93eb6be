/*
 * Checks WebClient's task operations against a table. Each row gives the request path, a lambda
 * that starts the call, the exact JSON body expected, the reply data, and the text expected for a
 * success with and without data. Rows go to CatalogueRunner's runRows. CatalogueRecorder collects
 * each outcome through valueText, so the expected results are written as texts such as "task |
 * k11". Further tests cover optional keys that are left out, the hall's page and size types, and
 * viewerList refusing bad types without sending anything. SetUp caches a user id and ticket in the
 * session singleton before each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "api/CatalogueRunner.h"
#include "api/QVAPPSingleton.h"
#include "api/TaskOperations.h"
#include "models/shell/TagModel.h"
#include "models/tasks/CancelTaskRequest.h"
#include "models/tasks/CreateTaskOutroomRequest.h"
#include "models/tasks/HroomTaskOutroom.h"
#include "models/tasks/JobHallResponseModel.h"
#include "models/tasks/RoomTaskInfo.h"
#include "models/tasks/SendTaskInRoom.h"
#include "models/tasks/TaskHallListRequestModel.h"
#include "models/tasks/TaskInfo.h"
#include "models/tasks/VRoomTaskOutroom.h"

namespace {

using api::Task;
using api::WebClient;
using Reply = qvtest::FixtureServer::Reply;
using foundation::OrderedJson;

// Every field of each reply model, in declaration order, as the mapper writes it back.
const std::string kTag = R"({"tagId":"t1","tagName":"开朗","tagIndex":1})";
// A full task-hall record whose tags embed kTag, so nested tag models must round-trip unchanged as
// well.
const std::string kTaskRecord =
    R"({"taskId":"k1","channelUrl":"cu","taskTitle":"tt","taskContent":"tc",)"
    R"("taskBeginDate":"2026-01-01","reservationCount":4,"quenvoxAmt":"10","ticketAmt":"2",)"
    R"("channelName":"cn","sendUserId":"su","sname":"sn","savatar":"sa","gender":"1",)"
    R"("location":"L","expectTicketIncome":"8","reservationed":true,"tags":[)" +
    kTag + R"(],"state":2})";
// The in-room task record; hostReward is the one fractional number here and must come back as 2.5.
const std::string kRoomTask =
    R"({"taskId":"k2","title":"t","content":"c","rewardAmt":"5","avatar":"a","userId":"u",)"
    R"("name":"n","hostReward":2.5,"status":"1"})";
// Because the accepted text is this record itself, isTrysee given as the number 1 and a tag
// holding only tagName must both be written back exactly as received.
const std::string kViewerOrder =
    R"({"taskId":"k3","title":"t","content":"c","rewardAmt":"5","ticketAmt":"1",)"
    R"("channelName":"cn","personId":"p","pname":"pn","pavatar":"pa","tags":[{"tagName":"x"}],)"
    R"("gender":"0","isTrysee":1,"status":"1","eStatus":"0","oStatus":"2","sDate":"d"})";
// tags holds a bare string and isTrysee a boolean; the accepted text repeats them unchanged.
const std::string kHostOrder =
    R"({"sendUserId":"s","sname":"sn","savatar":"sa","taskId":"k4","title":"t","content":"c",)"
    R"("rewardAmt":"5","ticketAmt":"1","channelName":"cn","tags":["raw"],"gender":"1",)"
    R"("isTrysee":true,"oStatus":"1","rStatus":"0","time":"12:00","rewardSource":"2"})";
const std::string kJob =
    R"({"jobTitle":"j","jobDescription":"d","jobImageUrl":"i","jobDetailUrl":"u"})";

// A request model of the test's own, for the operation that takes any.
struct LikeRequest : api::BaseRequest {
    std::optional<std::string> taskId;
    static void describe(foundation::ModelMapper::Fields<LikeRequest>& f) {
        f.field("taskId", &LikeRequest::taskId);
    }
};

// phot is left unset, yet the hall body expects "phot":1, so the model supplies that value itself.
tasks::TaskHallListRequestModel hallRequest() {
    tasks::TaskHallListRequestModel m;
    m.channelId = "c1";
    m.pfma = 1;
    m.pnew = 2;
    m.pticket = 3;
    return m;
}

class TaskCatalogueTest : public CatalogueRunner {
protected:
    void SetUp() override {
        CatalogueRunner::SetUp();
        // Each test starts with a cached session for user "10086" and ticket "tk".
        shell::QVAPPSingleton::instance().cacheUserIDAndTicket("10086", "tk");
    }

    // Sends one request through `start` and answers it with {"success":true}; the body sent.
    std::string bodyOf(const std::string& path, const Start& start) {
        // A recorder with the same valueText formatting as the table rows; only the body of the
        // single request is returned.
        CatalogueRecorder record(valueText);
        return callOnce(path, start, Reply::json(R"({"success":true})"), record).body;
    }
};

TEST_F(TaskCatalogueTest, EveryOperationFollowsItsRow) {
    // The expected text for a page reply, e.g. listOf("X") gives "task | [X] | true"; a reply
    // without data expects "task | [] | false".
    auto listOf = [](const std::string& element) { return "task | [" + element + "] | true"; };
    const std::string emptyList = "task | [] | false";
    // The two failure texts the operations module exposes, shared by the rows that pair
    // Rule::Fixed with them.
    const std::string failed = api::TaskOperations::kOperationFailedText;
    const std::string fetchFailed = api::TaskOperations::kFetchFailedText;

    // Rows without .rule fall back to Row's default; Rule::Fixed rows carry a fixedText, and
    // Rule::Always appears only on the own-tasks row.
    const std::vector<Row> rows = {
        {.name = "new want order (tags as objects, \"isTrysee\" as spelled)",
         .path = "/confined/createTaskOutroom",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 tasks::CreateTaskOutroomRequest m;
                 m.title = "t";
                 m.content = "c";
                 m.rewardAmt = "10";
                 m.ticketAmt = "2";
                 m.channelId = "ch";
                 m.personId = "p";
                 shell::TagModel tag;
                 tag.tagId = "t1";
                 tag.tagName = "开朗";
                 tag.tagIndex = 1;
                 // Tags are sent as full objects, so the body's tags entry must equal kTag.
                 m.tags = std::vector<shell::TagModel>{tag};
                 m.gender = "1";
                 m.which = "0";
                 m.isTrysee = true;
                 return c.createTaskOutroom(m, r.success(), r.failure());
             },
         .body = R"({"title":"t","content":"c","rewardAmt":"10","ticketAmt":"2","channelId":"ch",)"
                 R"("personId":"p","tags":[)" +
                 kTag + R"(],"gender":"1","which":"0","isTrysee":true})",
         .data = R"({"taskId":"k9"})",
         .accepted = "k9",
         .withoutData = "nil"},
        {.name = "want order posted again with a tip",
         .path = "/confined/reCreateTaskOutroom",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.reCreateTaskOutroom("k1", "5", r.success(), r.failure());
             },
         .body = R"({"taskId":"k1","tipAmt":"5"})",
         .data = R"({"taskId":"k10"})",
         .accepted = "k10",
         .withoutData = "nil"},
        {.name = "grab",
         .path = "/confined/nowGrabTaskOutroom",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.nowGrabTaskOutroom("k1", r.success(), r.failure());
             },
         .body = R"({"taskId":"k1"})",
         .data = R"({"sourceAddress":"rtmp://x/1","roomId":"r1","channelId":7,"groupId":"g1"})",
         .accepted = "task | rtmp://x/1 | r1 | 7 | g1",
         .withoutData = "task | nil | nil | nil | nil"},
        {.name = "want mark",
         .path = "/confined/wantAndCancelTask",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 tasks::CancelTaskRequest m;
                 m.taskId = "k1";
                 m.isWant = true;
                 return c.cancelTaskWant(m, r.success(), r.failure());
             },
         .body = R"({"taskId":"k1","isWant":true})",
         .data = R"({"reservationCount":12})",
         .accepted = "12",
         .withoutData = "0"},
        {.name = "own order withdrawn on the want path",
         .path = "/confined/wantAndCancelTask",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Same path as the want mark, but only taskId is sent, with no isWant.
                 return c.cancelMyTask("k1", r.success(), r.failure());
             },
         .body = R"({"taskId":"k1"})",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "task cancelled",
         .path = "/confined/cancelTask",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.cancelTask("k1", r.success(), r.failure()); },
         .body = R"({"taskId":"k1"})",
         .rule = Rule::Fixed,
         .fixedText = "取消失败",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "refund with pictures",
         .path = "/confined/reqRefund",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The picture list goes out as an imgUrls array; an empty list drops the key, as
                 // a later test shows.
                 return c.reqRefund("k1", "没来", {"a.jpg", "b.jpg"}, r.success(), r.failure());
             },
         .body = R"({"taskId":"k1","memo":"没来","imgUrls":["a.jpg","b.jpg"]})",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "hide a task",
         .path = "/confined/notShowTask",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.notShowTask("k1", "2", r.success(), r.failure());
             },
         .body = R"({"taskId":"k1","which":"2"})",
         .rule = Rule::Fixed,
         .fixedText = failed,
         .accepted = "called",
         .withoutData = "called"},
        {.name = "evaluation",
         .path = "/confined/evaluate",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.evaluate("k1", "5", "好", "1", r.success(), r.failure());
             },
         .body = R"({"taskId":"k1","cnt":"5","content":"好","source":"1"})",
         .rule = Rule::Fixed,
         .fixedText = failed,
         .accepted = "called",
         .withoutData = "called"},
        {.name = "task hall: \"size\" as the text \"20\"",
         .path = "/open/getWantTaskList",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.getTaskList(hallRequest(), 1, r.success(), r.failure());
             },
         .body = R"({"channelId":"c1","pfma":1,"phot":1,"pnew":2,"pticket":3,"p":1,"size":"20"})",
         .data = pageOf(kTaskRecord),
         .accepted = listOf(kTaskRecord),
         .withoutData = emptyList},
        {.name = "own tasks",
         .path = "/confined/getMyTasks",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getMyTasks(2, 1, r.success(), r.failure()); },
         .body = R"({"p":1,"size":20,"taskChannelType":2})",
         .rule = Rule::Always,
         .data = pageOf(kTaskRecord),
         .accepted = listOf(kTaskRecord),
         .withoutData = emptyList},
        {.name = "viewer's orders",
         .path = "/confined/viewerList",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.viewerList("1", 2, r.success(), r.failure());
             },
         .body = R"({"p":2,"size":20,"vType":"1"})",
         .data = pageOf(kViewerOrder),
         .accepted = listOf(kViewerOrder),
         .withoutData = emptyList},
        {.name = "host's orders: the list alone",
         .path = "/confined/hosterList",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Argument order is page, type, room, while the body orders its keys roomId,
                 // hType, p, size.
                 return c.hosterList(1, "2", "r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1","hType":"2","p":1,"size":20})",
         .rule = Rule::Fixed,
         .fixedText = fetchFailed,
         .data = pageOf(kHostOrder),
         .accepted = "[" + kHostOrder + "]",
         .withoutData = "[]"},
        {.name = "like from a request model",
         .path = "/confined/likeTask",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 LikeRequest m;
                 m.taskId = "k1";
                 return c.likeTask(m, r.success(), r.failure());
             },
         .body = R"({"taskId":"k1"})",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "like from a dictionary",
         .path = "/confined/likeTask",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 OrderedJson params;
                 params["taskId"] = "k2";
                 // An OrderedJson dictionary is sent as given, producing the same body shape as
                 // the model-based row.
                 return c.likeTask(params, r.success(), r.failure());
             },
         .body = R"({"taskId":"k2"})",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "in-room task",
         .path = "/confined/createTaskInroom",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 tasks::SendTaskInRoom m;
                 m.roomId = "r1";
                 m.content = "唱歌";
                 m.rewardAmt = "5";
                 m.title = "歌";
                 return c.createTaskInroom(m, r.success(), r.failure());
             },
         .body = R"({"roomId":"r1","content":"唱歌","rewardAmt":"5","title":"歌"})",
         .data = R"({"taskId":"k11"})",
         .accepted = "task | k11",
         .withoutData = "task | nil"},
        {.name = "room has an open task",
         .path = "/confined/hasNotCompleteTaskInroom",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.hasNotCompleteTaskInroom("r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1"})",
         .data = R"({"has":true})",
         .accepted = "true",
         .withoutData = "false"},
        {.name = "room's tasks: the list alone",
         .path = "/confined/taskListInroom",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Another list-only reply, using the fetch-failed text on failure like the host's
                 // orders.
                 return c.taskListInroom(1, "r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1","p":1,"size":20})",
         .rule = Rule::Fixed,
         .fixedText = fetchFailed,
         .data = pageOf(kRoomTask),
         .accepted = "[" + kRoomTask + "]",
         .withoutData = "[]"},
        {.name = "room's tasks by page",
         .path = "/confined/getRoomTaskList",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.getRoomTaskList("r1", 2, r.success(), r.failure());
             },
         .body = R"({"p":2,"size":20,"roomId":"r1"})",
         .data = pageOf(kRoomTask),
         .accepted = listOf(kRoomTask),
         .withoutData = emptyList},
        {.name = "host's answer in the room",
         .path = "/confined/inroomOpr",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.inroomOpr("k1", "1", "2", r.success(), r.failure());
             },
         .body = R"({"taskId":"k1","which":"1","rewardSource":"2"})",
         .rule = Rule::Fixed,
         .fixedText = failed,
         .accepted = "called",
         .withoutData = "called"},
        {.name = "trial view confirmed",
         .path = "/confined/tryseeConfirm",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.tryseeConfirm("r1", "k1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1","taskId":"k1"})",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "trial view cancelled",
         .path = "/confined/tryseeCancel",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.tryseeCancel("r1", "k1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1","taskId":"k1"})",
         .accepted = "called",
         .withoutData = "called"},
        {.name = "job hall",
         .path = "/confined/getJobHall",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getJobHall(r.success(), r.failure()); },
         .body = "{}",
         .data = R"({"dataList":[)" + kJob + "]}",
         .accepted = "task | [" + kJob + "]",
         .withoutData = "task | []"},
    };
    // runRows runs every row through its send, reply and callback checks.
    runRows(rows);
}

// Optional values that are absent and empty picture lists leave their keys out, while empty texts
// are still sent as "".
TEST_F(TaskCatalogueTest, AbsentValuesAndEmptyPictureListsLeaveTheirKeysOut) {
    struct Case {
        const char* name;
        std::string path;
        Start start;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"refund without pictures", "/confined/reqRefund",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.reqRefund("k1", "没来", {}, r.success(), r.failure());
         },
         R"({"taskId":"k1","memo":"没来"})"},
        {"host's orders outside a room", "/confined/hosterList",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.hosterList(2, "1", std::nullopt, r.success(), r.failure());
         },
         R"({"hType":"1","p":2,"size":20})"},
        {"evaluation without a text", "/confined/evaluate",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.evaluate("k1", "4", std::nullopt, "1", r.success(), r.failure());
         },
         R"({"taskId":"k1","cnt":"4","source":"1"})"},
        {"room's tasks by page without a room", "/confined/getRoomTaskList",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.getRoomTaskList(std::nullopt, 1, r.success(), r.failure());
         },
         R"({"p":1,"size":20})"},
        {"empty texts are still sent", "/confined/tryseeCancel",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.tryseeCancel("", "", r.success(), r.failure());
         },
         R"({"roomId":"","taskId":""})"},
        {"want order with nothing set: only the flag", "/confined/createTaskOutroom",
         [](WebClient& c, CatalogueRecorder& r) {
             // A default-built request sends only isTrysee, written as false even though nothing
             // was set.
             return c.createTaskOutroom(tasks::CreateTaskOutroomRequest{}, r.success(),
                                        r.failure());
         },
         R"({"isTrysee":false})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodyOf(c.path, c.start), c.body);
    }
}

TEST_F(TaskCatalogueTest, TaskHallSendsThePageAsANumberAndTheSizeAsText) {
    const auto hall = nlohmann::json::parse(
        bodyOf("/open/getWantTaskList", [](WebClient& c, CatalogueRecorder& r) {
            return c.getTaskList(hallRequest(), 3, r.success(), r.failure());
        }));
    // The hall sends the page as the number 3 but the size as the text "20".
    EXPECT_EQ(hall["p"], nlohmann::json(3));
    EXPECT_EQ(hall["size"], nlohmann::json("20"));
    // Every other list sends the number.
    const auto own = nlohmann::json::parse(
        bodyOf("/confined/getMyTasks", [](WebClient& c, CatalogueRecorder& r) {
            return c.getMyTasks(1, 3, r.success(), r.failure());
        }));
    // The own-tasks list sends size as the number 20.
    EXPECT_EQ(own["size"], nlohmann::json(20));
}

TEST_F(TaskCatalogueTest, ViewerListRejectsOtherTypesWithoutARequestOnALaterTurn) {
    // Only the exact texts "1" and "2" are accepted, so a leading zero, surrounding spaces, an
    // empty text or no value are all refused.
    const std::vector<std::optional<std::string>> rejected = {"3",  std::nullopt, "",
                                                              "01", " 1",         "1 "};
    for (const auto& type : rejected) {
        SCOPED_TRACE(type.value_or("<none>"));
        server.clearRequests();
        CatalogueRecorder record(valueText);
        // A refused call returns a null task at once, and its failure arrives later.
        const Task task = client->viewerList(type, 1, record.success(), record.failure());
        EXPECT_EQ(task, nullptr);
        EXPECT_FALSE(record.done()) << "the refusal must not arrive inside the call";
        // runUntilIdle lets the deferred refusal reach the recorder.
        runUntilIdle();
        EXPECT_EQ(record.successes, 0);
        EXPECT_EQ(record.failures, 1);
        EXPECT_EQ(record.failureText, "悬赏参数不正确");
        // Nothing went to the server for a refused type.
        EXPECT_EQ(server.requestCount(), 0u);
    }
    // Without a failure block the refusal goes nowhere.
    EXPECT_EQ(client->viewerList("9", 1, nullptr, nullptr), nullptr);
    // Runs any deferred refusal with no blocks given; the test passes only if that completes.
    runUntilIdle();

    // Both accepted types are sent as vType text next to the page number.
    for (const std::string type : {"1", "2"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(bodyOf("/confined/viewerList",
                         [&](WebClient& c, CatalogueRecorder& r) {
                             return c.viewerList(type, 4, r.success(), r.failure());
                         }),
                  R"({"p":4,"size":20,"vType":")" + type + R"("})");
    }
}

}  // namespace

/*
 * Wraps each task-related server operation as one call on the WebClient this object belongs to.
 * Each method builds its parameters in one of three ways: from a request model through
 * parameterDictionary, from optional texts through Rules::texts, or from the page helpers. It then
 * hands the path, the parameters, a reply rule and Rules::transportFailure(failure) to
 * requestBody. The paged hall, viewer and room lists instead go through requestMsgPage, with the
 * parameters converted by dictionaryToJson. The reply rule picks what the success block gets out
 * of the reply's data. The returned Task is the request WebClient started, or null when viewerList
 * refuses its input.
 */
#include "api/TaskOperations.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "foundation/RunLoop.h"
#include "models/tasks/CancelTaskRequest.h"
#include "models/tasks/CreateTaskOutroomRequest.h"
#include "models/tasks/HroomTaskOutroom.h"
#include "models/tasks/JobHallResponseModel.h"
#include "models/tasks/RoomTaskInfo.h"
#include "models/tasks/SendTaskInRoom.h"
#include "models/tasks/TaskHallListRequestModel.h"
#include "models/tasks/TaskInfo.h"
#include "models/tasks/VRoomTaskOutroom.h"

namespace api {

using foundation::OrderedJson;
using Rules = OperationRules;

// A downcast that is valid only because this object is the base part of a WebClient. Every
// operation below starts its request through it.
WebClient& TaskOperations::client() {
    return static_cast<WebClient&>(*this);
}

// --- want orders outside a room ------------------------------------------------------------

Task TaskOperations::createTaskOutroom(const tasks::CreateTaskOutroomRequest& request,
                                       TaskIdBlock success, FailureBlock failure) {
    // The whole request model becomes the body, and the success block receives only the reply
    // data's "taskId" text.
    const OrderedJson params = parameterDictionary(request);
    return client().requestBody(
        "/confined/createTaskOutroom", &params,
        Rules::msg(failure,
                   [success](const Task&, const ResponseContainerModel& reply) {
                       Rules::call(success, Rules::dataText(reply, "taskId"));
                   }),
        Rules::transportFailure(failure));
}

Task TaskOperations::reCreateTaskOutroom(const std::optional<std::string>& taskId,
                                         const std::optional<std::string>& tipAmt,
                                         TaskIdBlock success, FailureBlock failure) {
    // Same reply handling as createTaskOutroom, but the body carries only the task id and the tip
    // amount, both as texts.
    const OrderedJson params = Rules::texts({{"taskId", taskId}, {"tipAmt", tipAmt}});
    return client().requestBody(
        "/confined/reCreateTaskOutroom", &params,
        Rules::msg(failure,
                   [success](const Task&, const ResponseContainerModel& reply) {
                       Rules::call(success, Rules::dataText(reply, "taskId"));
                   }),
        Rules::transportFailure(failure));
}

Task TaskOperations::nowGrabTaskOutroom(const std::optional<std::string>& taskId,
                                        GrabbedRoomBlock success, FailureBlock failure) {
    const OrderedJson params = Rules::texts({{"taskId", taskId}});
    return client().requestBody(
        "/confined/nowGrabTaskOutroom", &params,
        Rules::msg(failure,
                   [success](const Task& task, const ResponseContainerModel& reply) {
                       // The grab hands over the running task first, then four texts from the
                       // reply data in this fixed order: sourceAddress, roomId, channelId,
                       // groupId. A success block that reads them by position depends on that
                       // order.
                       Rules::call(success, task, Rules::dataText(reply, "sourceAddress"),
                                   Rules::dataText(reply, "roomId"),
                                   Rules::dataText(reply, "channelId"),
                                   Rules::dataText(reply, "groupId"));
                   }),
        Rules::transportFailure(failure));
}

Task TaskOperations::cancelTaskWant(const tasks::CancelTaskRequest& request,
                                    std::function<void(std::int64_t reservationCount)> success,
                                    FailureBlock failure) {
    // Shares its path with cancelMyTask. This variant sends the full request model and reports the
    // reply's "reservationCount" as an integer.
    const OrderedJson params = parameterDictionary(request);
    return client().requestBody(
        "/confined/wantAndCancelTask", &params,
        Rules::msg(failure,
                   [success](const Task&, const ResponseContainerModel& reply) {
                       Rules::call(success, Rules::dataInteger(reply, "reservationCount"));
                   }),
        Rules::transportFailure(failure));
}

Task TaskOperations::cancelMyTask(const std::optional<std::string>& taskId,
                                  std::function<void()> success, FailureBlock failure) {
    // Same path as cancelTaskWant, but only the task id is sent and the reply's data is not read.
    const OrderedJson params = Rules::texts({{"taskId", taskId}});
    return client().requestBody("/confined/wantAndCancelTask", &params,
                                Rules::msg(failure, Rules::nothing(std::move(success))),
                                Rules::transportFailure(failure));
}

Task TaskOperations::cancelTask(const std::optional<std::string>& taskId,
                                std::function<void()> success, FailureBlock failure) {
    const OrderedJson params = Rules::texts({{"taskId", taskId}});
    // A refused cancel goes through Rules::fixed with kCancelFailedText, where the want-order
    // calls above use Rules::msg.
    return client().requestBody(
        "/confined/cancelTask", &params,
        Rules::fixed(kCancelFailedText, failure, Rules::nothing(std::move(success))),
        Rules::transportFailure(failure));
}

Task TaskOperations::reqRefund(const std::optional<std::string>& taskId,
                               const std::optional<std::string>& memo,
                               const std::vector<std::string>& imgUrls,
                               std::function<void()> success, FailureBlock failure) {
    OrderedJson params = Rules::texts({{"taskId", taskId}, {"memo", memo}});
    // The key is left out when there are no image urls, so a refund without images sends only
    // taskId and memo rather than an empty array.
    if (!imgUrls.empty()) params["imgUrls"] = imgUrls;
    return client().requestBody("/confined/reqRefund", &params,
                                Rules::msg(failure, Rules::nothing(std::move(success))),
                                Rules::transportFailure(failure));
}

Task TaskOperations::notShowTask(const std::optional<std::string>& taskId,
                                 const std::optional<std::string>& which,
                                 std::function<void()> success, FailureBlock failure) {
    // Both fields travel as texts through Rules::texts, and refusals use the fixed
    // kOperationFailedText.
    const OrderedJson params = Rules::texts({{"taskId", taskId}, {"which", which}});
    return client().requestBody(
        "/confined/notShowTask", &params,
        Rules::fixed(kOperationFailedText, failure, Rules::nothing(std::move(success))),
        Rules::transportFailure(failure));
}

Task TaskOperations::evaluate(const std::optional<std::string>& taskId,
                              const std::optional<std::string>& cnt,
                              const std::optional<std::string>& content,
                              const std::optional<std::string>& source,
                              std::function<void()> success, FailureBlock failure) {
    // All four fields, cnt included, arrive as optional texts and are sent as texts.
    const OrderedJson params =
        Rules::texts({{"taskId", taskId}, {"cnt", cnt}, {"content", content}, {"source", source}});
    return client().requestBody(
        "/confined/evaluate", &params,
        Rules::fixed(kOperationFailedText, failure, Rules::nothing(std::move(success))),
        Rules::transportFailure(failure));
}

Task TaskOperations::getTaskList(const tasks::TaskHallListRequestModel& request,
                                 std::int64_t pageIndex, TaskInfoPageBlock success,
                                 FailureBlock failure) {
    // Unset sort flags go as their first state, so all four always travel.
    OrderedJson params = parameterDictionary(request.forSending());
    // The hall's server reads the page size as a text.
    params["p"] = pageIndex;
    params["size"] = "20";
    // Paged through requestMsgPage, which takes the parameters as JSON from dictionaryToJson
    // rather than as a pointer to the dictionary.
    return client().requestMsgPage<tasks::TaskInfo>("/open/getWantTaskList",
                                                    WebClient::dictionaryToJson(params),
                                                    std::move(success), std::move(failure));
}

Task TaskOperations::getMyTasks(std::int64_t taskChannelType, std::int64_t pageIndex,
                                TaskInfoPageBlock success, FailureBlock failure) {
    // Starts from the shared page parameters and adds the channel type as a number, not a text.
    OrderedJson params = Rules::pageParameters(pageIndex);
    params["taskChannelType"] = taskChannelType;
    return client().requestBody(
        "/confined/getMyTasks", &params,
        Rules::always(Rules::page<tasks::TaskInfo>(std::move(success))),
        Rules::transportFailure(failure));
}

Task TaskOperations::viewerList(
    const std::optional<std::string>& vType, std::int64_t pageIndex,
    std::function<void(const Task&, const std::vector<tasks::VRoomTaskOutroom>&, bool hasNextPage)>
        success,
    FailureBlock failure) {
    // A nullopt vType compares unequal to both texts, so it is refused too. Only "1" and "2" pass;
    // "3" or nullopt end here.
    if (vType != "1" && vType != "2") {
        // Refused here, without a request. The failure still arrives on a later turn, like
        // every other answer, so a caller never sees it before the call has returned.
        foundation::RunLoop::main().post([failure] {
            Rules::call(failure, std::optional<std::string>(kViewerListTypeInvalidText));
        });
        // The null Task means no request exists, and RequestRegistry::add ignores a null task, so
        // registering it adds no entry.
        return nullptr;
    }
    OrderedJson params = Rules::pageParameters(pageIndex);
    // Dereferenced only after the check above, which lets through only a present value.
    params["vType"] = *vType;
    return client().requestMsgPage<tasks::VRoomTaskOutroom>("/confined/viewerList",
                                                            WebClient::dictionaryToJson(params),
                                                            std::move(success), std::move(failure));
}

Task TaskOperations::hosterList(
    std::int64_t page, const std::optional<std::string>& hType,
    const std::optional<std::string>& roomId,
    std::function<void(const std::vector<tasks::HroomTaskOutroom>&)> success,
    FailureBlock failure) {
    // Unlike the paged lists, the page goes in through addPageParameter after the texts. The
    // success block gets the entries only, with no task or next-page flag.
    OrderedJson params = Rules::texts({{"roomId", roomId}, {"hType", hType}});
    WebClient::addPageParameter(params, page);
    return client().requestBody(
        "/confined/hosterList", &params,
        Rules::fixed(kFetchFailedText, failure, Rules::entries<tasks::HroomTaskOutroom>(std::move(success))),
        Rules::transportFailure(failure));
}

Task TaskOperations::likeTask(const OrderedJson& parameters, std::function<void()> success,
                              FailureBlock failure) {
    // The lambda holds parameters by reference. likeTaskWith runs it before returning, while the
    // caller's dictionary still exists.
    return likeTaskWith([&parameters](OrderedJson& out) { out = parameters; }, std::move(success),
                        std::move(failure));
}

Task TaskOperations::likeTaskWith(const std::function<void(OrderedJson&)>& writeParameters,
                                  std::function<void()> success, FailureBlock failure) {
    // Starts as an empty object, so a writer that adds nothing sends {} rather than no body.
    OrderedJson params = OrderedJson::object();
    writeParameters(params);
    return client().requestBody("/confined/likeTask", &params,
                                Rules::msg(failure, Rules::nothing(std::move(success))),
                                Rules::transportFailure(failure));
}

// --- tasks in a room -----------------------------------------------------------------------

Task TaskOperations::createTaskInroom(
    const tasks::SendTaskInRoom& request,
    std::function<void(const Task&, const std::optional<std::string>& taskId)> success,
    FailureBlock failure) {
    // Like createTaskOutroom, but success also gets the running task along with the new "taskId".
    const OrderedJson params = parameterDictionary(request);
    return client().requestBody(
        "/confined/createTaskInroom", &params,
        Rules::msg(failure,
                   [success](const Task& task, const ResponseContainerModel& reply) {
                       Rules::call(success, task, Rules::dataText(reply, "taskId"));
                   }),
        Rules::transportFailure(failure));
}

Task TaskOperations::hasNotCompleteTaskInroom(const std::optional<std::string>& roomId,
                                              std::function<void(bool has)> success,
                                              FailureBlock failure) {
    const OrderedJson params = Rules::texts({{"roomId", roomId}});
    return client().requestBody(
        "/confined/hasNotCompleteTaskInroom", &params,
        Rules::msg(failure,
                   [success](const Task&, const ResponseContainerModel& reply) {
                       // The answer is the reply data's "has" flag, read through Rules::dataBool.
                       Rules::call(success, Rules::dataBool(reply, "has"));
                   }),
        Rules::transportFailure(failure));
}

Task TaskOperations::taskListInroom(
    std::int64_t page, const std::optional<std::string>& roomId,
    std::function<void(const std::vector<tasks::RoomTaskInfo>&)> success, FailureBlock failure) {
    OrderedJson params = Rules::texts({{"roomId", roomId}});
    // Same layout as hosterList: roomId as text, then the page parameter, with only the entries
    // passed on success.
    WebClient::addPageParameter(params, page);
    return client().requestBody(
        "/confined/taskListInroom", &params,
        Rules::fixed(kFetchFailedText, failure, Rules::entries<tasks::RoomTaskInfo>(std::move(success))),
        Rules::transportFailure(failure));
}

Task TaskOperations::getRoomTaskList(
    const std::optional<std::string>& roomId, std::int64_t pageIndex,
    std::function<void(const Task&, const std::vector<tasks::RoomTaskInfo>&, bool hasNextPage)>
        success,
    FailureBlock failure) {
    // Fetches room tasks like taskListInroom, but pages through requestMsgPage, so success also
    // gets the task and hasNextPage.
    OrderedJson params = Rules::pageParameters(pageIndex);
    Rules::addTexts(params, {{"roomId", roomId}});
    return client().requestMsgPage<tasks::RoomTaskInfo>("/confined/getRoomTaskList",
                                                        WebClient::dictionaryToJson(params),
                                                        std::move(success), std::move(failure));
}

Task TaskOperations::inroomOpr(const std::optional<std::string>& taskId,
                               const std::optional<std::string>& which,
                               const std::optional<std::string>& rewardSource,
                               std::function<void()> success, FailureBlock failure) {
    // Three texts are sent, and refusals use kOperationFailedText as in notShowTask and evaluate.
    const OrderedJson params =
        Rules::texts({{"taskId", taskId}, {"which", which}, {"rewardSource", rewardSource}});
    return client().requestBody(
        "/confined/inroomOpr", &params,
        Rules::fixed(kOperationFailedText, failure, Rules::nothing(std::move(success))),
        Rules::transportFailure(failure));
}

Task TaskOperations::tryseeConfirm(const std::optional<std::string>& roomId,
                                   const std::optional<std::string>& taskId,
                                   std::function<void()> success, FailureBlock failure) {
    // tryseeConfirm and tryseeCancel send the same two texts and differ only in path.
    const OrderedJson params = Rules::texts({{"roomId", roomId}, {"taskId", taskId}});
    return client().requestBody("/confined/tryseeConfirm", &params,
                                Rules::msg(failure, Rules::nothing(std::move(success))),
                                Rules::transportFailure(failure));
}

Task TaskOperations::tryseeCancel(const std::optional<std::string>& roomId,
                                  const std::optional<std::string>& taskId,
                                  std::function<void()> success, FailureBlock failure) {
    const OrderedJson params = Rules::texts({{"roomId", roomId}, {"taskId", taskId}});
    return client().requestBody("/confined/tryseeCancel", &params,
                                Rules::msg(failure, Rules::nothing(std::move(success))),
                                Rules::transportFailure(failure));
}

Task TaskOperations::getJobHall(
    std::function<void(const Task&, const std::vector<tasks::JobHallResponseModel>&)> success,
    FailureBlock failure) {
    return client().requestBody(
        "/confined/getJobHall", nullptr,
        Rules::msg(failure, Rules::list<tasks::JobHallResponseModel>(std::move(success))),
        Rules::transportFailure(failure));
}

}  // namespace api

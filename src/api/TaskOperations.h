#pragma once

// The server's want-order (task) operations, as methods of WebClient (which derives from this
// class).
//
// A want order is posted outside any room (a viewer asks for a show with a reward and a ticket
// amount; a host grabs it and goes live for it); an in-room task is asked of the host of the
// room being watched. Each method posts its parameters to its path and returns the started
// task. Texts given as nullopt leave their key out; the rest is still sent. The failure block
// receives the server's `msg` on a refusal, or the operation's fixed text where one is named
// below; the transport's description when the request fails, and no text when it was
// cancelled; after an HTTP 401 reply neither block runs. Empty blocks are never called. Main
// thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/Json.h"
#include "models/api/BaseRequest.h"

namespace tasks {
struct CancelTaskRequest;
struct CreateTaskOutroomRequest;
struct HroomTaskOutroom;
struct JobHallResponseModel;
struct RoomTaskInfo;
struct SendTaskInRoom;
struct TaskHallListRequestModel;
struct TaskInfo;
struct VRoomTaskOutroom;
}  // namespace tasks

namespace api {

class WebClient;

class TaskOperations {
public:
    using TaskIdBlock = std::function<void(const std::optional<std::string>& taskId)>;
    // What grabbing a want order hands over: the push address, the new room's id, its channel
    // and its IM group, as the server sent them.
    using GrabbedRoomBlock = std::function<void(
        const Task&, const std::optional<std::string>& sourceAddress,
        const std::optional<std::string>& roomId, const std::optional<std::string>& channelId,
        const std::optional<std::string>& groupId)>;
    using TaskInfoPageBlock =
        std::function<void(const Task&, const std::vector<tasks::TaskInfo>&, bool hasNextPage)>;

    // The local refusal of a viewer order list type other than "1" and "2".
    static constexpr const char* kViewerListTypeInvalidText = "悬赏参数不正确";
    static constexpr const char* kCancelFailedText = "取消失败";
    static constexpr const char* kOperationFailedText = "操作失败";
    static constexpr const char* kFetchFailedText = "获取失败";

    // --- want orders outside a room ---------------------------------------------------------

    // Posts a new want order ("/confined/createTaskOutroom"); success gets its "taskId".
    Task createTaskOutroom(const tasks::CreateTaskOutroomRequest& request, TaskIdBlock success,
                           FailureBlock failure);

    // Posts a want order again with an added tip ("/confined/reCreateTaskOutroom",
    // {taskId, tipAmt}); success gets the new "taskId".
    Task reCreateTaskOutroom(const std::optional<std::string>& taskId,
                             const std::optional<std::string>& tipAmt, TaskIdBlock success,
                             FailureBlock failure);

    // A host grabs a want order ("/confined/nowGrabTaskOutroom", {taskId}).
    Task nowGrabTaskOutroom(const std::optional<std::string>& taskId, GrabbedRoomBlock success,
                            FailureBlock failure);

    // Marks (isWant true) or unmarks the want order as wanted by the user
    // ("/confined/wantAndCancelTask"); success gets the order's new "reservationCount".
    Task cancelTaskWant(const tasks::CancelTaskRequest& request,
                        std::function<void(std::int64_t reservationCount)> success,
                        FailureBlock failure);

    // Withdraws the user's own order from the same path ("/confined/wantAndCancelTask",
    // {taskId}).
    Task cancelMyTask(const std::optional<std::string>& taskId, std::function<void()> success,
                      FailureBlock failure);

    // Cancels the task itself ("/confined/cancelTask", {taskId}); a refusal gives "取消失败".
    Task cancelTask(const std::optional<std::string>& taskId, std::function<void()> success,
                    FailureBlock failure);

    // Asks for a refund ("/confined/reqRefund": "taskId", "memo" and, only when there is at
    // least one, "imgUrls", the addresses of the uploaded pictures).
    Task reqRefund(const std::optional<std::string>& taskId, const std::optional<std::string>& memo,
                   const std::vector<std::string>& imgUrls, std::function<void()> success,
                   FailureBlock failure);

    // Hides a task from one of the user's lists ("/confined/notShowTask", {taskId, which}); a
    // refusal gives "操作失败".
    Task notShowTask(const std::optional<std::string>& taskId,
                     const std::optional<std::string>& which, std::function<void()> success,
                     FailureBlock failure);

    // Evaluates a finished task ("/confined/evaluate", {taskId, cnt, content, source}; `cnt` is
    // the star count as text); a refusal gives "操作失败".
    Task evaluate(const std::optional<std::string>& taskId, const std::optional<std::string>& cnt,
                  const std::optional<std::string>& content,
                  const std::optional<std::string>& source, std::function<void()> success,
                  FailureBlock failure);

    // One page of the task hall ("/open/getWantTaskList": the request's keys, its unset sort
    // flags as 1, "p" and "size" sent as the text "20", unlike every other list).
    Task getTaskList(const tasks::TaskHallListRequestModel& request, std::int64_t pageIndex,
                     TaskInfoPageBlock success, FailureBlock failure);

    // One page of the user's tasks of a channel type ("/confined/getMyTasks": "p", "size",
    // "taskChannelType"); any reply, a refusal without a list giving no list and false.
    Task getMyTasks(std::int64_t taskChannelType, std::int64_t pageIndex, TaskInfoPageBlock success,
                    FailureBlock failure);

    // One page of the viewer's own orders ("/confined/viewerList": "p", "size", "vType").
    // Only the types "1" and "2" are asked for: any other (or none) sends nothing, returns no
    // task and hands "悬赏参数不正确" to the failure block on a later turn of the main loop.
    Task viewerList(const std::optional<std::string>& vType, std::int64_t pageIndex,
                    std::function<void(const Task&, const std::vector<tasks::VRoomTaskOutroom>&,
                                       bool hasNextPage)>
                        success,
                    FailureBlock failure);

    // One page of the host's orders ("/confined/hosterList": "roomId" (left out outside a
    // room), "hType", "p", "size"); success gets the list alone. A refusal gives "获取失败".
    Task hosterList(std::int64_t page, const std::optional<std::string>& hType,
                    const std::optional<std::string>& roomId,
                    std::function<void(const std::vector<tasks::HroomTaskOutroom>&)> success,
                    FailureBlock failure);

    // Likes a task ("/confined/likeTask") with a request model's parameter dictionary, or with
    // the parameters given as they are.
    template <class Request>
    requires std::is_base_of_v<BaseRequest, Request> Task likeTask(const Request& request,
                                                                   std::function<void()> success,
                                                                   FailureBlock failure) {
        return likeTaskWith(
            [&request](foundation::OrderedJson& out) { parameterDictionary(request, out); },
            std::move(success), std::move(failure));
    }
    Task likeTask(const foundation::OrderedJson& parameters, std::function<void()> success,
                  FailureBlock failure);

    // --- tasks in a room --------------------------------------------------------------------

    // Asks the room's host for something ("/confined/createTaskInroom"); success gets the
    // task and the new "taskId".
    Task createTaskInroom(
        const tasks::SendTaskInRoom& request,
        std::function<void(const Task&, const std::optional<std::string>& taskId)> success,
        FailureBlock failure);

    // Whether the room has a task not yet completed ("/confined/hasNotCompleteTaskInroom",
    // {roomId}); success gets "has".
    Task hasNotCompleteTaskInroom(const std::optional<std::string>& roomId,
                                  std::function<void(bool has)> success, FailureBlock failure);

    // One page of the room's tasks ("/confined/taskListInroom": "roomId", "p", "size");
    // success gets the list alone. A refusal gives "获取失败".
    Task taskListInroom(std::int64_t page, const std::optional<std::string>& roomId,
                        std::function<void(const std::vector<tasks::RoomTaskInfo>&)> success,
                        FailureBlock failure);

    // One page of the room's tasks ("/confined/getRoomTaskList": "p", "size", "roomId").
    Task getRoomTaskList(
        const std::optional<std::string>& roomId, std::int64_t pageIndex,
        std::function<void(const Task&, const std::vector<tasks::RoomTaskInfo>&, bool hasNextPage)>
            success,
        FailureBlock failure);

    // The host's answer to an in-room task ("/confined/inroomOpr", {taskId, which,
    // rewardSource}); a refusal gives "操作失败".
    Task inroomOpr(const std::optional<std::string>& taskId,
                   const std::optional<std::string>& which,
                   const std::optional<std::string>& rewardSource, std::function<void()> success,
                   FailureBlock failure);

    // Confirms or cancels the trial view of a room ("/confined/tryseeConfirm",
    // "/confined/tryseeCancel", {roomId, taskId}).
    Task tryseeConfirm(const std::optional<std::string>& roomId,
                       const std::optional<std::string>& taskId, std::function<void()> success,
                       FailureBlock failure);
    Task tryseeCancel(const std::optional<std::string>& roomId,
                      const std::optional<std::string>& taskId, std::function<void()> success,
                      FailureBlock failure);

    // The job hall ("/confined/getJobHall", no parameters).
    Task getJobHall(
        std::function<void(const Task&, const std::vector<tasks::JobHallResponseModel>&)> success,
        FailureBlock failure);

protected:
    TaskOperations() = default;
    ~TaskOperations() = default;

private:
    WebClient& client();
    Task likeTaskWith(const std::function<void(foundation::OrderedJson&)>& writeParameters,
                      std::function<void()> success, FailureBlock failure);
};

}  // namespace api

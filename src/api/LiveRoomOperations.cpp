/*
 * Implements the live room, gift, moderation, content and rank calls, each as one requestBody call
 * on the WebClient this object is a base of. Each method builds an ordered JSON parameter object
 * and sends it to a fixed path. The object comes from a model's parameter dictionary, from
 * roomIdParameters or from hand-set keys. Most methods then choose an OperationRules reply rule:
 * R::msg gives a refusal the server's msg, R::fixed gives it one of the class's fixed texts, and
 * R::always sends every reply to success. enterChannel reads the envelope itself so that it can
 * pass the code along. R::transportFailure turns a failed request into a failure call with the
 * transport's text.
 */
#include "api/LiveRoomOperations.h"

#include <nlohmann/json.hpp>

#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "models/api/BaseRequest.h"
#include "models/browse/CharmUser.h"
#include "models/live/CloseLive.h"
#include "models/live/EnterChannelModel.h"
#include "models/live/GiftInRoomRecord.h"
#include "models/live/LiveInfo.h"
#include "models/live/ProductGift.h"
#include "models/live/ReportReasonModel.h"
#include "models/live/ReportRequestModel.h"
#include "models/live/RoomSetInfo.h"
#include "models/live/SendGiftRequest.h"
#include "models/live/StartLiveRequestModel.h"
#include "models/live/UserAvatarModel.h"
#include "models/shell/ShareInfo.h"
#include "models/shell/ShareInfoRequestModel.h"
#include "models/tasks/GeneralContent.h"

namespace api {

namespace {

using foundation::OrderedJson;
using R = OperationRules;

// Builds the {roomId} object shared by most room calls. A nullopt roomId is skipped by addTexts,
// so the request then goes out as an empty object rather than with a null key.
OrderedJson roomIdParameters(const std::optional<std::string>& roomId) {
    return R::texts({{"roomId", roomId}});
}

}  // namespace

// The cast is valid only because the constructor is protected and WebClient is the class that
// derives from this one. A LiveRoomOperations that is not inside a WebClient must never reach this
// cast.
WebClient& LiveRoomOperations::client() { return static_cast<WebClient&>(*this); }

// --- broadcast -------------------------------------------------------------------------------

Task LiveRoomOperations::startLiveShow(
    const live::StartLiveRequestModel& request,
    std::function<void(const Text&, const Text&, const Text&, const Text&)> success,
    FailureBlock failure) {
    // The model's own parameter dictionary is sent as it stands; no key is added or checked here.
    const OrderedJson params = parameterDictionary(request);
    return client().requestBody(
        "/confined/startLiveShow", &params,
        R::msg(failure,
               [success](const Task&, const ResponseContainerModel& reply) {
                   // The four texts come straight off `data`. Any of them may be nullopt, so the
                   // success block must handle a missing push address or room id.
                   R::call(success, R::dataText(reply, "sourceAddress"),
                           R::dataText(reply, "roomId"), R::dataText(reply, "groupId"),
                           R::dataText(reply, "txcId"));
               }),
        R::transportFailure(failure));
}

// Differs from closeLiveWithRoomId in its path and because the success block does not receive the
// task.
Task LiveRoomOperations::stopLiveShow(
    const Text& roomId, std::function<void(const std::optional<live::CloseLive>&)> success,
    FailureBlock failure) {
    const OrderedJson params = roomIdParameters(roomId);
    return client().requestBody(
        "/confined/stopLiveShow", &params,
        R::msg(failure,
               [success](const Task&, const ResponseContainerModel& reply) {
                   // The success block receives nullopt when dataAs cannot produce a summary from
                   // `data`; the caller must allow for that.
                   R::call(success, R::dataAs<live::CloseLive>(reply));
               }),
        R::transportFailure(failure));
}

Task LiveRoomOperations::closeLiveWithRoomId(
    const Text& roomId,
    std::function<void(const Task&, const std::optional<live::CloseLive>&)> success,
    FailureBlock failure) {
    // Same {roomId} parameters as stopLiveShow, sent to a different path.
    const OrderedJson params = roomIdParameters(roomId);
    return client().requestBody(
        "/confined/closeLive", &params,
        R::msg(failure,
               R::record<live::CloseLive>(std::move(success))),
        R::transportFailure(failure));
}

Task LiveRoomOperations::getMyLiveIsInTask(const OrderedJson& parameters,
                                           std::function<void(const Task&, bool)> success,
                                           FailureBlock failure) {
    // `parameters` is passed by address and sent unchanged, so the caller's object must already be
    // in its final shape.
    return client().requestBody(
        "/confined/getMyLiveIsInTask", &parameters,
        R::msg(failure,
               [success](const Task& task, const ResponseContainerModel& reply) {
                   // This runs only for an accepted envelope, because R::msg sends refusals to
                   // failure. The flag is true only when msg equals "success" exactly. A missing
                   // msg, or any other text in an accepted reply, gives false.
                   R::call(success, task, reply.msg == std::optional<std::string>("success"));
               }),
        R::transportFailure(failure));
}

// --- entering and leaving --------------------------------------------------------------------

Task LiveRoomOperations::enterChannel(const live::EnterChannelModel& request,
                                      std::function<void(const Text&, bool)> success,
                                      EnterChannelFailureBlock failure) {
    // The request fields come only from the model.
    const OrderedJson params = parameterDictionary(request);
    // The callers tell a password prompt from other refusals by the text, so the code and the
    // message travel together and unchanged.
    return client().requestBody(
        "/confined/enterChannel", &params,
        [success, failure](const Task&, const ResponseContainerModel& reply) {
            // R::msg is not used here because it would drop the code. The lambda reads the
            // envelope directly and forwards code and msg together.
            if (reply.success) {
                // dataBool returns false when "isTrysee" is absent or not a boolean. A reply
                // without the key therefore reads as a full view, not a trial.
                R::call(success, R::dataText(reply, "rtmpurl"), R::dataBool(reply, "isTrysee"));
            } else {
                // The code and msg are passed exactly as the server sent them. A refusal whose
                // code is 0 cannot be told apart from a transport failure by its code alone.
                R::call(failure, reply.code, reply.msg);
            }
        },
        R::transportFailure([failure](const Text& text) { R::call(failure, 0, text); }));
}

Task LiveRoomOperations::verifyRoomPWD(const Text& roomId, const Text& roomPWD,
                                       std::function<void(const Text&, bool)> success,
                                       FailureBlock failure) {
    // addTexts appends to the {roomId} object. When roomPWD is nullopt, the request carries only
    // the room id.
    OrderedJson params = roomIdParameters(roomId);
    R::addTexts(params, {{"roomPWD", roomPWD}});
    return client().requestBody(
        "/confined/verifyRoomPWD", &params,
        R::msg(failure,
               [success](const Task&, const ResponseContainerModel& reply) {
                   // When "lookOff" is absent, the success block receives false.
                   R::call(success, R::dataText(reply, "rtmpurl"), R::dataBool(reply, "lookOff"));
               }),
        R::transportFailure(failure));
}

// The ticket is paid through the gift path, so the endpoint matches sendGift but the request
// carries only {roomId}.
Task LiveRoomOperations::payTicketForRoom(const Text& roomId,
                                          std::function<void(std::int64_t)> success,
                                          FailureBlock failure) {
    const OrderedJson params = roomIdParameters(roomId);
    return client().requestBody(
        "/confined/sendGift", &params,
        R::msg(failure,
               [success](const Task&, const ResponseContainerModel& reply) {
                   // Only an accepted envelope reaches this point. The success block receives the
                   // server's code so the caller can branch on it.
                   R::call(success, reply.code);
               }),
        R::transportFailure(failure));
}

Task LiveRoomOperations::exitChannel(const Text& roomId, bool isShut,
                                     std::function<void()> success, FailureBlock failure) {
    OrderedJson params = roomIdParameters(roomId);
    // isShut is always sent as a JSON boolean, unlike the texts, which are dropped when absent.
    params["isShut"] = isShut;
    return client().requestBody(
        "/confined/exitChannel", &params,
        R::msg(failure, R::nothing(std::move(success))),
        R::transportFailure(failure));
}

// Same reply handling as closeLiveWithRoomId: the task and an optional record go to success.
Task LiveRoomOperations::getLiveInfo(
    const Text& roomId,
    std::function<void(const Task&, const std::optional<live::LiveInfo>&)> success,
    FailureBlock failure) {
    const OrderedJson params = roomIdParameters(roomId);
    return client().requestBody(
        "/confined/getLiveInfo", &params,
        R::msg(failure,
               R::record<live::LiveInfo>(std::move(success))),
        R::transportFailure(failure));
}

// --- gifts -----------------------------------------------------------------------------------

Task LiveRoomOperations::proGifts(std::function<void(const std::vector<live::ProductGift>&)> success,
                                  FailureBlock failure) {
    // No body is sent. With R::always, a refused envelope also reaches success, so success is the
    // only block that sees server replies.
    return client().requestBody(
        "/confined/proGifts", nullptr,
        R::always(R::entries<live::ProductGift>(std::move(success))),
        R::transportFailure(failure));
}

Task LiveRoomOperations::sendGift(const live::SendGiftRequest& request,
                                  std::function<void(bool)> success, FailureBlock failure) {
    // Uses the same path as payTicketForRoom, but with the full gift model.
    const OrderedJson params = parameterDictionary(request);
    return client().requestBody(
        "/confined/sendGift", &params,
        R::msg(failure,
               [success](const Task&, const ResponseContainerModel&) { R::call(success, true); }),
        R::transportFailure(failure));
}

Task LiveRoomOperations::getRevGiftListInroom(
    const Text& roomId, std::function<void(const std::vector<live::GiftInRoomRecord>&)> success,
    FailureBlock failure) {
    const OrderedJson params = roomIdParameters(roomId);
    // R::fixed replaces any server msg on refusal with kFetchFailedText, so failure never sees the
    // server's wording.
    return client().requestBody(
        "/confined/getRevGiftListInroom", &params,
        R::fixed(kFetchFailedText, failure, R::entries<live::GiftInRoomRecord>(std::move(success))),
        R::transportFailure(failure));
}

Task LiveRoomOperations::receiveCoins(const Text& roomId,
                                      std::function<void(const Task&, double)> success,
                                      FailureBlock failure) {
    const OrderedJson params = roomIdParameters(roomId);
    return client().requestBody(
        "/confined/receiveCoins", &params,
        R::msg(failure,
               [success](const Task& task, const ResponseContainerModel& reply) {
                   // dataDouble returns 0.0 when "charm" is absent or not a number. Success cannot
                   // tell a missing value from a real zero.
                   R::call(success, task, R::dataDouble(reply, "charm"));
               }),
        R::transportFailure(failure));
}

Task LiveRoomOperations::likeLive(const Text& roomId, std::function<void()> success,
                                  FailureBlock failure) {
    const OrderedJson params = roomIdParameters(roomId);
    // The endpoint is "/confined/praise" although the method is named likeLive. The reply carries
    // nothing the caller needs.
    return client().requestBody(
        "/confined/praise", &params,
        R::msg(failure, R::nothing(std::move(success))),
        R::transportFailure(failure));
}

// --- viewers, settings, moderation -----------------------------------------------------------

Task LiveRoomOperations::channelUsers(
    const Text& roomId,
    std::function<void(const Task&, const std::vector<live::UserAvatarModel>&)> success,
    FailureBlock failure) {
    const OrderedJson params = roomIdParameters(roomId);
    // Viewers go to success together with the task. A refused envelope goes to failure with the
    // server's msg.
    return client().requestBody(
        "/confined/channelUsers", &params,
        R::msg(failure,
               R::list<live::UserAvatarModel>(std::move(success))),
        R::transportFailure(failure));
}

Task LiveRoomOperations::getRoomSet(
    const Text& roomId, std::function<void(const std::optional<live::RoomSetInfo>&)> success,
    FailureBlock failure) {
    const OrderedJson params = roomIdParameters(roomId);
    // A refusal reaches failure as kFetchFailedText.
    return client().requestBody(
        "/confined/getRoomSet", &params,
        R::fixed(kFetchFailedText, failure,
                 [success](const Task&, const ResponseContainerModel& reply) {
                     R::call(success, R::dataAs<live::RoomSetInfo>(reply));
                 }),
        R::transportFailure(failure));
}

Task LiveRoomOperations::roomSet(const live::RoomSetInfo& settings, std::function<void()> success,
                                 FailureBlock failure) {
    const OrderedJson params = parameterDictionary(settings);
    // The settings model is sent as the request body. A refusal is reported as kSetFailedText, not
    // as kFetchFailedText.
    return client().requestBody(
        "/confined/roomSet", &params,
        R::fixed(kSetFailedText, failure,
                 R::nothing(std::move(success))),
        R::transportFailure(failure));
}

Task LiveRoomOperations::forbid(const Text& groupId, const Text& userId,
                                std::function<void(const std::optional<live::RoomSetInfo>&)> success,
                                FailureBlock failure) {
    // Either text is left out of the body when it is nullopt. If both are nullopt, the body is {}.
    const OrderedJson params = R::texts({{"groupId", groupId}, {"userId", userId}});
    return client().requestBody(
        "/confined/forbid", &params,
        R::fixed(kFetchFailedText, failure,
                 [success](const Task&, const ResponseContainerModel& reply) {
                     // The success block receives RoomSetInfo rather than a mute result, and
                     // receives nullopt when `data` does not yield one.
                     R::call(success, R::dataAs<live::RoomSetInfo>(reply));
                 }),
        R::transportFailure(failure));
}

Task LiveRoomOperations::tipOff(const live::ReportRequestModel& report,
                                std::function<void()> success, FailureBlock failure) {
    // The report's dictionary is sent as it stands, and success receives nothing back.
    const OrderedJson params = parameterDictionary(report);
    return client().requestBody(
        "/confined/tipOff", &params,
        R::msg(failure, R::nothing(std::move(success))),
        R::transportFailure(failure));
}

Task LiveRoomOperations::getReportReasons(
    const OrderedJson& parameters,
    std::function<void(const Task&, const std::vector<live::ReportReasonModel>&)> success,
    FailureBlock failure) {
    // The caller supplies the parameters, as in getMyLiveIsInTask.
    return client().requestBody(
        "/confined/getReportReasons", &parameters,
        R::msg(failure,
               R::list<live::ReportReasonModel>(std::move(success))),
        R::transportFailure(failure));
}

// --- content and rank ------------------------------------------------------------------------

Task LiveRoomOperations::getLiveShareInfo(
    const shell::ShareInfoRequestModel& request,
    std::function<void(const Task&, const std::optional<shell::ShareInfo>&)> success,
    FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    // Shares the "/open/generalContent" path with generalContent. This call passes the server's
    // msg on refusal and also gives the task to success.
    return client().requestBody(
        "/open/generalContent", &params,
        R::msg(failure,
               R::record<shell::ShareInfo>(std::move(success))),
        R::transportFailure(failure));
}

Task LiveRoomOperations::generalContent(
    std::int64_t gcType, std::function<void(const std::optional<tasks::GeneralContent>&)> success,
    FailureBlock failure) {
    // Starts from an empty object so that gcType is always sent as an integer, even when it is 0.
    OrderedJson params = OrderedJson::object();
    params["gcType"] = gcType;
    return client().requestBody(
        "/open/generalContent", &params,
        R::fixed(kFetchFailedText, failure,
                 [success](const Task&, const ResponseContainerModel& reply) {
                     // Only an accepted envelope reaches this point; a refusal becomes
                     // kFetchFailedText.
                     R::call(success, R::dataAs<tasks::GeneralContent>(reply));
                 }),
        R::transportFailure(failure));
}

Task LiveRoomOperations::getUserCharmRank(std::int64_t page, const Text& targetUserId,
                                          CharmRankBlock success, FailureBlock failure) {
    // The page keys come from WebClient::addPageParameter. addTexts then adds targetUserId, or
    // leaves it out when it is nullopt.
    OrderedJson params = R::pageParameters(page);
    R::addTexts(params, {{"targetUserId", targetUserId}});
    return client().requestBody(
        "/confined/getUserCharmRank", &params,
        R::always(R::answeredPage<browse::CharmUser>(
            [success = std::move(success)](const Task&, const std::vector<browse::CharmUser>& users,
                                           bool hasNextPage, bool accepted, const std::optional<std::string>& msg) {
                // The task is dropped here because CharmRankBlock does not take one.
                R::call(success, users, hasNextPage, accepted, msg);
            })),
        R::transportFailure(failure));
}

}  // namespace api

#pragma once

// The server's live room and gift operations, as methods of WebClient (which derives from this class).
//
// Each returns the started task. Texts that are absent (nullopt) are left out of the request.
// Unless a method says otherwise, a refusal reaches `failure` with the server's `msg` (no text
// when it has none), a transport failure with the transport's description, a cancelled
// request with no text; an HTTP 401 reaches neither block. Empty blocks are never called.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/Json.h"

namespace live {
struct CloseLive;
struct EnterChannelModel;
struct GiftInRoomRecord;
struct LiveInfo;
struct ProductGift;
struct ReportReasonModel;
struct ReportRequestModel;
struct RoomSetInfo;
struct SendGiftRequest;
struct StartLiveRequestModel;
struct UserAvatarModel;
}  // namespace live
namespace shell {
struct ShareInfo;
struct ShareInfoRequestModel;
}  // namespace shell
namespace tasks {
struct GeneralContent;
}  // namespace tasks
namespace browse {
struct CharmUser;
}  // namespace browse

namespace api {

class WebClient;

class LiveRoomOperations {
    using Text = std::optional<std::string>;

public:
    // The enter-room failure: the server's `code` and `msg` as they came; 0 and the
    // transport's description (no text when cancelled) for a failed request.
    using EnterChannelFailureBlock = std::function<void(std::int64_t code, const Text& msg)>;

    // --- broadcast -------------------------------------------------------------------------

    // "/confined/startLiveShow" with the model. Success: "sourceAddress" (the push address),
    // "roomId", "groupId" and "txcId" of `data`.
    Task startLiveShow(const live::StartLiveRequestModel& request,
                       std::function<void(const Text& sourceAddress, const Text& roomId,
                                          const Text& groupId, const Text& txcId)>
                           success,
                       FailureBlock failure);
    // "/confined/stopLiveShow" {roomId}. Success: the end-of-live summary from `data`.
    Task stopLiveShow(const Text& roomId,
                      std::function<void(const std::optional<live::CloseLive>&)> success,
                      FailureBlock failure);
    // "/confined/closeLive" {roomId}. Success: the task and the end-of-live summary.
    Task closeLiveWithRoomId(
        const Text& roomId,
        std::function<void(const Task&, const std::optional<live::CloseLive>&)> success,
        FailureBlock failure);
    // "/confined/getMyLiveIsInTask" with a request model's parameter dictionary. Success: the
    // task and whether the reply's `msg` is exactly "success".
    Task getMyLiveIsInTask(const foundation::OrderedJson& parameters,
                           std::function<void(const Task&, bool inTask)> success,
                           FailureBlock failure);

    // --- entering and leaving --------------------------------------------------------------

    // "/confined/enterChannel" with the model. Success: "rtmpurl" (the play address) and
    // "isTrysee" of `data` (false when absent). The one operation whose failure block also
    // takes a code (see EnterChannelFailureBlock).
    Task enterChannel(const live::EnterChannelModel& request,
                      std::function<void(const Text& rtmpurl, bool isTrysee)> success,
                      EnterChannelFailureBlock failure);
    // "/confined/verifyRoomPWD" {roomId, roomPWD}. Success: "rtmpurl" and "lookOff" of `data`.
    Task verifyRoomPWD(const Text& roomId, const Text& roomPWD,
                       std::function<void(const Text& rtmpurl, bool lookOff)> success,
                       FailureBlock failure);
    // "/confined/sendGift" {roomId} (the ticket goes through the gift path). Success: the
    // reply's `code` (0 when it has none).
    Task payTicketForRoom(const Text& roomId, std::function<void(std::int64_t code)> success,
                          FailureBlock failure);
    // "/confined/exitChannel" {roomId, isShut}.
    Task exitChannel(const Text& roomId, bool isShut, std::function<void()> success,
                     FailureBlock failure);
    // "/confined/getLiveInfo" {roomId}. Success: the task and the room record from `data`.
    Task getLiveInfo(const Text& roomId,
                     std::function<void(const Task&, const std::optional<live::LiveInfo>&)> success,
                     FailureBlock failure);

    // --- gifts -------------------------------------------------------------------------------

    // "/confined/proGifts", no parameters. Every reply reaches `success` with the catalogue
    // from "dataList" (empty for a refusal without one); only a failed request reaches
    // `failure`.
    Task proGifts(std::function<void(const std::vector<live::ProductGift>&)> success,
                  FailureBlock failure);
    // "/confined/sendGift" with the model. Success: true.
    Task sendGift(const live::SendGiftRequest& request, std::function<void(bool sent)> success,
                  FailureBlock failure);
    // "/confined/getRevGiftListInroom" {roomId}. Success: the gifts from "dataList". A refusal
    // reaches `failure` with "获取失败".
    Task getRevGiftListInroom(
        const Text& roomId, std::function<void(const std::vector<live::GiftInRoomRecord>&)> success,
        FailureBlock failure);
    // "/confined/receiveCoins" {roomId}. Success: the task and "charm" of `data`.
    Task receiveCoins(const Text& roomId, std::function<void(const Task&, double charm)> success,
                      FailureBlock failure);
    // "/confined/praise" {roomId}.
    Task likeLive(const Text& roomId, std::function<void()> success, FailureBlock failure);

    // --- viewers, settings, moderation -------------------------------------------------------

    // "/confined/channelUsers" {roomId}. Success: the task and the viewers from "dataList".
    Task channelUsers(
        const Text& roomId,
        std::function<void(const Task&, const std::vector<live::UserAvatarModel>&)> success,
        FailureBlock failure);
    // "/confined/getRoomSet" {roomId}. Success: the settings from `data`. A refusal reaches
    // `failure` with "获取失败".
    Task getRoomSet(const Text& roomId,
                    std::function<void(const std::optional<live::RoomSetInfo>&)> success,
                    FailureBlock failure);
    // "/confined/roomSet" with the settings. A refusal reaches `failure` with "设置失败".
    Task roomSet(const live::RoomSetInfo& settings, std::function<void()> success,
                 FailureBlock failure);
    // "/confined/forbid" {groupId, userId}: mutes a user in the room's IM group. Success: the
    // settings from `data`. A refusal reaches `failure` with "获取失败".
    Task forbid(const Text& groupId, const Text& userId,
                std::function<void(const std::optional<live::RoomSetInfo>&)> success,
                FailureBlock failure);
    // "/confined/tipOff" with the report.
    Task tipOff(const live::ReportRequestModel& report, std::function<void()> success,
                FailureBlock failure);
    // "/confined/getReportReasons" with a request model's parameter dictionary. Success: the
    // task and the reasons from "dataList".
    Task getReportReasons(
        const foundation::OrderedJson& parameters,
        std::function<void(const Task&, const std::vector<live::ReportReasonModel>&)> success,
        FailureBlock failure);

    // --- content and rank ----------------------------------------------------------------------

    // "/open/generalContent" with the share request. Success: the task and the content to
    // share from `data`.
    Task getLiveShareInfo(
        const shell::ShareInfoRequestModel& request,
        std::function<void(const Task&, const std::optional<shell::ShareInfo>&)> success,
        FailureBlock failure);
    // "/open/generalContent" {gcType} (host matching asks with 4). Success: the content from
    // `data`. A refusal reaches `failure` with "获取失败".
    Task generalContent(std::int64_t gcType,
                        std::function<void(const std::optional<tasks::GeneralContent>&)> success,
                        FailureBlock failure);
    // "/confined/getUserCharmRank" {p, size, targetUserId}. Every reply reaches `success` with
    // the entries from "dataList" and "hasNextPage" (empty and false for a refusal without
    // them), the envelope's `success` and its `msg`, so the caller can tell a refusal from an
    // empty page; only a failed request reaches `failure`.
    using CharmRankBlock = std::function<void(const std::vector<browse::CharmUser>&, bool hasNextPage,
                                              bool accepted, const std::optional<std::string>& msg)>;
    Task getUserCharmRank(std::int64_t page, const Text& targetUserId, CharmRankBlock success,
                          FailureBlock failure);

    // Failure texts that replace the server's message.
    static constexpr const char* kFetchFailedText = "获取失败";
    static constexpr const char* kSetFailedText = "设置失败";

protected:
    LiveRoomOperations() = default;
    ~LiveRoomOperations() = default;

private:
    WebClient& client();
};

}  // namespace api

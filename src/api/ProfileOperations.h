#pragma once

// The server's profile, social, tag and feedback operations, as methods of WebClient (which derives
// from this class).
//
// Each method posts its parameters to its path and returns the started task. The failure block
// receives the server's `msg` on a refusal (for the operations that test `success`), the
// transport's description when the request fails, and no text when it was cancelled; after an
// HTTP 401 reply neither block runs. Operations documented as "any reply" run their success
// block whatever `success` says, with empty results (no record, no list, false) when the reply
// has no `data`. Empty blocks are never called. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/Json.h"
#include "foundation/JsonValue.h"
#include "models/api/BaseRequest.h"

namespace shell {
struct TagModel;
struct UserBase;
struct UserBaseInfo;
struct UserMainPageData;
}  // namespace shell

namespace browse {
struct HostInfo;
}  // namespace browse

namespace profile {
struct ChangeLiveStartStatusRequestModel;
struct ChangeToUserFocusStatusRequestModel;
struct CurrentTagsRequestModel;
struct EditUserInfoRequestModel;
struct FeedBackOptionModel;
struct FocusUser;
struct FollowListRequestModel;
struct InviteBannerModel;
struct InviteInfoModel;
struct NoticeUser;
struct SubmitFeedbackRequestModel;
struct SystemTagResponseModel;
}  // namespace profile

namespace api {

class WebClient;

class ProfileOperations {
public:
    // The own main page ("/confined/getUserMainPageData", no parameters); any reply.
    Task getUserMainPageData(
        std::function<void(const Task&, const std::optional<shell::UserMainPageData>&)> success,
        FailureBlock failure);

    // Edits the own profile ("/confined/editMyInfo"). Once the server accepts, the own record
    // is fetched again and stored in the session store; then the success block gets the edit's
    // task and true. A refused or failed fetch leaves the stored record as it is and still
    // reports success (the edit itself went through). The fetch is not part of the returned
    // task and cannot be cancelled through it.
    Task editUserProfile(const profile::EditUserInfoRequestModel& request,
                         std::function<void(const Task&, bool)> success, FailureBlock failure);

    // Another user's short record ("/confined/getSimpleUserData", {targetId}); any reply.
    Task getOtherUserBaseInfo(
        const std::optional<std::string>& targetId,
        std::function<void(const Task&, const std::optional<shell::UserBaseInfo>&)> success,
        FailureBlock failure);

    // Follows or unfollows ("/confined/editFollowingStatus"); success gets the new "status".
    Task changeToUserFocusStatus(const profile::ChangeToUserFocusStatusRequestModel& request,
                                 std::function<void(const Task&, std::int64_t status)> success,
                                 FailureBlock failure);

    // One page of a follow list ("/confined/getFollowList": the request's keys, then "p" and
    // "size"); which list is told by the request. Every reply reaches `success` with the entries
    // from "dataList" and "hasNextPage" (empty and false for a refusal without them), the
    // envelope's `success` and its `msg`, so a caller can tell a refusal from an empty page;
    // only a failed request reaches `failure`.
    using FollowListBlock =
        std::function<void(const Task&, const std::vector<profile::FocusUser>&, bool hasNextPage,
                           bool accepted, const std::optional<std::string>& msg)>;
    Task getMyFullFocus(std::int64_t page, const profile::FollowListRequestModel& responeModel,
                        FollowListBlock success, FailureBlock failure);

    // Switches a host's live-start reminder ("/confined/changeLiveStartStatus"); the success
    // block always runs and gets the server's `success`.
    Task changeLiveStartStatus(const profile::ChangeLiveStartStatusRequestModel& request,
                               std::function<void(const Task&, bool flag)> success,
                               FailureBlock failure);

    // One page of the own live-start reminders ("/confined/getMyLiveStartNotice": "p", "size"
    // and "personId", the signed-in user's id, left out while there is none). Every reply
    // reaches `success` with the entries and "hasNextPage" (empty and false without them), the
    // envelope's `success` and its `msg`, so the caller can tell a refusal from an empty page;
    // only a failed request reaches `failure`.
    using LiveStartNoticeBlock =
        std::function<void(const Task&, const std::vector<profile::NoticeUser>&, bool hasNextPage,
                           bool accepted, const std::optional<std::string>& msg)>;
    Task getMyLiveStartNotice(std::int64_t page, LiveStartNoticeBlock success, FailureBlock failure);

    // The system tag catalogue by category ("/confined/getSystemTags", no parameters).
    Task getSystemTags(
        std::function<void(const Task&, const std::vector<profile::SystemTagResponseModel>&)>
            success,
        FailureBlock failure);

    // The tags a user has set ("/confined/getSettedTags", {ownerId}); success gets the list
    // alone, without the task.
    Task getSettedTags(const shell::UserBase& request,
                       std::function<void(const std::vector<shell::TagModel>&)> success,
                       FailureBlock failure);

    // Replaces the own tags ("/confined/setMyTags", {tagArray}).
    Task setMyTags(const profile::CurrentTagsRequestModel& request, std::function<void()> success,
                   FailureBlock failure);

    // The feedback categories ("/confined/getOpinion", no parameters). Every reply reaches
    // `success` with the categories under "dataList" (empty without them), the envelope's
    // `success` and its `msg`; only a failed request reaches `failure`.
    using OpinionBlock =
        std::function<void(const Task&, const std::vector<profile::FeedBackOptionModel>&,
                           bool accepted, const std::optional<std::string>& msg)>;
    Task getOpinion(OpinionBlock success, FailureBlock failure);

    // Sends feedback ("/confined/feedback"); the success block always runs with the server's
    // `success`.
    Task submitFeedback(const profile::SubmitFeedbackRequestModel& request,
                        std::function<void(const Task&, bool flag)> success, FailureBlock failure);

    // One page of the followed hosts that are live ("/confined/getLivingFocus"); any reply.
    Task getLivingFocus(
        std::int64_t page,
        std::function<void(const Task&, const std::vector<browse::HostInfo>&, bool hasNextPage)>
            success,
        FailureBlock failure);

    // One page of the own fans ("/confined/getMyFans"); any reply.
    Task getMyFans(
        std::int64_t page,
        std::function<void(const Task&, const std::vector<profile::FocusUser>&, bool hasNextPage)>
            success,
        FailureBlock failure);

    // One page of the character tags ("/confined/getCharacterTags"); success gets the value
    // under "dataList" as received (null when there is none), not mapped.
    Task getCharacterTags(std::int64_t page,
                          std::function<void(const Task&, const foundation::JsonValue&)> success,
                          FailureBlock failure);

    // The hottest tags ("/confined/getHottestTags"), mapped from `data` itself (an array); any
    // reply.
    Task getHottestTags(
        std::function<void(const Task&, const std::vector<shell::TagModel>&)> success,
        FailureBlock failure);

    // The invitation page's banners ("/confined/getInviteBanner"), mapped from `data` itself;
    // any reply.
    Task getInviteBanner(
        std::function<void(const Task&, const std::vector<profile::InviteBannerModel>&)> success,
        FailureBlock failure);

    // The invitation page's data ("/confined/getInviteInfo"); any reply.
    Task getInviteInfo(
        std::function<void(const Task&, const std::optional<profile::InviteInfoModel>&)> success,
        FailureBlock failure);

    // Adds a tag of the user's own ("/confined/addMyTag") with a request model's parameter
    // dictionary, or with the parameters given as they are. A refusal reaches the failure block
    // with the server's `msg`.
    template <class Request>
    requires std::is_base_of_v<BaseRequest, Request> Task addMyTag(const Request& request,
                                                                   std::function<void()> success,
                                                                   FailureBlock failure) {
        return addMyTagWith(
            [&request](foundation::OrderedJson& out) { parameterDictionary(request, out); },
            std::move(success), std::move(failure));
    }
    Task addMyTag(const foundation::OrderedJson& parameters, std::function<void()> success,
                  FailureBlock failure);

protected:
    ProfileOperations() = default;
    ~ProfileOperations() = default;

private:
    WebClient& client();
    Task addMyTagWith(const std::function<void(foundation::OrderedJson&)>& writeParameters,
                      std::function<void()> success, FailureBlock failure);
};

}  // namespace api

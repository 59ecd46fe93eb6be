/*
 * Implements the profile operations by posting through the WebClient this object is part of:
 * requestBody with a parameter dictionary (or none), or requestPage with a page number. Each call
 * pairs a reply rule from OperationRules with Rules::transportFailure(failure). The rule decides
 * who sees the reply: msg sends a refusal to the failure block, always runs the success step on
 * any reply, and flag hands the envelope's `success` to the success block. Parameters come from a
 * request model's parameterDictionary, from Rules::texts or from the paging keys. editUserProfile
 * alone chains a second request, a refetch of the own record into QVAPPSingleton, before it
 * reports.
 */
#include "api/ProfileOperations.h"

#include <nlohmann/json.hpp>

#include "api/OperationRules.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "models/browse/HostInfo.h"
#include "models/profile/ChangeLiveStartStatusRequestModel.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "models/profile/CurrentTagsRequestModel.h"
#include "models/profile/EditUserInfoRequestModel.h"
#include "models/profile/FeedBackOptionModel.h"
#include "models/profile/FocusUser.h"
#include "models/profile/FollowListRequestModel.h"
#include "models/profile/InviteBannerModel.h"
#include "models/profile/InviteInfoModel.h"
#include "models/profile/NoticeUser.h"
#include "models/profile/SubmitFeedbackRequestModel.h"
#include "models/profile/SystemTagResponseModel.h"
#include "models/shell/TagModel.h"
#include "models/shell/UserBase.h"
#include "models/shell/UserBaseInfo.h"
#include "models/shell/UserInfo.h"
#include "models/shell/UserMainPageData.h"

namespace api {

using foundation::OrderedJson;
using Rules = OperationRules;

// The static downcast relies on this object being the ProfileOperations part of a WebClient, which
// derives from this class.
WebClient& ProfileOperations::client() {
    return static_cast<WebClient&>(*this);
}

Task ProfileOperations::getUserMainPageData(
    std::function<void(const Task&, const std::optional<shell::UserMainPageData>&)> success,
    FailureBlock failure) {
    // With always and record, the success block runs even on a refusal and gets nullopt whenever
    // `data` is not an object; nullptr sends no parameters.
    return client().requestBody(
        "/confined/getUserMainPageData", nullptr,
        Rules::always(Rules::record<shell::UserMainPageData>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::editUserProfile(const profile::EditUserInfoRequestModel& request,
                                        std::function<void(const Task&, bool)> success,
                                        FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    WebClient& web = client();
    // The accepted step captures `web` by reference, so the client must still exist when the
    // edit's reply arrives, and again when the refetch answers.
    return web.requestBody(
        "/confined/editMyInfo", &params,
        Rules::msg(failure,
                   [&web, success](const Task& editTask, const ResponseContainerModel&) {
                       // The edit went through whatever the refresh brings: a record fetched
                       // replaces the stored one, anything else leaves it (the store ignores an
                       // empty record, or one that answers after its user signed out). A 401 on
                       // the fetch reaches neither block, like any 401.
                       auto report = [editTask, success] { Rules::call(success, editTask, true); };
                       // Both fetch blocks hold a copy of `report`, so whichever one runs reports
                       // once, and the edit's own task, not the fetch's, reaches the success
                       // block.
                       web.getUserInfo(
                           shell::QVAPPSingleton::instance().currentLoginUserId(),
                           [report](const Task&, const std::optional<shell::UserInfo>& record) {
                               // The record is stored before reporting, so a success block that
                               // reads the session store already sees the refreshed profile.
                               shell::QVAPPSingleton::instance().setFetchedLoginUserInfo(record);
                               report();
                           },
                           [report](const std::optional<std::string>&) { report(); });
                   }),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getOtherUserBaseInfo(
    const std::optional<std::string>& targetId,
    std::function<void(const Task&, const std::optional<shell::UserBaseInfo>&)> success,
    FailureBlock failure) {
    // texts leaves out an absent targetId, so a nullopt id sends a dictionary without that key
    // rather than a null value.
    const OrderedJson params = Rules::texts({{"targetId", targetId}});
    return client().requestBody(
        "/confined/getSimpleUserData", &params,
        Rules::always(Rules::record<shell::UserBaseInfo>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::changeToUserFocusStatus(
    const profile::ChangeToUserFocusStatusRequestModel& request,
    std::function<void(const Task&, std::int64_t status)> success, FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    return client().requestBody(
        "/confined/editFollowingStatus", &params,
        Rules::msg(failure,
                   [success](const Task& task, const ResponseContainerModel& reply) {
                       // dataInteger coerces leniently and gives 0 when "status" is missing from
                       // an accepted reply.
                       Rules::call(success, task, Rules::dataInteger(reply, "status"));
                   }),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getMyFullFocus(std::int64_t page,
                                      const profile::FollowListRequestModel& responeModel,
                                      FollowListBlock success, FailureBlock failure) {
    // The request's keys go in first and the paging keys are appended after them, the order the
    // header documents for this ordered dictionary.
    OrderedJson params = parameterDictionary(responeModel);
    WebClient::addPageParameter(params, page);
    return client().requestBody(
        "/confined/getFollowList", &params,
        Rules::always(Rules::answeredPage<profile::FocusUser>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::changeLiveStartStatus(
    const profile::ChangeLiveStartStatusRequestModel& request,
    std::function<void(const Task&, bool flag)> success, FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    // passFlag forwards the envelope's `success` as the flag, so a refusal arrives as false in the
    // success block, not in `failure`.
    return client().requestBody(
        "/confined/changeLiveStartStatus", &params,
        Rules::flag(Rules::passFlag(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getMyLiveStartNotice(std::int64_t page, LiveStartNoticeBlock success,
                                             FailureBlock failure) {
    // pageParameters sets "p" and "size" 20; for page 2 with a signed-in user this gives {"p": 2,
    // "size": 20, "personId": <that id>}.
    OrderedJson params = Rules::pageParameters(page);
    // Without a signed-in user, "personId" is left out entirely instead of being sent empty.
    if (const auto& userId = shell::QVAPPSingleton::instance().currentLoginUserId()) {
        params["personId"] = *userId;
    }
    return client().requestBody(
        "/confined/getMyLiveStartNotice", &params,
        Rules::always(Rules::answeredPage<profile::NoticeUser>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getSystemTags(
    std::function<void(const Task&, const std::vector<profile::SystemTagResponseModel>&)> success,
    FailureBlock failure) {
    return client().requestBody(
        "/confined/getSystemTags", nullptr,
        Rules::msg(failure, Rules::list<profile::SystemTagResponseModel>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getSettedTags(
    const shell::UserBase& request,
    std::function<void(const std::vector<shell::TagModel>&)> success, FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    return client().requestBody(
        "/confined/getSettedTags", &params,
        Rules::msg(failure, Rules::entries<shell::TagModel>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::setMyTags(const profile::CurrentTagsRequestModel& request,
                                  std::function<void()> success, FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    // nothing calls the success block with no arguments once the server accepts; a refusal reaches
    // `failure` with its `msg`.
    return client().requestBody(
        "/confined/setMyTags", &params,
        Rules::msg(failure,
                   Rules::nothing(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getOpinion(OpinionBlock success, FailureBlock failure) {
    return client().requestBody(
        "/confined/getOpinion", nullptr,
        Rules::always(Rules::answeredList<profile::FeedBackOptionModel>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::submitFeedback(const profile::SubmitFeedbackRequestModel& request,
                                       std::function<void(const Task&, bool flag)> success,
                                       FailureBlock failure) {
    const OrderedJson params = parameterDictionary(request);
    // Same flag rule as changeLiveStartStatus: a refused submission runs the success block with
    // false.
    return client().requestBody(
        "/confined/feedback", &params,
        Rules::flag(Rules::passFlag(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getLivingFocus(
    std::int64_t page,
    std::function<void(const Task&, const std::vector<browse::HostInfo>&, bool hasNextPage)>
        success,
    FailureBlock failure) {
    // requestPage takes the page number itself in place of a parameter dictionary; any reply maps
    // "dataList" and reads "hasNextPage", false when absent.
    return client().requestPage(
        "/confined/getLivingFocus", page,
        Rules::always(Rules::page<browse::HostInfo>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getMyFans(
    std::int64_t page,
    std::function<void(const Task&, const std::vector<profile::FocusUser>&, bool hasNextPage)>
        success,
    FailureBlock failure) {
    // Same shape as getLivingFocus, with the entries mapped into FocusUser.
    return client().requestPage(
        "/confined/getMyFans", page,
        Rules::always(Rules::page<profile::FocusUser>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getCharacterTags(
    std::int64_t page, std::function<void(const Task&, const foundation::JsonValue&)> success,
    FailureBlock failure) {
    return client().requestPage(
        "/confined/getCharacterTags", page,
        Rules::msg(failure,
                   [success](const Task& task, const ResponseContainerModel& reply) {
                       // The "dataList" value is handed over as received, null when the key is
                       // missing, and is not mapped into a model.
                       Rules::call(success, task, reply.data.value("dataList"));
                   }),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getHottestTags(
    std::function<void(const Task&, const std::vector<shell::TagModel>&)> success,
    FailureBlock failure) {
    return client().requestBody(
        "/confined/getHottestTags", nullptr,
        Rules::always([success](const Task& task, const ResponseContainerModel& reply) {
            // dataArrayAs gives an empty list when `data` is not an array, so a refusal without
            // data arrives as an empty result.
            Rules::call(success, task, Rules::dataArrayAs<shell::TagModel>(reply));
        }),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getInviteBanner(
    std::function<void(const Task&, const std::vector<profile::InviteBannerModel>&)> success,
    FailureBlock failure) {
    return client().requestBody(
        "/confined/getInviteBanner", nullptr,
        Rules::always([success](const Task& task, const ResponseContainerModel& reply) {
            // As with the hottest tags, the banners are read from `data` itself, and an empty list
            // stands for a missing or non-array `data`.
            Rules::call(success, task, Rules::dataArrayAs<profile::InviteBannerModel>(reply));
        }),
        Rules::transportFailure(failure));
}

Task ProfileOperations::getInviteInfo(
    std::function<void(const Task&, const std::optional<profile::InviteInfoModel>&)> success,
    FailureBlock failure) {
    // nullopt reaches the success block when `data` is not an object, including on a refusal.
    return client().requestBody(
        "/confined/getInviteInfo", nullptr,
        Rules::always(Rules::record<profile::InviteInfoModel>(std::move(success))),
        Rules::transportFailure(failure));
}

Task ProfileOperations::addMyTag(const OrderedJson& parameters, std::function<void()> success,
                                 FailureBlock failure) {
    // Capturing `parameters` by reference is sound only because addMyTagWith runs the writer at
    // once, before it returns.
    return addMyTagWith([&parameters](OrderedJson& out) { out = parameters; }, std::move(success),
                        std::move(failure));
}

Task ProfileOperations::addMyTagWith(const std::function<void(OrderedJson&)>& writeParameters,
                                     std::function<void()> success, FailureBlock failure) {
    // The dictionary starts as an empty object, so a writer may either assign a whole dictionary
    // or add keys; the template overload fills it through parameterDictionary(request, out).
    OrderedJson params = OrderedJson::object();
    writeParameters(params);
    // A refusal is reported with the server's text: a caller waiting on one of the two blocks
    // would otherwise wait for ever.
    return client().requestBody(
        "/confined/addMyTag", &params,
        Rules::msg(failure,
                   Rules::nothing(std::move(success))),
        Rules::transportFailure(failure));
}

}  // namespace api

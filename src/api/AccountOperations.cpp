/*
 * Account requests (verification codes, register and sign-in, logout, password changes, user data,
 * flags, update checks) sent through the WebClient this object is part of. Each method builds a
 * parameter object, calls requestBody with a path and two handlers, and so chooses a reply rule
 * from OperationRules, which decides from the reply envelope which caller block runs. Every method
 * hands transport errors to Rules::transportFailure(failure). The three sign-in paths share
 * signIn, which stores the user ID and ticket in QVAPPSingleton before it reports success.
 */
#include "api/AccountOperations.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "api/OperationRules.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "models/api/BaseRequest.h"
#include "models/shell/CheckAppUpdate.h"
#include "models/shell/CheckUpdateInfoModel.h"
#include "models/shell/GetVerfyCodeRequestModel.h"
#include "models/shell/LoginInfoModel.h"
#include "models/shell/LoginRequestModel.h"
#include "models/shell/ModifyPasswordRequestModel.h"
#include "models/shell/ModifyPswRequestModel.h"
#include "models/shell/PlatformLoginRequestModel.h"
#include "models/shell/RegisterResuestModel.h"
#include "models/shell/RestPasswordRequestModel.h"
#include "models/shell/UserInfo.h"
#include "models/shell/ValiVerfyCodeRequestModel.h"

namespace api {

namespace {

using Rules = OperationRules;

// True only for a present, non-empty string, so an empty userId or ticket counts as missing.
bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

// static_cast does no runtime check, so this holds only when the object really is a WebClient.
WebClient& AccountOperations::client() {
    return static_cast<WebClient&>(*this);
}

Task AccountOperations::getVerfyCode(const shell::GetVerfyCodeRequestModel& request,
                                     AccountDoneBlock success, FailureBlock failure) {
    // Under the msg rule, Rules::yes turns the accepted reply into a plain success call.
    const auto params = parameterDictionary(request);
    return client().requestBody("/open/verifyCode", &params,
                                Rules::msg(failure, Rules::yes(std::move(success))),
                                Rules::transportFailure(failure));
}

Task AccountOperations::valiVerfyCode(const shell::ValiVerfyCodeRequestModel& request,
                                      AccountDoneBlock success, FailureBlock failure) {
    const auto params = parameterDictionary(request);
    return client().requestBody("/open/verifyCode", &params,
                                Rules::msg(failure, Rules::yes(std::move(success))),
                                Rules::transportFailure(failure));
}

Task AccountOperations::signIn(const std::string& path, const foundation::OrderedJson& parameters,
                               bool postsLoginNotification, AccountDoneBlock success,
                               FailureBlock failure) {
    // The handler keeps the client pointer to post the login notification after the session is
    // stored.
    WebClient* self = &client();
    // failure is copied, not moved, because it is used again for Rules::msg and transportFailure
    // below.
    auto accepted = [self, postsLoginNotification, success = std::move(success), failure](
                        const Task& task, const ResponseContainerModel& envelope) {
        // A record without both values would "succeed" with no session behind it: every
        // request after it would go out as a guest's.
        const auto info = Rules::dataAs<shell::LoginInfoModel>(envelope);
        // A missing record, or one with either value absent or empty, is reported as
        // kEmptyLoginInfoText, and nothing is cached.
        if (!info || !hasText(info->userId) || !hasText(info->ticket)) {
            Rules::call(failure, std::optional<std::string>(kEmptyLoginInfoText));
            return;
        }
        // Caching comes first, so whatever reacts to the notification or to success already sees
        // the new user ID and ticket.
        shell::QVAPPSingleton::instance().cacheUserIDAndTicket(*info->userId, *info->ticket);
        if (postsLoginNotification) self->pushUserLoginNotification();
        Rules::call(success, task, true);
    };
    return client().requestBody(path, &parameters, Rules::msg(failure, std::move(accepted)),
                                Rules::transportFailure(failure));
}

Task AccountOperations::userRegister(const shell::RegisterResuestModel& request,
                                     AccountDoneBlock success, FailureBlock failure) {
    // Registration stores the session like a login but posts no login notification; doLogin and
    // platformLogin pass true.
    return signIn("/open/phoneRegister", parameterDictionary(request), false, std::move(success),
                  std::move(failure));
}

Task AccountOperations::doLogin(const shell::LoginRequestModel& request, AccountDoneBlock success,
                                FailureBlock failure) {
    return signIn("/open/phoneLogin", parameterDictionary(request), true, std::move(success),
                  std::move(failure));
}

Task AccountOperations::platformLogin(const shell::PlatformLoginRequestModel& request,
                                      AccountDoneBlock success, FailureBlock failure) {
    return signIn("/open/platformLogin", parameterDictionary(request), true, std::move(success),
                  std::move(failure));
}

Task AccountOperations::logout(AccountDoneBlock success, FailureBlock failure) {
    // No parameter object is sent for logout.
    return client().requestBody("/confined/logout", nullptr,
                                Rules::msg(failure, Rules::yes(std::move(success))),
                                Rules::transportFailure(failure));
}

Task AccountOperations::resetPassword(const shell::RestPasswordRequestModel& request,
                                      AccountDoneBlock success, FailureBlock failure) {
    const auto params = parameterDictionary(request);
    return client().requestBody("/open/resetPsw", &params,
                                Rules::msg(failure, Rules::yes(std::move(success))),
                                Rules::transportFailure(failure));
}

Task AccountOperations::getUserInfo(std::optional<std::string> targetUserId,
                                    GetUserInfoBlock success, FailureBlock failure) {
    // Starting from an explicit empty object means that with no target and no ticket the body is
    // {} rather than JSON null.
    foundation::OrderedJson params = foundation::OrderedJson::object();
    if (targetUserId) params["targetUserId"] = std::move(*targetUserId);
    // The ticket travels in the body as well as in the session headers.
    if (const auto& ticket = shell::QVAPPSingleton::instance().currentTicket()) {
        params["ticket"] = *ticket;
    }
    // Rules::always runs the handler for refusals as well, so success also sees envelopes that
    // report failure.
    return client().requestBody(
        "/confined/getUserData", &params,
        Rules::always([success = std::move(success)](const Task& task,
                                                     const ResponseContainerModel& envelope) {
            // A refusal hands over no record, whatever its `data` holds: callers keep theirs.
            std::optional<shell::UserInfo> info;
            // For example, a reply with success false and a full `data` object still yields
            // nullopt.
            if (envelope.success) info = Rules::dataAs<shell::UserInfo>(envelope);
            Rules::call(success, task, info);
        }),
        Rules::transportFailure(failure));
}

Task AccountOperations::getFlagValue(const BaseRequest& request, GetFlagValueBlock success,
                                     FailureBlock failure) {
    const auto params = parameterDictionary(request);
    return client().requestBody(
        "/open/getFlag", &params,
        Rules::msg(failure,
                   [success = std::move(success)](const Task& task,
                                                  const ResponseContainerModel& envelope) {
                       // The flag is read from `data` by Rules::dataInteger and passed on as it
                       // is.
                       Rules::call(success, task, Rules::dataInteger(envelope, "flag"));
                   }),
        Rules::transportFailure(failure));
}

Task AccountOperations::checkAppUpdate(CheckAppUpdateBlock success, FailureBlock failure) {
    // Under the fixed rule, refusals report kCheckAppUpdateFailedText through failure rather than
    // the server's own text.
    return client().requestBody(
        "/open/checkAppUpdate", nullptr,
        Rules::fixed(
            kCheckAppUpdateFailedText, failure,
            [success = std::move(success)](const Task&, const ResponseContainerModel& envelope) {
                // Unlike checkUpdate, this block gets no task, only the mapped record.
                Rules::call(success, Rules::dataAs<shell::CheckAppUpdate>(envelope));
            }),
        Rules::transportFailure(failure));
}

Task AccountOperations::modifyPassword(const shell::ModifyPasswordRequestModel& request,
                                       AccountDoneBlock success, FailureBlock failure) {
    const auto params = parameterDictionary(request);
    return client().requestBody("/confined/modifyPassword", &params,
                                Rules::msg(failure, Rules::yes(std::move(success))),
                                Rules::transportFailure(failure));
}

Task AccountOperations::modifyPsw(const shell::ModifyPswRequestModel& request,
                                  AccountFlagBlock success, FailureBlock failure) {
    const auto params = parameterDictionary(request);
    // Rules::flag is given no failure block, so failure is reached only through transportFailure
    // and a server refusal cannot call it.
    return client().requestBody("/confined/modifyPsw", &params,
                                Rules::flag(Rules::passFlag(std::move(success))),
                                Rules::transportFailure(failure));
}

Task AccountOperations::submitNotificationToken(std::optional<std::string> deviceNotificationToken,
                                                AccountFlagBlock success, FailureBlock failure) {
    // As in getUserInfo, an absent token still sends an empty object rather than null.
    foundation::OrderedJson params = foundation::OrderedJson::object();
    if (deviceNotificationToken) {
        params["deviceNotificationToken"] = std::move(*deviceNotificationToken);
    }
    return client().requestBody("/confined/submitNotificationToken", &params,
                                Rules::flag(Rules::passFlag(std::move(success))),
                                Rules::transportFailure(failure));
}

Task AccountOperations::checkUpdate(CheckUpdateBlock success, FailureBlock failure) {
    return client().requestBody(
        "/open/checkUpdate", nullptr,
        Rules::msg(failure,
                   [success = std::move(success)](const Task& task,
                                                  const ResponseContainerModel& envelope) {
                       // The mapped record may be absent when `data` does not map into a
                       // CheckUpdateInfoModel.
                       Rules::call(success, task,
                                   Rules::dataAs<shell::CheckUpdateInfoModel>(envelope));
                   }),
        Rules::transportFailure(failure));
}

}  // namespace api

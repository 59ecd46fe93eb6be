#pragma once

// The server's account and session operations, as methods of WebClient (which derives from this
// class): verification codes, registration, phone and platform sign-in, logout, password reset,
// the user record, the review-mode flag and the version checks.
//
// Every operation returns the started task. Transport failures reach the failure block with the
// transport's description (nullopt for a cancelled request); an HTTP 401 reply reaches neither
// block. An empty block is never called.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "foundation/Json.h"

namespace shell {
struct CheckAppUpdate;
struct CheckUpdateInfoModel;
struct GetVerfyCodeRequestModel;
struct LoginRequestModel;
struct ModifyPasswordRequestModel;
struct ModifyPswRequestModel;
struct PlatformLoginRequestModel;
struct RegisterResuestModel;
struct RestPasswordRequestModel;
struct UserInfo;
struct ValiVerfyCodeRequestModel;
}  // namespace shell

namespace api {

class WebClient;
struct BaseRequest;

class AccountOperations {
public:
    // The task and true: the server carried the operation out.
    using AccountDoneBlock = std::function<void(const Task&, bool done)>;
    // The task and the envelope's `success` itself, whatever it says.
    using AccountFlagBlock = std::function<void(const Task&, bool flag)>;
    using GetUserInfoBlock =
        std::function<void(const Task&, const std::optional<shell::UserInfo>& info)>;
    using GetFlagValueBlock = std::function<void(const Task&, std::int64_t flag)>;
    using CheckAppUpdateBlock = std::function<void(const std::optional<shell::CheckAppUpdate>&)>;
    using CheckUpdateBlock =
        std::function<void(const Task&, const std::optional<shell::CheckUpdateInfoModel>&)>;

    // Failure text of a sign-in or registration that was accepted without a login record.
    static constexpr const char* kEmptyLoginInfoText = "用户登录信息为空";
    // Failure text of a refused version check.
    static constexpr const char* kCheckAppUpdateFailedText = "获取失败";

    // "/open/verifyCode": sends an SMS verification code. Refusal: the server's `msg`.
    Task getVerfyCode(const shell::GetVerfyCodeRequestModel& request, AccountDoneBlock success,
                      FailureBlock failure);
    // "/open/verifyCode" with "verifyCode": checks a code. Refusal: the server's `msg`.
    Task valiVerfyCode(const shell::ValiVerfyCodeRequestModel& request, AccountDoneBlock success,
                       FailureBlock failure);

    // Sign-in and registration. An accepted reply whose `data` holds a login record (a user id
    // and a ticket, both non-empty) starts the session in the session store; then phone and
    // platform sign-in post "kUserLoginNotificationName" and
    // "QXUIApplicationDidRegisterForRemoteNotifications" (registration posts neither), and the
    // success block runs last. Accepted without a login record: failure kEmptyLoginInfoText and
    // the session store is left as it was. Refusal: the server's `msg`.
    //
    // "/open/phoneRegister".
    Task userRegister(const shell::RegisterResuestModel& request, AccountDoneBlock success,
                      FailureBlock failure);
    // "/open/phoneLogin".
    Task doLogin(const shell::LoginRequestModel& request, AccountDoneBlock success,
                 FailureBlock failure);
    // "/open/platformLogin".
    Task platformLogin(const shell::PlatformLoginRequestModel& request, AccountDoneBlock success,
                       FailureBlock failure);

    // "/confined/logout". The caller ends the local session after a success.
    Task logout(AccountDoneBlock success, FailureBlock failure);
    // "/open/resetPsw". Refusal: the server's `msg`.
    Task resetPassword(const shell::RestPasswordRequestModel& request, AccountDoneBlock success,
                       FailureBlock failure);

    // "/confined/getUserData" with {"targetUserId", "ticket"} (the session's ticket; absent
    // values left out). The success block always runs: with the record when the server
    // accepted, with nullopt when it refused or sent no record, so that callers keep the record
    // they have.
    Task getUserInfo(std::optional<std::string> targetUserId, GetUserInfoBlock success,
                     FailureBlock failure);

    // "/open/getFlag" with the empty request ("{}"): the review-mode flag, the integer under
    // "flag" in `data` (0 when absent). Refusal: the server's `msg`.
    Task getFlagValue(const BaseRequest& request, GetFlagValueBlock success, FailureBlock failure);

    // "/open/checkAppUpdate": the new-version reply alone (no task); nullopt when the server
    // accepted without `data`. Refusal: kCheckAppUpdateFailedText. May be started from any
    // thread; the blocks run on the main loop.
    Task checkAppUpdate(CheckAppUpdateBlock success, FailureBlock failure);

    // "/confined/modifyPassword". Refusal: the server's `msg`.
    Task modifyPassword(const shell::ModifyPasswordRequestModel& request, AccountDoneBlock success,
                        FailureBlock failure);
    // "/confined/modifyPsw": the success block always runs with the envelope's `success`.
    Task modifyPsw(const shell::ModifyPswRequestModel& request, AccountFlagBlock success,
                   FailureBlock failure);
    // "/confined/submitNotificationToken" with {"deviceNotificationToken"} (left out when
    // nullopt): the success block always runs with the envelope's `success`.
    Task submitNotificationToken(std::optional<std::string> deviceNotificationToken,
                                 AccountFlagBlock success, FailureBlock failure);
    // "/open/checkUpdate": the version record (nullopt without `data`). Refusal: the server's
    // `msg`.
    Task checkUpdate(CheckUpdateBlock success, FailureBlock failure);

protected:
    AccountOperations() = default;
    ~AccountOperations() = default;

private:
    WebClient& client();
    // The three sign-in operations: store the session, then notify when asked.
    Task signIn(const std::string& path, const foundation::OrderedJson& parameters,
                bool postsLoginNotification, AccountDoneBlock success, FailureBlock failure);
};

}  // namespace api

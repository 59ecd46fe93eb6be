#pragma once

// UserAccountViewModel: the input checks of the account forms (SMS code request, phone sign-in,
// registration, login password reset) with their fixed messages, followed by the server
// operation. A screen makes one per action and may drop it when the action method returns: the
// four form operations register nothing with it, so the reply still reaches the screen's blocks.
//
// Each operation answers exactly once and never inside the call: with the first failing check's
// message (on the next turn, nothing sent), or through the server operation's blocks: the
// success block with true, the failure block with the server's `msg`, "用户登录信息为空" for a
// sign-in accepted without a login record, or the transport's description.
//
// The checks read the request's fields as typed and never rewrite them: a phone or password
// that passes with spaces inside travels with its spaces. Lengths are counted in UTF-16 units;
// "spaces" are U+0020 only (StringUtil).
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "api/BaseViewModel.h"
#include "models/shell/GetVerfyCodeRequestModel.h"
#include "models/shell/LoginRequestModel.h"
#include "models/shell/RegisterResuestModel.h"
#include "models/shell/RestPasswordRequestModel.h"
#include "models/shell/ValiVerfyCodeRequestModel.h"

namespace shell {

class UserAccountViewModel : public api::BaseViewModel {
public:
    // The success block receives true.
    using SuccessBlock = std::function<void(bool done)>;
    using FailureBlock = api::FailureBlock;

    // The checks' messages, in the order the checks run.
    static constexpr const char* kNoModelText = "请填写必要信息";        // no request (forms)
    static constexpr const char* kNoCodeRequestText = "参数为空";        // no request (SMS code)
    static constexpr const char* kBadPhoneText = "手机号不合法";         // not 1 and ten digits
    static constexpr const char* kLongPhoneText = "手机号不能超过11位";  // over 11 units as typed
    static constexpr const char* kNoPasswordText = "密码不能为空";
    static constexpr const char* kBadPasswordText = "密码需8~16位数字字母组合";
    static constexpr const char* kAgreementText = "请接受许可协议";
    static constexpr const char* kNoCodeText = "验证码不能为空";
    static constexpr const char* kLongCodeText = "验证码为4位数字";  // over 4 units as typed
    static constexpr const char* kNoNameText = "昵称不能为空";
    // The code check and logout that no screen uses.
    static constexpr const char* kInvalidCodeText = "请输入有效的验证码";
    static constexpr const char* kWrongCodeText = "验证码不正确";
    static constexpr const char* kLogoutFailedText = "注销失败,请重试";

    static constexpr std::size_t kMaxPhoneLength = 11;
    static constexpr std::size_t kMaxCodeLength = 4;

    static std::shared_ptr<UserAccountViewModel> make();

    // Phone check, then "/open/verifyCode".
    void getVerifyCode(std::optional<GetVerfyCodeRequestModel> request, SuccessBlock success,
                       FailureBlock failure);
    // Phone, its typed length ("手机号不能超过11位"), password; then "/open/phoneLogin".
    void userLogin(std::optional<LoginRequestModel> request, SuccessBlock success,
                   FailureBlock failure);
    // Phone, its typed length ("手机号不合法"), password, agreement, code, its typed length,
    // nickname; then "/open/phoneRegister".
    void userRegister(std::optional<RegisterResuestModel> request, SuccessBlock success,
                      FailureBlock failure);
    // Phone, its typed length, password, code, its typed length; then "/open/resetPsw".
    void userResetPwd(std::optional<RestPasswordRequestModel> request, SuccessBlock success,
                      FailureBlock failure);

    // Not used by any screen. No request: no answer at all. A code that is not six digits
    // (spaces removed): kInvalidCodeText; a bad phone: kBadPhoneText. Otherwise the request is
    // registered with this view model (dropping it cancels it) and "/open/verifyCode" checks
    // the code; a false answer becomes kWrongCodeText.
    void valiVerifyCode(std::optional<ValiVerfyCodeRequestModel> request, SuccessBlock success,
                        FailureBlock failure);
    // Not used by any screen: "/confined/logout"; a false answer becomes kLogoutFailedText.
    void userLogout(SuccessBlock success, FailureBlock failure);

    std::string className() const override { return "UserAccountViewModel"; }

protected:
    friend class foundation::Object;
    UserAccountViewModel() = default;
};

}  // namespace shell

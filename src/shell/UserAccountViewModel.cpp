#include "shell/UserAccountViewModel.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"
#include "shell/StringUtil.h"

namespace shell {

namespace {

// The checks of one form, run in the order they are asked for: the first failing one's message
// is kept and later ones are not looked at.
class Checks {
public:
    Checks& check(bool passes, const char* message) {
        if (!failure_ && !passes) failure_ = message;
        return *this;
    }
    // A mobile number, then its length as typed (`tooLong` when over 11 units).
    Checks& phone(const std::optional<std::string>& phone, const char* tooLong) {
        return check(StringUtil::validateMobilePhone(phone), UserAccountViewModel::kBadPhoneText)
            .check(fitsTyped(phone, UserAccountViewModel::kMaxPhoneLength), tooLong);
    }
    Checks& password(const std::optional<std::string>& psw) {
        return check(!StringUtil::isNullOrEmpty(psw), UserAccountViewModel::kNoPasswordText)
            .check(StringUtil::validatePSW(psw), UserAccountViewModel::kBadPasswordText);
    }
    // Any characters, at most four as typed: the server judges the code itself.
    Checks& code(const std::optional<std::string>& code) {
        return check(!StringUtil::isNullOrEmpty(code), UserAccountViewModel::kNoCodeText)
            .check(fitsTyped(code, UserAccountViewModel::kMaxCodeLength),
                   UserAccountViewModel::kLongCodeText);
    }
    const std::optional<std::string>& failure() const { return failure_; }

private:
    // A text as typed, counted in UTF-16 units, is at most `limit` long (no text counts as empty).
    static bool fitsTyped(const std::optional<std::string>& text, std::size_t limit) {
        return !text || foundation::Utf16::length(*text) <= limit;
    }

    std::optional<std::string> failure_;
};

// Answers a check failure on a later turn, as the server operations answer; an empty block is
// never called.
void fail(const UserAccountViewModel::FailureBlock& failure, std::string message) {
    if (!failure) return;
    foundation::RunLoop::main().post([failure, message = std::move(message)] { failure(message); });
}

// The server operation's "done" answer, handed to the form's success block.
api::AccountOperations::AccountDoneBlock passDone(UserAccountViewModel::SuccessBlock success) {
    return [success = std::move(success)](const api::Task&, bool done) {
        if (success) success(done);
    };
}

}  // namespace

std::shared_ptr<UserAccountViewModel> UserAccountViewModel::make() {
    return foundation::Object::create<UserAccountViewModel>();
}

void UserAccountViewModel::getVerifyCode(std::optional<GetVerfyCodeRequestModel> request,
                                         SuccessBlock success, FailureBlock failure) {
    if (!request) return fail(failure, kNoCodeRequestText);
    if (!StringUtil::validateMobilePhone(request->phone)) return fail(failure, kBadPhoneText);
    api::WebClient::sharedClient().getVerfyCode(*request, passDone(std::move(success)),
                                                std::move(failure));
}

void UserAccountViewModel::userLogin(std::optional<LoginRequestModel> request, SuccessBlock success,
                                     FailureBlock failure) {
    if (!request) return fail(failure, kNoModelText);
    const auto& r = *request;
    if (auto message = Checks().phone(r.phone, kLongPhoneText).password(r.psw).failure()) {
        return fail(failure, *message);
    }
    api::WebClient::sharedClient().doLogin(r, passDone(std::move(success)), std::move(failure));
}

void UserAccountViewModel::userRegister(std::optional<RegisterResuestModel> request,
                                        SuccessBlock success, FailureBlock failure) {
    if (!request) return fail(failure, kNoModelText);
    const auto& r = *request;
    // Registration reports a long number as an unusable one; the agreement is asked after the
    // password, so a bad password is reported first.
    const auto message = Checks()
                             .phone(r.phone, kBadPhoneText)
                             .password(r.psw)
                             .check(r.isReadAndAccept, kAgreementText)
                             .code(r.code)
                             .check(r.name && !r.name->empty(), kNoNameText)
                             .failure();
    if (message) return fail(failure, *message);
    api::WebClient::sharedClient().userRegister(r, passDone(std::move(success)),
                                                std::move(failure));
}

void UserAccountViewModel::userResetPwd(std::optional<RestPasswordRequestModel> request,
                                        SuccessBlock success, FailureBlock failure) {
    if (!request) return fail(failure, kNoModelText);
    const auto& r = *request;
    if (auto message =
            Checks().phone(r.phone, kLongPhoneText).password(r.psw).code(r.code).failure()) {
        return fail(failure, *message);
    }
    api::WebClient::sharedClient().resetPassword(r, passDone(std::move(success)),
                                                 std::move(failure));
}

void UserAccountViewModel::valiVerifyCode(std::optional<ValiVerfyCodeRequestModel> request,
                                          SuccessBlock success, FailureBlock failure) {
    if (!request) return;
    if (!StringUtil::validateValidateCode(request->verifyCode))
        return fail(failure, kInvalidCodeText);
    if (!StringUtil::validateMobilePhone(request->phone)) return fail(failure, kBadPhoneText);
    registerRequest(api::WebClient::sharedClient().valiVerfyCode(
        *request,
        [success = std::move(success), failure](const api::Task&, bool done) {
            if (!done) return fail(failure, kWrongCodeText);
            if (success) success(true);
        },
        failure));
}

void UserAccountViewModel::userLogout(SuccessBlock success, FailureBlock failure) {
    api::WebClient::sharedClient().logout(
        [success = std::move(success), failure](const api::Task&, bool done) {
            if (!done) return fail(failure, kLogoutFailedText);
            if (success) success(true);
        },
        failure);
}

}  // namespace shell

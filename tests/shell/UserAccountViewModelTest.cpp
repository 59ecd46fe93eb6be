// The account forms' checks: for each operation, what the user typed -> the first failing
// check's message (answered on the next turn, nothing sent) or the exact body the server
// received (answered once, with the server's reply).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "shell/UserAccountViewModel.h"
#include "support/ScreenTest.h"

namespace {

using shell::GetVerfyCodeRequestModel;
using shell::LoginRequestModel;
using shell::RegisterResuestModel;
using shell::RestPasswordRequestModel;
using shell::UserAccountViewModel;
using shell::ValiVerfyCodeRequestModel;
using VM = UserAccountViewModel;

// SetUp registers this refusal text for all four account paths, and it must reach the failure
// block whenever a row sends.
constexpr const char* kRefusal = "服务器拒绝";

// What one call answered: how often, and with what.
struct AccountAnswer {
    // Both blocks bump count, so a final count other than 1 means the call answered twice or
    // never.
    int count = 0;
    bool succeeded = false;
    std::optional<std::string> failure;
};

using Start = std::function<void(UserAccountViewModel&, VM::SuccessBlock, VM::FailureBlock)>;

// One row: the call, and either the message of the failing check or the body sent (a JSON text).
struct Row {
    // "what" labels the trace; "expected" is a failure message, or the exact JSON body when it
    // begins with '{'.
    std::string what;
    Start start;
    std::string expected;
};

class UserAccountViewModelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Every path refuses by default, so a sending row expects kRefusal unless a test installs
        // acceptance and sets accepting.
        for (const char* path :
             {"/open/verifyCode", "/open/phoneLogin", "/open/phoneRegister", "/open/resetPsw"}) {
            server.reply(api(path), refused(kRefusal));
        }
    }

    // Rows that send expect the server's refusal, or with this set its acceptance.
    bool accepting = false;

    void runRows(const std::vector<Row>& rows) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.what);
            const std::size_t before = server.requestCount();
            // The answer is shared by pointer so both blocks can still write to it after this loop
            // iteration's locals are gone.
            auto answer = std::make_shared<AccountAnswer>();
            auto model = UserAccountViewModel::make();
            row.start(
                *model,
                [answer](bool done) {
                    ++answer->count;
                    answer->succeeded = done;
                },
                [answer](const std::optional<std::string>& text) {
                    ++answer->count;
                    answer->failure = text;
                });
            // Nothing answers synchronously, not even a failed check; answers arrive on a later
            // loop turn.
            EXPECT_EQ(answer->count, 0) << "never inside the call";
            // The view model goes with the action; the request does not.
            model.reset();
            // A row's kind is told apart by its first character: a JSON body starts with '{' and
            // none of the messages does.
            if (row.expected.front() != '{') {
                // For a failed check, one idle run delivers the message and the server's request
                // count stays where it was.
                runUntilIdle();
                EXPECT_EQ(answer->failure, row.expected);
                EXPECT_EQ(server.requestCount(), before) << "a failed check sends nothing";
            } else {
                // A sending row waits until the server has answered exactly one more request than
                // before.
                ASSERT_TRUE(awaitReplies(before + 1));
                if (accepting) {
                    EXPECT_TRUE(answer->succeeded) << "an accepted reply reaches the success block";
                    EXPECT_EQ(answer->failure, std::nullopt);
                } else {
                    EXPECT_EQ(answer->failure, kRefusal) << "the server's answer comes through";
                }
                const auto sent =
                    nlohmann::ordered_json::parse(server.requests().back().body, nullptr, false);
                EXPECT_EQ(sent, nlohmann::ordered_json::parse(row.expected))
                    << server.requests().back().body;
            }
            EXPECT_EQ(answer->count, 1) << "one answer per call";
        }
    }
};

Start login(std::optional<std::string> phone, std::optional<std::string> psw) {
    // Captures by value so the optional fields outlive this call until runRows invokes the start.
    return [=](VM& vm, VM::SuccessBlock ok, VM::FailureBlock fail) {
        vm.userLogin(LoginRequestModel::modelWithPhone(phone, psw), std::move(ok), std::move(fail));
    };
}

TEST_F(UserAccountViewModelTest, PhoneSignInChecksPhoneThenItsTypedLengthThenPassword) {
    // The checks run in this order: the request itself, then the phone's form, then its typed
    // length, then password presence and then password format. "138 0013 8000" has 11 digits once
    // spaces go, so it passes the form check, but its 13 typed characters fail the length check.
    // Passwords of 8 to 16 characters are sent exactly as typed, an inner space included.
    runRows({
        {"no request", [](VM& vm, auto ok, auto fail) { vm.userLogin(std::nullopt, ok, fail); },
         VM::kNoModelText},
        {"no phone", login(std::nullopt, "abcd1234"), VM::kBadPhoneText},
        {"ten digits", login("1380013800", "abcd1234"), VM::kBadPhoneText},
        {"not starting with 1", login("23800138000", "abcd1234"), VM::kBadPhoneText},
        {"eleven digits with two spaces inside", login("138 0013 8000", "abcd1234"),
         VM::kLongPhoneText},
        {"empty password", login("13800138000", ""), VM::kNoPasswordText},
        {"only spaces", login("13800138000", "    "), VM::kNoPasswordText},
        {"7 characters", login("13800138000", "abcd123"), VM::kBadPasswordText},
        {"17 characters", login("13800138000", "abcdefgh123456789"), VM::kBadPasswordText},
        {"not letters and digits", login("13800138000", "abcd_1234"), VM::kBadPasswordText},
        {"8 characters", login("13800138000", "abcd1234"),
         R"({"phone":"13800138000","psw":"abcd1234"})"},
        {"16 characters", login("13800138000", "abcdefgh12345678"),
         R"({"phone":"13800138000","psw":"abcdefgh12345678"})"},
        {"a space inside the password travels with it", login("13800138000", "abcd 1234"),
         R"({"phone":"13800138000","psw":"abcd 1234"})"},
    });
}

Start reg(std::optional<std::string> phone, std::optional<std::string> psw, bool accepted,
          std::optional<std::string> code, std::optional<std::string> name) {
    // Fields the rows don't vary are passed as nullopt, with the phone type, and the agreement
    // flag is the last argument.
    return [=](VM& vm, VM::SuccessBlock ok, VM::FailureBlock fail) {
        vm.userRegister(RegisterResuestModel::modelWithPhone(
                            phone, code, psw, std::nullopt, RegisterResuestModel::kTypePhone, name,
                            std::nullopt, std::nullopt, std::nullopt, accepted),
                        std::move(ok), std::move(fail));
    };
}

TEST_F(UserAccountViewModelTest, RegistrationChecksEveryFieldInOrder) {
    const std::string phone = "13800138000";
    // The checks run phone, password, agreement, code presence, code length and then nickname; a
    // bad password is reported before a missing agreement. A two-letter code passes while five
    // digits are refused, and a nickname only needs to be present and non-empty. The model adds
    // type and sourceType to the body itself.
    runRows({
        {"no request", [](VM& vm, auto ok, auto fail) { vm.userRegister(std::nullopt, ok, fail); },
         VM::kNoModelText},
        {"eleven digits with two spaces inside",
         reg("138 0013 8000", "abcd1234", true, "1234", "小明"), VM::kBadPhoneText},
        {"bad password, agreement off", reg(phone, "abc", false, "1234", "小明"),
         VM::kBadPasswordText},
        {"agreement off", reg(phone, "abcd1234", false, "1234", "小明"), VM::kAgreementText},
        {"no code", reg(phone, "abcd1234", true, std::nullopt, "小明"), VM::kNoCodeText},
        {"a code of spaces", reg(phone, "abcd1234", true, "  ", "小明"), VM::kNoCodeText},
        {"five digits", reg(phone, "abcd1234", true, "12345", "小明"), VM::kLongCodeText},
        {"no nickname", reg(phone, "abcd1234", true, "1234", std::nullopt), VM::kNoNameText},
        {"empty nickname", reg(phone, "abcd1234", true, "1234", ""), VM::kNoNameText},
        {"two letters and a one-space nickname are the server's to judge",
         reg(phone, "abcd1234", true, "ab", " "),
         R"({"phone":"13800138000","code":"ab","psw":"abcd1234","type":0,"name":" ",)"
         R"("sourceType":"iPhone Simulator","isReadAndAccept":true})"},
    });
}

TEST_F(UserAccountViewModelTest, PasswordResetAndCodeRequestCheckTheirFields) {
    const auto reset = [](std::optional<std::string> phone, std::optional<std::string> psw,
                          std::optional<std::string> code) -> Start {
        return [=](VM& vm, VM::SuccessBlock ok, VM::FailureBlock fail) {
            vm.userResetPwd(RestPasswordRequestModel::modelWithPhone(phone, psw, code),
                            std::move(ok), std::move(fail));
        };
    };
    const auto code = [](std::optional<std::string> phone) -> Start {
        return [=](VM& vm, VM::SuccessBlock ok, VM::FailureBlock fail) {
            vm.getVerifyCode(GetVerfyCodeRequestModel::modelWithPhone(
                                 phone, GetVerfyCodeRequestModel::kTypeRegister),
                             std::move(ok), std::move(fail));
        };
    };
    // Reset checks the phone's typed length, so a spaced number is refused. The code request
    // checks only the number's form and sends the spaced phone as typed.
    runRows({
        {"reset: no request",
         [](VM& vm, auto ok, auto fail) { vm.userResetPwd(std::nullopt, ok, fail); },
         VM::kNoModelText},
        {"reset: spaced phone", reset("138 0013 8000", "abcd1234", "1234"), VM::kLongPhoneText},
        {"reset: bad password", reset("13800138000", "abcd123", "1234"), VM::kBadPasswordText},
        {"reset: no code", reset("13800138000", "abcd1234", ""), VM::kNoCodeText},
        {"reset: five digits", reset("13800138000", "abcd1234", "12345"), VM::kLongCodeText},
        {"reset: sent", reset("13800138000", "abcd1234", "1234"),
         R"({"phone":"13800138000","psw":"abcd1234","code":"1234"})"},
        {"code: no request",
         [](VM& vm, auto ok, auto fail) { vm.getVerifyCode(std::nullopt, ok, fail); },
         VM::kNoCodeRequestText},
        {"code: bad phone", code("1380013800"), VM::kBadPhoneText},
        // Only the number's form is checked here, not its typed length.
        {"code: spaced phone", code("138 0013 8000"), R"({"phone":"138 0013 8000","type":1})"},
    });
}

// With acceptance installed, each of the four operations calls its success block once with true
// and leaves failure unset.
TEST_F(UserAccountViewModelTest, AnAcceptedReplyReachesTheSuccessBlockOnce) {
    // Sign-in and registration are accepted with a login record; without one they fail.
    for (const char* path : {"/open/phoneLogin", "/open/phoneRegister"})
        server.reply(api(path), ok(R"({"userId":"10001","ticket":"ticket-10001"})"));
    for (const char* path : {"/open/verifyCode", "/open/resetPsw"}) server.reply(api(path), ok());
    accepting = true;
    runRows({
        {"sign-in", login("13800138000", "abcd1234"),
         R"({"phone":"13800138000","psw":"abcd1234"})"},
        {"registration", reg("13800138000", "abcd1234", true, "1234", "小明"),
         R"({"phone":"13800138000","code":"1234","psw":"abcd1234","type":0,"name":"小明",)"
         R"("sourceType":"iPhone Simulator","isReadAndAccept":true})"},
        {"reset",
         [](VM& vm, auto ok, auto fail) {
             vm.userResetPwd(RestPasswordRequestModel::modelWithPhone("13800138000", "abcd1234", "1234"),
                             ok, fail);
         },
         R"({"phone":"13800138000","psw":"abcd1234","code":"1234"})"},
        {"code",
         [](VM& vm, auto ok, auto fail) {
             // The reset-password type is sent as 2, while the register type in the earlier rows
             // is sent as 1.
             vm.getVerifyCode(GetVerfyCodeRequestModel::modelWithPhone(
                                  "13800138000", GetVerfyCodeRequestModel::kTypeResetPassword),
                              ok, fail);
         },
         R"({"phone":"13800138000","type":2})"},
    });
}

TEST_F(UserAccountViewModelTest, TheUnusedCodeCheckAndLogoutAnswerAsDescribed) {
    server.reply(api("/open/verifyCode"), ok());
    server.reply(api("/confined/logout"), ok());
    const auto check = [](std::optional<ValiVerfyCodeRequestModel> request) -> Start {
        return [=](VM& vm, VM::SuccessBlock ok, VM::FailureBlock fail) {
            vm.valiVerifyCode(request, std::move(ok), std::move(fail));
        };
    };
    const auto request = [](std::string phone, std::string code) {
        return ValiVerfyCodeRequestModel::modelWithPhone(phone, code,
                                                         GetVerfyCodeRequestModel::kTypeRegister);
    };
    // A four-digit code is refused as invalid, and a six-digit code with a ten-digit phone is
    // refused for the phone.
    runRows({
        {"four digits", check(request("13800138000", "1234")), VM::kInvalidCodeText},
        {"bad phone", check(request("1380013800", "123456")), VM::kBadPhoneText},
    });

    // Six digits (spaces removed) are sent, registered with the view model: one answer.
    auto answers = std::make_shared<std::vector<bool>>();
    auto model = UserAccountViewModel::make();
    // "123 456" passes as six digits once spaces are removed, yet the body carries it as typed.
    // The model reports this in-flight request in its own count, and the failure block is left
    // empty.
    model->valiVerifyCode(request("13800138000", "123 456"),
                          [answers](bool done) { answers->push_back(done); }, {});
    EXPECT_EQ(model->requestCount(), 1u);
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(bodyField(server.requests().back(), "verifyCode"), "123 456");
    EXPECT_EQ(*answers, std::vector<bool>{true});

    // No request: no answer at all.
    int silent = 0;
    // A missing request calls neither block, unlike the other operations, which answer with
    // kNoModelText.
    model->valiVerifyCode(
        std::nullopt, [&](bool) { ++silent; }, [&](const auto&) { ++silent; });
    runUntilIdle();
    EXPECT_EQ(silent, 0);

    // Logout's success arrives through the same vector, making a second true once its reply comes
    // back.
    model->userLogout([answers](bool done) { answers->push_back(done); }, {});
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(*answers, (std::vector<bool>{true, true}));
}

}  // namespace

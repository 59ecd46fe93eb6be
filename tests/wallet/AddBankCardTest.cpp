// The add-card form: the checks in their order with their toasts, exactly what is sent (trimmed,
// space-free, the box's consent, the picker's first entries), the two pickers and their
// toolbars, the bank id under either key, a refused or failed binding, one binding at a time,
// and a binding answered after the form has gone.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BankCardFixture.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"

namespace {

using wallet::AddBankCardViewController;
using namespace bankcardtest;
using namespace wallethometest;

class AddBankCardTest : public BankCardTest {
protected:
    // The toast the form shows, or "sent" when a binding went out.
    std::string outcome(const FormInput& input) {
        auto form = openForm();
        fill(form, input);
        const bool sent = confirm(form);
        std::string result = sent ? "sent" : "";
        if (!sent) {
            const auto shown = toasts(form);
            result = shown.empty() ? "(nothing)" : shown.back();
        }
        form.reset();
        releaseScreens();
        return result;
    }
    std::optional<std::string> lastSent(const std::string& key) const {
        const auto sent = requestsTo(kBindPath);
        if (sent.empty()) return std::nullopt;
        return bodyField(sent.back(), key);
    }
};

// Field values -> the first failing check's toast, or a request; nothing is sent on a toast.
TEST_F(AddBankCardTest, TheChecksRunInTheirOrderAndStopAtTheFirstFailure) {
    struct Case {
        const char* name;
        FormInput input;
        std::string expected;
        std::string sentCard = {};  // the card number sent, when checked
    };
    auto with = [](auto change) {
        FormInput input;
        change(input);
        return input;
    };
    const std::string noBank = "请选择银行", badName = "请输入真实姓名", badId = "请输入合法的身份证号",
                      badCard = "请输入正确的银行卡卡号", noBranch = "请输入支行信息",
                      noPlace = "请选择支行所在地", notAgreed = "请先同意《Quenvox平台支付服务协议》";
    const std::vector<Case> cases = {
        {"all valid", {}, "sent"},
        {"no bank", with([](FormInput& i) { i.pickBank = false; }), noBank},
        {"no bank before a bad name", with([](FormInput& i) { i.pickBank = false; i.name = "陈"; }), noBank},
        {"a name of one character", with([](FormInput& i) { i.name = "陈"; }), badName},
        {"a name of two characters", with([](FormInput& i) { i.name = "陈明"; }), "sent"},
        {"a name of two blanks", with([](FormInput& i) { i.name = "  "; }), badName},
        {"one character among blanks", with([](FormInput& i) { i.name = " 陈 "; }), badName},
        {"a bad name before a bad id", with([](FormInput& i) { i.name = ""; i.idNumber = "1"; }), badName},
        {"an id of 15 digits", with([](FormInput& i) { i.idNumber = "110101900101123"; }), "sent"},
        {"an id of 16 digits", with([](FormInput& i) { i.idNumber = "1101019001011234"; }), badId},
        {"an id of 18 ending in x", with([](FormInput& i) { i.idNumber = "11010119900101123x"; }), "sent"},
        {"an id of 18 ending in X", with([](FormInput& i) { i.idNumber = "11010119900101123X"; }), "sent"},
        {"an id of 18 with x inside", with([](FormInput& i) { i.idNumber = "1101011990010112x3"; }), badId},
        {"an id with spaces", with([](FormInput& i) { i.idNumber = "110101 19900101 123X"; }), "sent"},
        {"a bad id before a bad card", with([](FormInput& i) { i.idNumber = ""; i.cardNumber = "1"; }), badId},
        {"a card of 15 digits", with([](FormInput& i) { i.cardNumber = "622202020011223"; }), badCard},
        {"a card of 16 digits", with([](FormInput& i) { i.cardNumber = "6222020200112233"; }), "sent"},
        {"a card of 19 digits", with([](FormInput& i) { i.cardNumber = "6222020200112233445"; }), "sent"},
        {"a card of 20 typed digits", with([](FormInput& i) { i.cardNumber = "62220202001122334455"; }), "sent",
         "6222020200112233445"},
        {"a bad card before no branch", with([](FormInput& i) { i.cardNumber = ""; i.branch = ""; }), badCard},
        {"a blank branch", with([](FormInput& i) { i.branch = "   "; }), noBranch},
        {"no branch before no location", with([](FormInput& i) { i.branch = ""; i.pickArea = false; }), noBranch},
        {"no location", with([](FormInput& i) { i.pickArea = false; }), noPlace},
        {"no location before the box off", with([](FormInput& i) { i.pickArea = false; i.agree = false; }), noPlace},
        {"the box off", with([](FormInput& i) { i.agree = false; }), notAgreed},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.input), c.expected);
        if (c.expected == "sent") ++sent;
        EXPECT_EQ(requestsTo(kBindPath).size(), sent) << "one request per passing form, none otherwise";
        if (!c.sentCard.empty()) {
            EXPECT_EQ(lastSent("card"), c.sentCard);
        }
    }
}

// Every key of the request but bankIconUrl, the consent as a JSON boolean, the name and the
// branch trimmed, the identity number without its spaces, the picker's first entries taken
// with "完成" (the district shown, not sent).
TEST_F(AddBankCardTest, TheRequestCarriesWhatWasCheckedAndNothingElse) {
    auto form = openForm();
    FormInput input;
    input.name = "  陈小明 ";
    input.idNumber = " 110101 19900101 123X ";
    input.cardNumber = "6222020200112233445";
    input.branch = " 海淀支行  ";
    fill(form, input);
    EXPECT_EQ(form->txtArea()->text(), "北京市昌平区") << "city and district";
    EXPECT_EQ(form->txtBank()->text(), "示范银行");
    ASSERT_TRUE(confirm(form));
    const auto sent = requestsTo(kBindPath);
    ASSERT_EQ(sent.size(), 1u);
    const auto body = sent.front().body;
    EXPECT_EQ(body,
              R"({"name":"陈小明","card":"6222020200112233445","idNo":"11010119900101123X","bankId":"b1",)"
              R"("bankName":"示范银行","branch":"海淀支行","isAgreeProtocol":true,"provId":"110000",)"
              R"("provName":"北京市","cityId":"110100","cityName":"北京市"})");
    EXPECT_EQ(body.find("bankIconUrl"), std::string::npos);
    EXPECT_EQ(body.find("昌平区"), std::string::npos) << "the district stays on screen";
}

// The bank list names the id "id"; an entry with "bankId" gives it as well.
TEST_F(AddBankCardTest, TheBankIdComesFromIdOrFromBankId) {
    server.reply(api(kBankListPath), page({R"({"id":"b7","bankName":"甲银行"})", R"({"bankId":"b8","bankName":"乙银行"})"},
                                          false));
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        auto form = openForm();
        ASSERT_EQ(form->bankArray().size(), 2u);
        FormInput input;
        input.pickBank = false;
        fill(form, input);
        pickBank(form, row);
        ASSERT_TRUE(confirm(form));
        EXPECT_EQ(lastSent("bankId"), row == 0 ? "b7" : "b8");
        EXPECT_EQ(lastSent("bankName"), row == 0 ? "甲银行" : "乙银行");
        form.reset();
        releaseScreens();
    }
}

// The bank field: its wheel and toolbar stand at the bottom while it has the focus; "取消"
// changes nothing, "确定" takes the turned row; on an empty wheel "确定" chooses nothing; a
// refused list is said and leaves the wheel empty. Neither picker field takes typed text, and
// the card field takes digits only and no paste.
TEST_F(AddBankCardTest, ThePickersAndTheirToolbars) {
    auto form = openForm();
    EXPECT_EQ(form->bankArray().size(), 4u);
    ASSERT_TRUE(form->txtBank()->becomeFirstResponder());
    settle();
    EXPECT_TRUE(form->bankPickerView()->window()) << "the wheel shows";
    EXPECT_TRUE(form->bankToolbar()->window());
    form->bankPickerView()->moveWheel(0, 2);
    ASSERT_TRUE(tapItem(form->bankToolbar(), "取消"));
    EXPECT_FALSE(form->selectedBankModel());
    EXPECT_EQ(form->txtBank()->text(), "");
    EXPECT_FALSE(form->bankPickerView()->window()) << "editing ended";
    pickBank(form, 2);
    EXPECT_EQ(form->txtBank()->text(), "建设示范银行");
    ASSERT_TRUE(form->selectedBankModel());
    EXPECT_EQ(form->selectedBankModel()->bankId, "b3");
    qvtest::TextInputDriver::type(form->txtBank(), "x");
    EXPECT_EQ(form->txtBank()->text(), "建设示范银行") << "no typed text";
    form->view()->endEditing(true);

    // The location: turning the wheels alone changes nothing; "完成" takes what they show.
    ASSERT_TRUE(form->txtArea()->becomeFirstResponder());
    settle();
    EXPECT_TRUE(form->cityPickerView()->window());
    form->cityPickerView()->locatePicker()->moveWheel(0, 1);
    EXPECT_FALSE(form->pName());
    EXPECT_EQ(form->txtArea()->text(), "");
    ASSERT_TRUE(tapItem(form->cityToolbar(), "完成"));
    ASSERT_TRUE(form->pName());
    EXPECT_NE(*form->pName(), "北京市");
    EXPECT_FALSE(form->cityPickerView()->window());
    EXPECT_TRUE(form->txtArea()->text().starts_with(*form->cityName()));

    typeInto(form->txtCardNumber(), "62a2.2");
    EXPECT_EQ(form->txtCardNumber()->text(), "6222");
    EXPECT_FALSE(qvtest::TextInputDriver::paste(form->txtCardNumber(), "1234"));
    EXPECT_EQ(form->txtCardNumber()->text(), "6222");
    form.reset();
    releaseScreens();

    struct List {
        const char* name;
        std::string variant;
        std::vector<std::string> toasts;
    };
    for (const auto& list : std::vector<List>{{"empty", "empty", {}}, {"refused", "refused", {"银行列表获取失败"}}}) {
        SCOPED_TRACE(list.name);
        server.replyOnce(api(kBankListPath), shipped(kBankListPath, list.variant));
        auto empty = openForm();
        EXPECT_EQ(toasts(empty), list.toasts);
        EXPECT_TRUE(empty->bankArray().empty());
        EXPECT_EQ(empty->bankPickerView()->selectedRowInComponent(0), -1);
        pickBank(empty);
        EXPECT_FALSE(empty->selectedBankModel());
        EXPECT_EQ(empty->txtBank()->text(), "");
        EXPECT_FALSE(empty->bankPickerView()->window()) << "editing ended";
        EXPECT_FALSE(confirm(empty));
        EXPECT_EQ(toasts(empty).back(), "请选择银行");
        empty.reset();
        releaseScreens();
    }
}

// Refused: the form's own text, not the server's, every field kept, nothing pushed, no block.
// A transport error: its description. Bound: the window's toast, the opener's block once, the
// result screen with the flag.
TEST_F(AddBankCardTest, TheBindingsThreeEnds) {
    int runs = 0;
    auto form = openForm(true, [&runs] { ++runs; });
    fill(form, {});
    server.replyOnce(api(kBindPath), shipped(kBindPath, "refused"));
    ASSERT_TRUE(confirm(form));
    EXPECT_EQ(toasts(form), (std::vector<std::string>{"绑定失败,请重试"}));
    EXPECT_EQ(top(), form);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(form->txtName()->text(), "陈小明");
    EXPECT_EQ(form->txtCardNumber()->text(), "6222020200112233");
    EXPECT_EQ(form->txtArea()->text(), "北京市昌平区");
    EXPECT_EQ(form->txtBank()->text(), "示范银行");
    EXPECT_TRUE(form->cbkAgreement()->isOn());

    server.replyOnce(api(kBindPath), dropped());
    ASSERT_TRUE(confirm(form));
    ASSERT_EQ(toasts(form).size(), 1u);  // it took the place of the last end's toast
    EXPECT_FALSE(toasts(form).back().empty());
    EXPECT_NE(toasts(form).back(), "绑定失败,请重试");
    EXPECT_EQ(top(), form);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(form->isBinding());

    ASSERT_TRUE(confirm(form));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(windowToastTexts(), (std::vector<std::string>{"绑定成功"}));
    auto result = std::dynamic_pointer_cast<wallet::BindCardSuccessViewController>(top());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->hasSetTransPSW());
    EXPECT_EQ(requestsTo(kBindPath).size(), 3u);
}

// A second tap while the binding runs sends nothing more; a binding answered after the user
// went back from the form still reports the bound card (the window's toast, the opener's block
// once) and pushes nothing over the screen now on top.
TEST_F(AddBankCardTest, OneBindingAtATimeAndALateAnswerStillReportsTheCard) {
    int runs = 0;
    auto form = openForm(false, [&runs] { ++runs; });
    fill(form, {});
    server.replyOnce(api(kBindPath), stalled(shipped(kBindPath)));
    const auto before = server.requestCount();
    ASSERT_TRUE(qvtest::TouchDriver::tap(form->btnConfirm()));
    ASSERT_TRUE(server.waitForRequests(before + 1, kWait));
    EXPECT_EQ(waitingText(form), "加载中");
    form->confirmAddBankCard();
    runUntilIdle();
    EXPECT_EQ(requestsTo(kBindPath).size(), 1u);

    auto cardScreen = navigation()->viewControllers()[1];
    navigation()->popViewController(false);
    settle();
    form.reset();
    EXPECT_EQ(top(), cardScreen);
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(windowToastTexts(), (std::vector<std::string>{"绑定成功"}));
    EXPECT_EQ(top(), cardScreen) << "no result screen over another";
    EXPECT_EQ(stackDepth(), 2u);
}

// Neither the card number nor the identity number reaches the log in the clear.
TEST_F(AddBankCardTest, TheLogShowsNeitherTheCardNorTheIdentityNumber) {
    auto form = openForm();
    clearLog();
    FormInput input;
    input.cardNumber = "6222987654321098";
    input.idNumber = "110101199001019876";
    fill(form, input);
    ASSERT_TRUE(confirm(form));
    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("6222987654321098"), std::string::npos) << line;
        EXPECT_EQ(line.find("110101199001019876"), std::string::npos) << line;
    }
}

TEST_F(AddBankCardTest, TheFormAsSeen) {
    auto form = openForm();
    EXPECT_EQ(form->navigationItem()->title(), "我的银行卡");
    fill(form, {});
    ASSERT_TRUE(form->txtBank()->becomeFirstResponder());
    // The boxed fields' texts keep off their borders.
    for (const auto& box : {form->txtArea(), form->txtZHInfo()}) {
        EXPECT_EQ(box->textRectForBounds(box->bounds()).minX(), AddBankCardViewController::kBranchFieldTextInset)
            << box->accessibilityIdentifier();
    }
    expectSeen("wallet/add_bank_card", appWindow(),
               {.picture = "wallet_add_bank_card", .drawnIn = {form->tableView()}});
}

}  // namespace

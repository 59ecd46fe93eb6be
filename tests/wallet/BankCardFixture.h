#pragma once

// The tests of the bank card screens: the wallet home fixture (a signed-in user, the shipped
// card and trade-password replies, a recording double behind the set screen's seam) plus
// - the shipped bank list, binding and removal replies as standing replies;
// - filling the add-card form as a user does: the bank and the location through their fields'
//   pickers and toolbars, the texts typed.
//
//   class AddBankCardTest : public bankcardtest::BankCardTest {};
//   TEST_F(AddBankCardTest, ...) {
//       auto form = openForm();
//       fill(form, validEntries());
//       ...
//   }

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WalletHomeFixture.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/ToastView.h"
#include "ui/BarButtonItem.h"
#include "ui/Toolbar.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/BindCardSuccessViewController.h"
#include "wallet/MyBankCardTableViewCell.h"
#include "wallet/MyBankCardViewController.h"

namespace bankcardtest {

inline constexpr const char* kBankListPath = "/confined/bankList";
inline constexpr const char* kBindPath = "/confined/bindingBankCard";
inline constexpr const char* kRemovePath = "/confined/removeBankCard";
// The shipped card's number.
inline constexpr const char* kShippedCard = "6222020200112233445";

// What a user puts into the form; an empty bank or area is left unpicked.
struct FormInput {
    bool pickBank = true;
    std::string name = "陈小明";
    std::string idNumber = "11010119900101123X";
    std::string cardNumber = "6222020200112233";
    std::string branch = "海淀支行";
    bool pickArea = true;
    bool agree = true;
};

class BankCardTest : public wallethometest::WalletHomeTest {
protected:
    void SetUp() override {
        WalletHomeTest::SetUp();
        wallet::MyBankCardTableViewCell::ensureLayout();
        for (const char* path : {kBankListPath, kBindPath, kRemovePath}) server.reply(api(path), shipped(path));
    }

    // The form over a root screen and the card screen's stand-in, its bank list answered.
    std::shared_ptr<wallet::AddBankCardViewController> openForm(bool hasSetTransPSW = false,
                                                               std::function<void()> bound = {}) {
        show(shell::BaseViewController::make());
        push(shell::BaseViewController::make());
        const auto before = server.requestCount();
        auto form = push(wallet::AddBankCardViewController::make(hasSetTransPSW, std::move(bound)));
        EXPECT_TRUE(awaitReplies(before + 1));
        settle();
        return form;
    }

    // The toolbar item titled `title`, tapped as the user does.
    static bool tapItem(const std::shared_ptr<ui::Toolbar>& bar, const std::string& title) {
        if (!bar) return false;
        bar->layoutIfNeeded();
        for (const auto& item : bar->items()) {
            if (item->title() == title) return item->sendAction();
        }
        return false;
    }
    // The bank field's wheel on `row` (none: as it stands) and "确定".
    void pickBank(const std::shared_ptr<wallet::AddBankCardViewController>& form, int row = -1) {
        ASSERT_TRUE(form->txtBank()->becomeFirstResponder());
        if (row >= 0) form->bankPickerView()->moveWheel(0, row);
        ASSERT_TRUE(tapItem(form->bankToolbar(), "确定"));
        settle();
    }
    // The location field's picker as it stands (its first entries when never turned) and "完成".
    void pickArea(const std::shared_ptr<wallet::AddBankCardViewController>& form) {
        ASSERT_TRUE(form->txtArea()->becomeFirstResponder());
        ASSERT_TRUE(tapItem(form->cityToolbar(), "完成"));
        settle();
    }
    static void typeInto(const std::shared_ptr<widgets::QXTextField>& field, const std::string& text) {
        field->setText("");
        if (!text.empty()) {
            EXPECT_TRUE(qvtest::TextInputDriver::type(field, text)) << text;
        }
    }
    void fill(const std::shared_ptr<wallet::AddBankCardViewController>& form, const FormInput& input) {
        if (input.pickBank) pickBank(form);
        typeInto(form->txtName(), input.name);
        typeInto(form->txtNumber(), input.idNumber);
        typeInto(form->txtCardNumber(), input.cardNumber);
        typeInto(form->txtZHInfo(), input.branch);
        if (input.pickArea) pickArea(form);
        if (form->cbkAgreement()->isOn() != input.agree) qvtest::TouchDriver::tap(form->cbkAgreement());
        form->view()->endEditing(true);
        settle();
    }
    // "确认" tapped; true when a binding went out (and was answered).
    bool confirm(const std::shared_ptr<wallet::AddBankCardViewController>& form) {
        const auto before = server.requestCount();
        const auto bindings = requestsTo(kBindPath).size();
        EXPECT_TRUE(qvtest::TouchDriver::tap(form->btnConfirm()));
        // The tap's own turns may have seen the answer already.
        if (!form->isBinding() && requestsTo(kBindPath).size() == bindings) return false;
        EXPECT_TRUE(awaitReplies(before + 1));
        settle();
        return true;
    }
};

}  // namespace bankcardtest

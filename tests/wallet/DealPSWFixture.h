#pragma once

// The tests of the trade-password screens: the wallet home fixture (a signed-in user, the
// security centre's replies, doubles behind the seams it opens) plus
// - the stored record's bound phone (kPhone);
// - the shipped replies of the set / reset, the recovery and the code request as standing
//   replies (accepted; a test scripts refusals with replyOnce);
// - typing into the six boxes.
//
//   class ResetTest : public dealpswtest::DealPSWTest {};
//   TEST_F(ResetTest, ...) {
//       auto screen = openOnRoot(wallet::QVResetDealPSWViewController::make());
//       ASSERT_TRUE(typeDigits(screen->oldPSWView(), "112233"));
//       ...
//   }

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WalletHomeFixture.h"
#include "api/QVAPPSingleton.h"
#include "support/TextInputDriver.h"
#include "support/WidgetFinder.h"
#include "ui/ToastView.h"
#include "widgets/CorePasswordView.h"

namespace dealpswtest {

inline constexpr const char* kResetPath = "/confined/resetDealPsw";
inline constexpr const char* kFindPath = "/confined/findDealPsw";
inline constexpr const char* kCodePath = "/open/verifyCode";
inline constexpr const char* kPhone = "13800138000";
// The shipped recovery accepts this code.
inline constexpr const char* kCode = "1234";

class DealPSWTest : public wallethometest::WalletHomeTest {
protected:
    void SetUp() override {
        WalletHomeTest::SetUp();
        setStoredPhone(kPhone);
        for (const char* path : {kResetPath, kFindPath, kCodePath}) server.reply(api(path), shipped(path));
    }

    // The stored user record's phone (none: the record has none).
    static void setStoredPhone(const std::optional<std::string>& phone) {
        auto& session = shell::QVAPPSingleton::instance();
        auto record = session.currentLoginUserInfo().value_or(shell::UserInfo{});
        record.phone = phone;
        session.setCurrentLoginUserInfo(record);
    }

    // Digits typed into the boxes (through their input field, as the keyboard does).
    static bool typeDigits(const std::shared_ptr<widgets::CorePasswordView>& boxes, const std::string& digits) {
        return boxes && qvtest::TextInputDriver::type(boxes->tf(), digits);
    }
};

}  // namespace dealpswtest

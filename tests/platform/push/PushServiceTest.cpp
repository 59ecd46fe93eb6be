/*
 * Exercises PushService, which normalises device tokens to lowercase hex, holds the bound account,
 * and runs a reregistration handler on a later main-loop turn. Calls (name plus argument) and
 * received payloads are kept only while recording is on. The fixture derives from MainLoopTest so
 * runUntilIdle can drain posted work, and it turns recording on for service_.
 * PushService::shared() is a process-wide instance that resetShared starts over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/Json.h"
#include "push/PushService.h"
#include "support/MainLoopFixture.h"

namespace {

using push::PushService;

class PushServiceTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Recording is off by default, as the first test shows, so every test reading
        // service_.calls() depends on this.
        service_.setRecording(true);
    }

    PushService service_;
};

TEST_F(PushServiceTest, NothingIsKeptUnlessRecordingIsOn) {
    // A running app hands over every payload it receives: none of it may pile up in memory.
    PushService quiet;
    EXPECT_FALSE(quiet.isRecording());
    const foundation::Json payload = {{"pType", "1"}, {"aps", {{"alert", "hi"}}}};
    // The same four calls run in each phase, so the phases compare like for like.
    auto use = [&] {
        quiet.start(1, "K");
        quiet.registerDevice(std::string("0a0b"));
        quiet.setAccount("7");
        quiet.handleReceiveNotification(foundation::JsonValue(payload));
    };
    use();
    EXPECT_TRUE(quiet.calls().empty());
    EXPECT_TRUE(quiet.receivedPayloads().empty());
    EXPECT_EQ(quiet.account(), "7") << "the service itself works the same";
    EXPECT_EQ(quiet.deviceToken(), "0a0b");

    quiet.setRecording(true);
    use();
    EXPECT_EQ(quiet.callNames(), (std::vector<std::string>{"start", "registerDevice", "setAccount",
                                                           "handleReceiveNotification"}));
    EXPECT_EQ(quiet.receivedPayloads().size(), 1u);
    quiet.setRecording(false);
    use();
    // Turning recording off again keeps the four calls already logged and adds nothing.
    EXPECT_EQ(quiet.calls().size(), 4u);
    EXPECT_EQ(quiet.receivedPayloads().size(), 1u);

    // A freshly reset shared instance records. It is reset once more after the check so the
    // touched instance is not carried on.
    PushService::resetShared();
    EXPECT_TRUE(PushService::shared().isRecording()) << "the test start-over records";
    PushService::resetShared();
}

TEST_F(PushServiceTest, TokenBytesAndTextsNormaliseToLowercaseHexOrAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    std::string repeatedAb;
    for (int i = 0; i < 32; ++i) repeatedAb += "ab";
    // Each byte becomes two lowercase hex digits, leading zeros included: 0x0a gives "0a". The 32
    // bytes of 0xab give "ab" 32 times, 64 characters in all, and no bytes give "".
    const std::vector<Case> byteCases = {
        {"leading zero nibbles kept", {0x00, 0x0a, 0xff, 0x10}, "000aff10"},
        {"32-byte token", std::vector<std::uint8_t>(32, 0xab), repeatedAb},
        {"no bytes", {}, ""},
    };
    for (const auto& c : byteCases) {
        PushService s;
        EXPECT_EQ(s.registerDevice(c.bytes), c.expected) << c.what;
    }

    struct TextCase {
        const char* text;
        std::string expected;  // "" = refused
    };
    // Text is reduced by dropping angle brackets and spaces and lowering case: "<0A1B 2C3D>"
    // becomes "0a1b2c3d". Odd length, non-hex digits, control characters, or nothing left after
    // stripping are refused. A refused text returns "" and leaves deviceToken unset.
    const std::vector<TextCase> textCases = {
        {"000aff10", "000aff10"},
        {"<0A1B 2C3D>", "0a1b2c3d"},
        {"0a1", ""},        // odd length
        {"0a1g", ""},       // not hexadecimal
        {"0a1b\n2c3d", ""}, // a control character is not a separator
        {"", ""},
        {"<>", ""},
    };
    for (const auto& c : textCases) {
        PushService s;
        EXPECT_EQ(s.registerDevice(std::string(c.text)), c.expected) << c.text;
        if (c.expected.empty()) {
            EXPECT_FALSE(s.deviceToken().has_value()) << c.text;
        } else {
            EXPECT_EQ(s.deviceToken(), c.expected) << c.text;
        }
    }
}

TEST_F(PushServiceTest, ARefusedTokenKeepsTheRegisteredOne) {
    EXPECT_EQ(service_.registerDevice(std::vector<std::uint8_t>{0x12, 0x34}), "1234");
    // A refused text returns "" and leaves the earlier token in place.
    EXPECT_EQ(service_.registerDevice(std::string("zz")), "");
    EXPECT_EQ(service_.deviceToken(), "1234");
    // What the byte form returned is accepted back as text (the room entry re-registers it).
    EXPECT_EQ(service_.registerDevice(*service_.deviceToken()), "1234");
}

TEST_F(PushServiceTest, ReregistrationRunsOnALaterTurnOnlyWhenStartedWithAHandler) {
    int calls = 0;
    service_.setReregisterHandler([&] { ++calls; });
    runUntilIdle();
    // Setting a handler before start posts nothing.
    EXPECT_EQ(calls, 0) << "not started";

    // 2200000000 is above the signed 32-bit maximum, and the call log later shows it in full as
    // "2200000000".
    service_.start(2200000000u, "KEY");
    EXPECT_EQ(calls, 0) << "never inside the call";
    runUntilIdle();
    EXPECT_EQ(calls, 1);
    runUntilIdle();
    // A later turn does not repeat the call: each request posts exactly one run.
    EXPECT_EQ(calls, 1) << "one request, one call";

    service_.requestReregistration();
    runUntilIdle();
    EXPECT_EQ(calls, 2);
}

TEST_F(PushServiceTest, AReplacedHandlerOrAGoneServiceDropsThePendingRequest) {
    std::vector<std::string> ran;
    service_.start(1, "K");
    service_.setReregisterHandler([&] { ran.push_back("old"); });
    service_.setReregisterHandler([&] { ran.push_back("new"); });
    runUntilIdle();
    // Replacing the handler before the turn runs only the newest one, and only once.
    EXPECT_EQ(ran, std::vector<std::string>{"new"});

    ran.clear();
    {
        auto temporary = std::make_unique<PushService>();
        temporary->start(1, "K");
        temporary->setReregisterHandler([&] { ran.push_back("gone"); });
    }
    PushService::shared().start(1, "K");
    PushService::shared().setReregisterHandler([&] { ran.push_back("reset"); });
    PushService::resetShared();
    runUntilIdle();
    // A pending run is dropped both when its service is destroyed and when the shared instance is
    // reset.
    EXPECT_TRUE(ran.empty());
}

TEST_F(PushServiceTest, AccountBindingAndUnbinding) {
    EXPECT_FALSE(service_.account().has_value());
    service_.setAccount("42");
    EXPECT_EQ(service_.account(), "42");
    service_.setAccount("43");
    EXPECT_EQ(service_.account(), "43");
    service_.setAccount("");
    EXPECT_FALSE(service_.account().has_value()) << "an empty id unbinds";
    service_.setAccount("44");
    service_.delAccount();
    EXPECT_FALSE(service_.account().has_value());
    service_.delAccount();
    EXPECT_FALSE(service_.account().has_value());

    // setAccount("") is logged as delAccount with the account it removed ("43"). A delAccount with
    // nothing bound logs an empty argument.
    const std::vector<PushService::Call> expected = {
        {"setAccount", "42"}, {"setAccount", "43"}, {"delAccount", "43"},
        {"setAccount", "44"}, {"delAccount", "44"}, {"delAccount", ""},
    };
    EXPECT_EQ(service_.calls(), expected);
}

TEST_F(PushServiceTest, RecordsCallsInOrderWithoutTheAccessKey) {
    service_.start(2200000000u, "SECRETKEY123");
    service_.setReregisterHandler([] {});
    service_.registerDevice(std::vector<std::uint8_t>{0xde, 0xad});
    service_.setAccount("7");
    foundation::Json payload = {{"pType", "1"}, {"aps", {{"alert", "hi"}}}};
    service_.handleReceiveNotification(foundation::JsonValue(payload));

    EXPECT_EQ(service_.callNames(),
              (std::vector<std::string>{"start", "setReregisterHandler", "registerDevice",
                                        "setAccount", "handleReceiveNotification"}));
    for (const auto& c : service_.calls()) {
        // start logs only the app id in decimal. The access key appears in no argument, and only
        // hasAccessKey reveals that one was given.
        EXPECT_EQ(c.argument.find("SECRETKEY123"), std::string::npos) << c.name;
    }
    EXPECT_EQ(service_.calls().front().argument, "2200000000");
    EXPECT_TRUE(service_.hasAccessKey());
    ASSERT_EQ(service_.receivedPayloads().size(), 1u);
    EXPECT_EQ(service_.receivedPayloads()[0].json(), payload);

    service_.clearCalls();
    EXPECT_TRUE(service_.calls().empty());
}

}  // namespace

/*
 * Checks that Device::versionNumber reads the leading decimal number of a version text.
 * Device::systemVersion follows the "device.systemVersion" setting and returns to 9.0 when the key
 * is unset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Device.h"
#include "foundation/Settings.h"

using foundation::Device;
using foundation::Settings;

TEST(DeviceTest, VersionTextsReadAsTheirLeadingNumber) {
    struct Case {
        const char* text;
        double number;
    };
    // Only one dot is kept, and leading space and a sign are accepted. Reading stops at the first
    // character that cannot extend the number, and text with no digits gives 0.
    const std::vector<Case> cases = {
        {"9.0", 9.0},
        {"8.1.2", 8.1},
        {"10", 10},
        {" 7.1", 7.1},
        {"7.", 7},
        {".5", 0.5},
        {"6beta", 6},
        {"", 0},
        {"beta", 0},
        {".", 0},
        {"-1", -1},
        {"+8", 8},
        {"11.4 (build 15F79)", 11.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Device::versionNumber(c.text), c.number);
    }
}

TEST(DeviceTest, TheSystemVersionComesFromTheSettings) {
    auto& settings = Settings::shared();
    EXPECT_DOUBLE_EQ(Device::systemVersion(), 9.0) << "the compiled default";
    settings.set("device.systemVersion", "7.1.2");
    EXPECT_DOUBLE_EQ(Device::systemVersion(), 7.1);
    settings.unset("device.systemVersion");
    EXPECT_DOUBLE_EQ(Device::systemVersion(), 9.0);
}

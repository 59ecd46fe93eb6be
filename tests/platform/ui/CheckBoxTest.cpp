/*
 * Checks a check box driven both by taps and by code. A tap flips its state with animation and
 * sends ValueChanged carrying the new value. A setOn call from code changes the state without
 * reporting. A disabled box ignores taps.
 */
#include <gtest/gtest.h>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/CheckBox.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {
class CheckBoxTest : public UiTest {};
}  // namespace

TEST_F(CheckBoxTest, ATapTogglesAndReportsWhileCodeChangesReportNothing) {
    const Color theme = Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0);
    auto box = CheckBox::make({{15, 20}, {15, 15}});
    box->setTintColor(theme);
    box->setOnTintColor(theme);
    box->setOnCheckColor(theme);
    // The box is turned on before its target is added, so it starts from on.
    box->setOn(true);
    window()->addSubview(box);
    std::vector<bool> seen;
    // Each report records isOn() at the moment it is sent.
    box->addTarget([&](Control& c) { seen.push_back(static_cast<CheckBox&>(c).isOn()); }, ControlEvent::ValueChanged);

    EXPECT_TRUE(box->isOn());
    EXPECT_EQ(box->onTintColor(), theme);
    EXPECT_EQ(box->onCheckColor(), theme);
    EXPECT_TRUE(TouchDriver::tap(*box));
    EXPECT_FALSE(box->isOn());
    EXPECT_TRUE(box->lastChangeAnimated());
    EXPECT_TRUE(TouchDriver::tap(*box));
    // Two taps starting from on give off, then on.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    // The box is on after the second tap, so this change to off from code must leave seen at two
    // entries.
    box->setOn(false);
    EXPECT_FALSE(box->isOn());
    EXPECT_EQ(seen.size(), 2u);

    box->setEnabled(false);
    // The tap's return value is not checked; only the unchanged state matters here.
    TouchDriver::tap(*box);
    EXPECT_FALSE(box->isOn());
}

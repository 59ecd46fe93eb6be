#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/DatePicker.h"

using namespace ui;

namespace {

class DatePickerTest : public UiTest {};

TEST_F(DatePickerTest, TheDateStaysWithinTheBoundsAndOnlyTheWheelsReport) {
    auto picker = DatePicker::make({{0, 0}, {320, 216}});
    window()->addSubview(picker);
    int changes = 0;
    picker->addTarget([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    picker->setDatePickerMode(DatePicker::Mode::Date);
    EXPECT_EQ(picker->datePickerMode(), DatePicker::Mode::Date);

    const double today = 1'700'000'000;
    picker->setDate(today + 86'400, true);
    EXPECT_TRUE(picker->lastChangeAnimated());
    picker->setMaximumDate(today);
    EXPECT_EQ(picker->date(), today) << "a new maximum pulls the date back";
    picker->setDate(today + 1);
    EXPECT_EQ(picker->date(), today);
    EXPECT_EQ(changes, 0);

    picker->spinToDate(today - 86'400);
    EXPECT_EQ(picker->date(), today - 86'400);
    picker->spinToDate(today + 5);
    EXPECT_EQ(picker->date(), today);
    EXPECT_EQ(changes, 2);

    picker->setMinimumDate(today + 10);  // above the maximum: the minimum wins
    EXPECT_EQ(picker->date(), today + 10);
    picker->setMinimumDate(std::nullopt);
    picker->setMaximumDate(std::nullopt);
    picker->setDate(0);
    EXPECT_EQ(picker->date(), 0);
}

}  // namespace

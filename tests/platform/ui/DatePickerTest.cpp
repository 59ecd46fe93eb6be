/*
 * Checks the date picker's value rules and its drawing in date mode. Dates set from code are
 * clamped to the minimum and maximum and report nothing. spinToDate also clamps but reports
 * ValueChanged, so it plays the part of a user turning the wheels. Drawing goes into a
 * RecordingContext, and each text operation is read back together with its fill colour.
 */
#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "foundation/Calendar.h"
#include "ui/DatePicker.h"
#include "ui/RecordingContext.h"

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

    // A fixed instant in seconds; 86'400 is one day.
    const double today = 1'700'000'000;
    picker->setDate(today + 86'400, true);
    EXPECT_TRUE(picker->lastChangeAnimated());
    picker->setMaximumDate(today);
    EXPECT_EQ(picker->date(), today) << "a new maximum pulls the date back";
    picker->setDate(today + 1);
    // A date set past the maximum is clamped again.
    EXPECT_EQ(picker->date(), today);
    EXPECT_EQ(changes, 0);

    // Within the bounds, and reported.
    picker->spinToDate(today - 86'400);
    EXPECT_EQ(picker->date(), today - 86'400);
    picker->spinToDate(today + 5);
    // Past the maximum, so the date is clamped but still reported, and changes counts both spins.
    EXPECT_EQ(picker->date(), today);
    EXPECT_EQ(changes, 2);

    picker->setMinimumDate(today + 10);  // above the maximum: the minimum wins
    EXPECT_EQ(picker->date(), today + 10);
    picker->setMinimumDate(std::nullopt);
    picker->setMaximumDate(std::nullopt);
    picker->setDate(0);
    // With both bounds cleared any date stands, zero included.
    EXPECT_EQ(picker->date(), 0);
}

TEST_F(DatePickerTest, InDateModeTheWheelsShowTheDateBetweenItsNeighbours) {
    auto picker = DatePicker::make({{0, 0}, {300, 200}});
    // 31 December: the day wheel turns round to 1 and 2, the month wheel to 1 and 2 after 12.
    picker->setDate(foundation::Calendar().date(1995, 12, 31));
    // Draws into a recording context that is current only for this call. It keeps each text along
    // with whether it was filled black, which marks the chosen row.
    const auto texts = [&picker] {
        RecordingContext cx;
        GraphicsContext::push(&cx);
        picker->drawRect(picker->bounds());
        GraphicsContext::pop();
        std::vector<std::pair<std::string, bool>> out;  // text, drawn in black
        for (const auto& op : cx.operations()) {
            if (op.kind == RecordingContext::Operation::Kind::Text) {
                out.emplace_back(op.text, op.state.fillColor == Color::black());
            }
        }
        return out;
    };
    EXPECT_TRUE(texts().empty()) << "other modes draw nothing";

    picker->setDatePickerMode(DatePicker::Mode::Date);
    const auto drawn = texts();
    // Three wheels of five rows each: two before the date, the date itself, and two after.
    ASSERT_EQ(drawn.size(), 15u);
    std::vector<std::string> chosen;
    for (const auto& [text, black] : drawn) {
        if (black) chosen.push_back(text);
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"1995年", "12月", "31日"}));
    const std::vector<std::pair<std::string, bool>> lastRow = {{"1997年", false}, {"2月", false}, {"2日", false}};
    // The last three texts are the bottom row of each wheel, two steps past the chosen year, month
    // and day.
    const std::vector<std::pair<std::string, bool>> drawnLast(drawn.end() - 3, drawn.end());
    EXPECT_EQ(drawnLast, lastRow);
}

}  // namespace

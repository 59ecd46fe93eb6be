#include "ui/DatePicker.h"

#include <algorithm>
#include <string>

namespace ui {

DatePicker::DatePicker(const Rect& frame) : Control(frame) {}

double DatePicker::clamped(double date) const {
    if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
    // A minimum above the maximum wins, so the date is never below it.
    if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
    return date;
}

void DatePicker::setDate(double date, bool animated) {
    date_ = clamped(date);
    lastAnimated_ = animated;
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<double> d) {
    minimumDate_ = d;
    date_ = clamped(date_);
}

void DatePicker::setMaximumDate(std::optional<double> d) {
    maximumDate_ = d;
    date_ = clamped(date_);
}

void DatePicker::spinToDate(double date) {
    date_ = clamped(date);
    setNeedsDisplay();
    auto keep = sharedSelf<DatePicker>();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void DatePicker::appendDebugProperties(DebugProperties& out) const {
    Control::appendDebugProperties(out);
    out.emplace_back("date", std::to_string(static_cast<long long>(date_)));
}

}  // namespace ui

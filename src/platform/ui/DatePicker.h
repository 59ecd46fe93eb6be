#pragma once

#include <memory>
#include <optional>

#include "ui/Control.h"

namespace ui {

// Wheels for a date and/or a time. Dates are seconds since the Unix epoch
// (as everywhere in foundation); the picker starts at 0 until a date is set.
//
// The date always lies within [minimumDate, maximumDate]: setting a date or a
// bound clamps it. setDate in code sends nothing; a wheel the user moved
// (spinToDate) clamps the same way and then sends ValueChanged.
//
// In date mode it draws its three wheels at rest on the date (in the default
// time zone): year, month and day side by side, the date's own row in black
// between two lines across the middle and two rows of neighbours above and
// below in grey ("1995年" "6月" "18日"). The other modes draw nothing.
class DatePicker : public Control {
    QV_VIEW_CLASS(DatePicker, Control)
public:
    enum class Mode { Time, Date, DateAndTime, CountDownTimer };

    static std::shared_ptr<DatePicker> make(const Rect& frame = {}) {
        return foundation::Object::create<DatePicker>(frame);
    }
    explicit DatePicker(const Rect& frame = {});

    Mode datePickerMode() const { return mode_; }
    void setDatePickerMode(Mode m) { mode_ = m; setNeedsDisplay(); }

    double date() const { return date_; }
    void setDate(double date, bool animated = false);
    bool lastChangeAnimated() const { return lastAnimated_; }

    std::optional<double> minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<double> d);
    std::optional<double> maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<double> d);

    // What the user's wheels do once they settle on `date`.
    void spinToDate(double date);

    // The wheels' rows, the middle one the date's.
    static constexpr double kRowHeight = 36;
    static constexpr int kNeighbourRows = 2;

    void drawRect(const Rect& rect) override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    double clamped(double date) const;

    Mode mode_ = Mode::DateAndTime;
    double date_ = 0;
    std::optional<double> minimumDate_;
    std::optional<double> maximumDate_;
    bool lastAnimated_ = false;
};

}  // namespace ui

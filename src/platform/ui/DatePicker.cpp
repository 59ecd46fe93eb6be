/*
 * Keeps a date in seconds clamped to optional bounds. In date mode it draws year, month and day
 * columns of five rows centred on that date. Setters called from code clamp without sending
 * anything; spinToDate clamps and then sends ValueChanged through the Control registrations.
 */
#include "ui/DatePicker.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/Calendar.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/PickerView.h"
#include "ui/TextMeasurer.h"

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
    // A new bound reclamps the current date at once; for example, a minimum above the date raises
    // the date to that minimum.
    date_ = clamped(date_);
}

void DatePicker::setMaximumDate(std::optional<double> d) {
    maximumDate_ = d;
    date_ = clamped(date_);
}

void DatePicker::spinToDate(double date) {
    date_ = clamped(date);
    setNeedsDisplay();
    // Kept alive across the send, because an action may release the picker.
    auto keep = sharedSelf<DatePicker>();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void DatePicker::drawRect(const Rect&) {
    auto* cx = GraphicsContext::current();
    const Rect b = bounds();
    // When the picker is narrower than three points or shorter than one row, nothing is drawn.
    if (!cx || mode_ != Mode::Date || b.width() < 3 || b.height() < kRowHeight) return;
    const foundation::DateComponents date = foundation::Calendar().components(date_);
    const Font chosen = Font::systemFont(20);
    const Font neighbour = Font::systemFont(16);
    const double middle = b.midY();
    const double column = b.width() / 3;

    cx->saveState();
    PickerView::drawSelectionLines(*cx, b, kRowHeight);
    cx->clipToRect(b);
    const int daysInMonth = foundation::Calendar::daysInMonth(date.year, date.month);
    // Month and day wheels turn round; the year wheel runs on.
    const auto wrap = [](int value, int count) { return ((value - 1) % count + count) % count + 1; };
    for (int offset = -kNeighbourRows; offset <= kNeighbourRows; ++offset) {
        const std::array<std::string, 3> texts = {
            std::to_string(date.year + offset) + "年",
            std::to_string(wrap(date.month + offset, 12)) + "月",
            std::to_string(wrap(date.day + offset, daysInMonth)) + "日",
        };
        const Font& font = offset == 0 ? chosen : neighbour;
        cx->setFillColor(offset == 0 ? Color::black() : Color::white(0.65));
        // Rows sit one row height apart, at offsets −2 to +2 around the middle.
        const double rowMiddle = middle + offset * kRowHeight;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const double width = TextMeasurer::width(texts[i], font);
            // Each text is centred in its own third of the width.
            const double x = b.minX() + column * static_cast<double>(i) + (column - width) / 2;
            cx->drawText(texts[i], {x, rowMiddle - font.lineHeight() / 2}, font);
        }
    }
    cx->restoreState();
}

void DatePicker::appendDebugProperties(DebugProperties& out) const {
    Control::appendDebugProperties(out);
    out.emplace_back("date", std::to_string(static_cast<long long>(date_)));
}

}  // namespace ui

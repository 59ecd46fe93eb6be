/*
 * Keeps the chat rows, their message dates and a date-ordered index of row ordinals in step.
 * rebuild fills all of these from a history. append, appendSent and prepend each add rows and
 * report them in a Change. append and prepend first call refreshTimes, which re-renders only the
 * time texts that can differ since refreshedAt_. Then restyleAfter fixes whether each affected row
 * shows its time. The provisional_ list carries sent rows until the next refresh retimes them from
 * their message dates.
 */
#include "profile/ChatRows.h"

#include <algorithm>
#include <utility>

#include "foundation/Calendar.h"
#include "foundation/TimeZone.h"
#include "im/ImTypes.h"
#include "im/Message.h"
#include "im/TextElem.h"
#include "shell/DateExtensions.h"

namespace profile {

namespace {

// One day in the same units as the message dates.
constexpr double kDay = 86400;
// A date less than this far back reads as its weekday, one further back as its date.
constexpr double kWeek = 7 * kDay;
// Slack around the limits, so that rounding of the dates never leaves a row out.
constexpr double kSlack = 1;

std::string timeText(double date) { return shell::DateExtensions::shortTimeTextOfDate(date); }

// No default zone gives an empty name, so gaining or losing a zone counts as a zone change.
std::string currentZone() {
    const auto zone = foundation::TimeZone::defaultZone();
    return zone ? zone->name() : std::string();
}

// Sorts the row numbers and removes duplicates, so each row is handled once and binary_search can
// be used on the result.
void sortUnique(std::vector<long>& rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

}  // namespace

ChatRows::ChatRows(std::string avatar, double width) : avatar_(std::move(avatar)), width_(width) {}

const im::TextElem* ChatRows::textOf(const im::Message& message) {
    const auto first = message.getElem(0);
    // The type check comes first, which is what makes the static_cast below valid.
    if (!first || first->type() != im::ElemType::Text) return nullptr;
    return static_cast<const im::TextElem*>(first.get());
}

std::optional<FriendMessageFrameModel> ChatRows::makeRow(const im::Message& message, const std::string& time,
                                                         const std::string& me,
                                                         const FriendMessageFrameModel* above) const {
    const im::TextElem* text = textOf(message);
    if (!text) return std::nullopt;
    FriendMessageModel model;
    model.text = text->text();
    model.time = time;
    model.avatar = avatar_;
    // An empty `me` makes every message a peer's.
    model.type = !me.empty() && message.sender() == me ? FriendMessageModel::kOwn : FriendMessageModel::kPeer;
    // The time shows only where it differs from the row above.
    model.hiddenTime = above && above->message().time == time;
    FriendMessageFrameModel row;
    row.setMessage(model, width_, FriendMessageFrameModel::measureText(model.text));
    return row;
}

void ChatRows::rebuild(const std::deque<std::shared_ptr<im::Message>>& history, const std::string& me) {
    // Every index is cleared together, and ordinals restart at 0. The refresh moment and zone are
    // recorded at the end, so the next refreshTimes compares against this build.
    rows_.clear();
    dates_.clear();
    byDate_.clear();
    provisional_.clear();
    firstOrdinal_ = 0;
    for (const auto& message : history) {
        if (!message) continue;
        const double date = message->timestamp();
        // The row above is the last kept row; a skipped message is never compared against.
        auto row = makeRow(*message, timeText(date), me, rows_.empty() ? nullptr : &rows_.back());
        if (!row) continue;
        byDate_.emplace(date, firstOrdinal_ + static_cast<long>(rows_.size()));
        rows_.push_back(std::move(*row));
        dates_.push_back(date);
    }
    refreshedAt_ = shell::DateExtensions::now();
    zone_ = currentZone();
}

ChatRows::Change ChatRows::refreshTimes() {
    Change change;
    const double now = shell::DateExtensions::now();
    const std::string zone = currentZone();
    // Sent rows are always retimed on this refresh and then leave the provisional list.
    std::vector<long> ordinals = std::exchange(provisional_, {});
    // With no rows, or with the same moment and zone, only the provisional rows are retimed.
    if (!rows_.empty() && (now != refreshedAt_ || zone != zone_)) {
        const foundation::Calendar calendar;
        if (zone != zone_ || now < refreshedAt_ || calendar.year(now) != calendar.year(refreshedAt_)) {
            // Rare: every row may read differently.
            for (const auto& entry : byDate_) ordinals.push_back(entry.second);
        } else {
            // Weekday -> date for the rows that have become a week old since.
            const double upTo = now - kWeek + kSlack;
            // Rows dated in (refreshedAt_ - week - 1, now - week + 1]. For example, refreshedAt_
            // 1000000 and now 1000100 select dates in (395199, 395301].
            for (auto it = byDate_.upper_bound(refreshedAt_ - kWeek - kSlack); it != byDate_.end() && it->first <= upTo;
                 ++it) {
                ordinals.push_back(it->second);
            }
            // A new day: today, yesterday and later dates of the last refresh read differently.
            if (!calendar.isSameDay(now, refreshedAt_)) {
                // Every row from the start of the day two days before the last refresh's day
                // onward, to the newest.
                for (auto it = byDate_.lower_bound(calendar.startOfDay(refreshedAt_) - 2 * kDay); it != byDate_.end();
                     ++it) {
                    ordinals.push_back(it->second);
                }
            }
        }
    }
    // The moment and zone are recorded even when nothing was retimed, so the next refresh measures
    // from now.
    refreshedAt_ = now;
    zone_ = zone;
    sortUnique(ordinals);
    std::vector<long> retimed;
    for (const long ordinal : ordinals) {
        // Ordinals become row numbers by subtracting firstOrdinal_. One that falls outside the
        // rows is skipped by the bounds check.
        const auto row = static_cast<std::size_t>(ordinal - firstOrdinal_);
        if (row >= rows_.size()) continue;
        if (retime(row, timeText(dates_[row]))) retimed.push_back(static_cast<long>(row));
    }
    // retimed is already sorted because ordinals were sorted and row = ordinal - firstOrdinal_
    // keeps their order.
    restyleAfter(retimed, change.reloaded);
    return change;
}

bool ChatRows::retime(std::size_t row, const std::string& time) {
    FriendMessageFrameModel& frame = rows_[row];
    if (frame.message().time == time) return false;
    FriendMessageModel model = frame.message();
    model.time = time;
    frame.setMessage(model, width_, frame.textSize());
    return true;
}

bool ChatRows::restyle(std::size_t row) {
    FriendMessageFrameModel& frame = rows_[row];
    // The first row always shows its time. Every other row hides its time when the row above has
    // the same text.
    const bool hidden = row > 0 && rows_[row - 1].message().time == frame.message().time;
    if (frame.message().hiddenTime == hidden) return false;
    FriendMessageModel model = frame.message();
    model.hiddenTime = hidden;
    frame.setMessage(model, width_, frame.textSize());
    return true;
}

void ChatRows::restyleAfter(const std::vector<long>& retimed, std::vector<long>& reloaded) {
    std::vector<long> rows;
    for (const long row : retimed) {
        rows.push_back(row);
        // A retimed row can change whether the row below shows its time, but not the row above, so
        // only the next row is checked.
        if (static_cast<std::size_t>(row) + 1 < rows_.size()) rows.push_back(row + 1);
    }
    sortUnique(rows);
    for (const long row : rows) {
        const bool restyled = restyle(static_cast<std::size_t>(row));
        // Retimed rows are reloaded even if their visibility did not change, because their text
        // did.
        if (restyled || std::binary_search(retimed.begin(), retimed.end(), row)) reloaded.push_back(row);
    }
}

bool ChatRows::append(const im::Message& message, const std::string& me, Change& change) {
    // The refresh runs first, so the new row is compared against an up-to-date row above. It also
    // replaces whatever the caller's change held.
    change = refreshTimes();
    const double date = message.timestamp();
    auto row = makeRow(message, timeText(date), me, rows_.empty() ? nullptr : &rows_.back());
    if (!row) return false;
    // The new row's ordinal is firstOrdinal_ plus its position. With firstOrdinal_ -3 and 5 rows,
    // it gets ordinal 2 and row number 5.
    const auto ordinal = firstOrdinal_ + static_cast<long>(rows_.size());
    byDate_.emplace(date, ordinal);
    rows_.push_back(std::move(*row));
    dates_.push_back(date);
    change.inserted.push_back(static_cast<long>(rows_.size()) - 1);
    return true;
}

bool ChatRows::appendSent(const im::Message& message, double sentAt, const std::string& me, Change& change) {
    // No refresh here, and the caller's change is added to rather than replaced.
    auto row = makeRow(message, timeText(sentAt), me, rows_.empty() ? nullptr : &rows_.back());
    if (!row) return false;
    // The index keeps the message's own date, and the next refresh retimes the row from it.
    const double date = message.timestamp();
    const auto ordinal = firstOrdinal_ + static_cast<long>(rows_.size());
    byDate_.emplace(date, ordinal);
    provisional_.push_back(ordinal);
    rows_.push_back(std::move(*row));
    dates_.push_back(date);
    change.inserted.push_back(static_cast<long>(rows_.size()) - 1);
    return true;
}

long ChatRows::prepend(const std::vector<std::shared_ptr<im::Message>>& older, const std::string& me,
                       Change& change) {
    // Any rows the refresh reloaded are shifted below by the number of rows added in front.
    change = refreshTimes();
    std::vector<FriendMessageFrameModel> made;
    std::vector<double> dates;
    for (const auto& message : older) {
        if (!message) continue;
        const double date = message->timestamp();
        // Each new row is compared only with the new rows above it, so the oldest one always shows
        // its time.
        auto row = makeRow(*message, timeText(date), me, made.empty() ? nullptr : &made.back());
        if (!row) continue;
        made.push_back(std::move(*row));
        dates.push_back(date);
    }
    const auto added = static_cast<long>(made.size());
    if (added == 0) return 0;
    // Example: firstOrdinal_ 0 with three rows added becomes -3. The new rows get ordinals -3, -2
    // and -1, and the old first row keeps ordinal 0 while becoming row 3.
    firstOrdinal_ -= added;
    for (long i = 0; i < added; ++i) byDate_.emplace(dates[static_cast<std::size_t>(i)], firstOrdinal_ + i);
    rows_.insert(rows_.begin(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    dates_.insert(dates_.begin(), dates.begin(), dates.end());
    for (long& row : change.reloaded) row += added;
    for (long i = 0; i < added; ++i) change.inserted.push_back(i);
    // The row that was first shows its time only where it differs from the new row above.
    if (static_cast<std::size_t>(added) < rows_.size() && restyle(static_cast<std::size_t>(added))) {
        change.reloaded.push_back(added);
        sortUnique(change.reloaded);
    }
    return added;
}

}  // namespace profile

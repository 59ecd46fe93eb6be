#pragma once

// ChatRows: the rows of the private chat, one FriendMessageFrameModel per message whose first
// element is a text, in the history's order, kept up to date one message or one page at a
// time instead of being built again from the whole history.
//
// A row's time is the short time text of its message's date (shell::DateExtensions), and it
// shows only where it differs from the row above (always on the first row). That text depends
// on the moment it is read, so at every update refreshTimes brings the rows to what they read
// now, touching only the rows whose text can have changed since the last refresh:
//   - the same day: rows crossing the week limit (weekday -> date);
//   - another day: those, and every row from the day before the last refresh's day on
//     (today -> "昨天" -> weekday, and later dates);
//   - another year, another time zone, or a clock set back: every row.
// A row made for a sent message carries the send's moment until the next refresh, which gives
// it its message's own date.
//
// rebuild() makes every row again from a history: what the incremental updates must always
// equal (after a refresh at the same moment).
//
// Main thread only.

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/FriendMessageFrameModel.h"

namespace im {
class Message;
class TextElem;
}  // namespace im

namespace profile {

class ChatRows {
public:
    // What an update did to the rows, as row numbers after it: rows added, and rows already
    // there whose look changed (their time text or whether it shows).
    struct Change {
        std::vector<long> inserted;
        std::vector<long> reloaded;
    };

    // `avatar`: the peer's avatar address; `width`: the screen's.
    ChatRows(std::string avatar, double width);

    // The message's first element when it is a text: only such messages get a row.
    static const im::TextElem* textOf(const im::Message& message);

    const std::deque<FriendMessageFrameModel>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

    // "Now" is the main run loop's wall clock, as for the time texts. `me` is the signed-in
    // user's IM identifier: the sender of own messages.

    // Every row again from the history (oldest first), with the times of now.
    void rebuild(const std::deque<std::shared_ptr<im::Message>>& history, const std::string& me);
    // The rows' times as they read now.
    Change refreshTimes();
    // The times brought up to date, then a row below the others for the message when it has
    // one (false when not).
    bool append(const im::Message& message, const std::string& me, Change& change);
    // A row below the others for a message just sent, its time the text of `sentAt` until the
    // next refresh; the other rows are left as they are.
    bool appendSent(const im::Message& message, double sentAt, const std::string& me, Change& change);
    // The times brought up to date, then rows in front of the others for older messages (oldest
    // first). Returns the rows added.
    long prepend(const std::vector<std::shared_ptr<im::Message>>& older, const std::string& me, Change& change);

private:
    // The row of a message with a text, its time line hidden when `above` shows the same time.
    std::optional<FriendMessageFrameModel> makeRow(const im::Message& message, const std::string& time,
                                                   const std::string& me,
                                                   const FriendMessageFrameModel* above) const;
    // Sets the row's time text; true when it changed.
    bool retime(std::size_t row, const std::string& time);
    // Whether the row's time shows follows the row above; true when that changed.
    bool restyle(std::size_t row);
    // After the rows `retimed` (sorted) got new time texts: their look and that of the rows
    // below them, the rows whose look changed added to `reloaded`.
    void restyleAfter(const std::vector<long>& retimed, std::vector<long>& reloaded);

    std::string avatar_;
    double width_;
    std::deque<FriendMessageFrameModel> rows_;
    // The message's date of each row.
    std::deque<double> dates_;
    // Row ordinals by message date. Row i has the ordinal firstOrdinal_ + i, so a page in front
    // leaves the ordinals of the rows already there as they were.
    std::multimap<double, long> byDate_;
    long firstOrdinal_ = 0;
    // Rows of sent messages whose time text is still the send's moment.
    std::vector<long> provisional_;
    // When the times were last brought up to date, and in which zone.
    double refreshedAt_ = 0;
    std::string zone_;
};

}  // namespace profile

#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "im/ImTypes.h"
#include "im/MessageStore.h"

namespace im {

// A message store's conversations held in memory: every row of its conversation table, and the
// listed (not deleted) ones in list order, front first. The conversation list, unread counts and
// row-id lookups read it, so walking 5,000 conversations by index costs no query at all. The
// store changes it together with its table, after each write has gone through.
//
// The unread counts of the listed conversations are also kept added up per type, so an unread
// total costs a look-up per conversation left out rather than a walk of the list: every change
// of a count goes through setUnread, and listing or unlisting a conversation moves its count in
// or out of the total.
class ConversationList {
public:
    using Row = MessageStore::ConversationRow;
    struct Entry {
        int64_t id = 0;  // the table's row id
        Row row;
        // The lines reads see (all of them but a group's lines past its limit), and the seq
        // below which a group's lines are no longer seen: they wait there to be deleted a
        // chunk at a time. `hidden` counts those waiting, -1 until the store knows.
        int64_t lines = 0;
        int64_t keptFrom = 0;
        int64_t hidden = -1;
        // A group's oldest seen lines (seq, own), oldest first: the next to go when new lines
        // arrive. Read from the table some at a time.
        std::deque<std::pair<int64_t, bool>> oldest;
        int batchSlot = -1;  // the store's scratch while it writes a batch
        // The newest message seen, once the store knows it (`latestKnown`; none for a
        // conversation without one): a list's row asks for it on every refresh.
        std::optional<MessageStore::MessageRow> latest;
        bool latestKnown = false;
    };

    void clear();
    // Adds a row read from the table; rows are added front first (largest sort key first).
    Entry* load(int64_t id, Row row, int64_t lines, int64_t keptFrom);
    // Adds a new conversation at the front.
    Entry* addFront(int64_t id, Row row);
    // Null when the store has no such conversation.
    Entry* find(ConversationType type, const std::string& receiver);

    // Lists the conversation at the front (a deleted one is listed again).
    void moveToFront(Entry* entry);
    // Takes the conversation off the list (deleted).
    void unlist(Entry* entry);

    size_t size() const { return listed_.size(); }
    const Entry* at(size_t index) const { return listed_[index]; }
    // The sum of the unread counts of the listed conversations of a type but the excepted ones.
    int64_t unreadTotal(ConversationType type, const std::vector<std::string>& except) const;
    // Sets an entry's unread count, keeping the totals.
    void setUnread(Entry* entry, int64_t unread);

private:
    const std::string& keyOf(ConversationType type, const std::string& receiver) const;
    int64_t& totalOf(ConversationType type);

    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> listed_;
    mutable std::string key_;  // reused for lookups
    // The unread total of the listed conversations, by type.
    std::array<int64_t, 4> unreadTotals_{};
};

}  // namespace im

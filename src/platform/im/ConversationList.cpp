/*
 * Keeps a store's conversations in memory. entries_ owns each Entry under a type-and-receiver key,
 * listed_ points at the undeleted ones front first, and unreadTotals_ holds one unread sum per
 * type. load, addFront, moveToFront, unlist and setUnread each change the matching total in the
 * same step as the list or count, which is what lets unreadTotal skip walking the list.
 */
#include "im/ConversationList.h"

#include <algorithm>

namespace im {

const std::string& ConversationList::keyOf(ConversationType type,
                                           const std::string& receiver) const {
    // The key is built in the single mutable buffer key_, so the returned reference stays good
    // only until the next keyOf call.
    key_.assign(std::to_string(static_cast<int>(type)));
    key_ += '\x1f';
    key_ += receiver;
    return key_;
}

int64_t& ConversationList::totalOf(ConversationType type) {
    const auto slot = static_cast<size_t>(type);
    // A type whose value lies past the array's end is counted in slot 0.
    return unreadTotals_[slot < unreadTotals_.size() ? slot : 0];
}

void ConversationList::clear() {
    listed_.clear();
    entries_.clear();
    unreadTotals_.fill(0);
}

ConversationList::Entry* ConversationList::load(int64_t id, Row row, int64_t lines,
                                                int64_t keptFrom) {
    auto entry = std::make_unique<Entry>();
    entry->id = id;
    entry->row = std::move(row);
    entry->lines = lines;
    entry->keptFrom = keptFrom;
    Entry* raw = entry.get();
    entries_[keyOf(raw->row.type, raw->row.receiver)] = std::move(entry);
    // A deleted row stays findable but is kept out of the list and the totals.
    if (!raw->row.deleted) {
        listed_.push_back(raw);
        totalOf(raw->row.type) += raw->row.unread;
    }
    return raw;
}

ConversationList::Entry* ConversationList::addFront(int64_t id, Row row) {
    row.deleted = false;
    auto entry = std::make_unique<Entry>();
    entry->id = id;
    entry->row = std::move(row);
    // A brand-new conversation has no lines waiting to be deleted, so its hidden count is known to
    // be 0 rather than -1.
    entry->hidden = 0;
    Entry* raw = entry.get();
    entries_[keyOf(raw->row.type, raw->row.receiver)] = std::move(entry);
    listed_.insert(listed_.begin(), raw);
    totalOf(raw->row.type) += raw->row.unread;
    return raw;
}

ConversationList::Entry* ConversationList::find(ConversationType type,
                                                const std::string& receiver) {
    auto it = entries_.find(keyOf(type, receiver));
    return it == entries_.end() ? nullptr : it->second.get();
}

void ConversationList::moveToFront(Entry* entry) {
    if (!entry->row.deleted) {
        // Active conversations sit near the front, so the search is short where it matters.
        auto it = std::find(listed_.begin(), listed_.end(), entry);
        if (it == listed_.begin()) return;
        if (it != listed_.end()) {
            // rotate puts the entry first and moves the ones before it back by one, keeping their
            // order.
            std::rotate(listed_.begin(), it, it + 1);
            return;
        }
    }
    // A deleted entry comes back at the front, and its unread count rejoins its type's total.
    entry->row.deleted = false;
    listed_.insert(listed_.begin(), entry);
    totalOf(entry->row.type) += entry->row.unread;
}

void ConversationList::unlist(Entry* entry) {
    // Only a listed entry's count is part of the total, so unlisting twice subtracts it once.
    if (!entry->row.deleted) totalOf(entry->row.type) -= entry->row.unread;
    entry->row.deleted = true;
    listed_.erase(std::remove(listed_.begin(), listed_.end(), entry), listed_.end());
}

void ConversationList::setUnread(Entry* entry, int64_t unread) {
    // The total moves by the difference: going from 3 to 5 adds 2.
    if (!entry->row.deleted) totalOf(entry->row.type) += unread - entry->row.unread;
    entry->row.unread = unread;
}

int64_t ConversationList::unreadTotal(ConversationType type,
                                      const std::vector<std::string>& except) const {
    const auto slot = static_cast<size_t>(type);
    int64_t total = unreadTotals_[slot < unreadTotals_.size() ? slot : 0];
    for (auto name = except.begin(); name != except.end(); ++name) {
        // A name given twice is subtracted once: a total of 10, except {"a","a"} and "a" at 3
        // unread gives 7.
        if (std::find(except.begin(), name, *name) != name) continue;  // named twice
        const auto it = entries_.find(keyOf(type, *name));
        if (it != entries_.end() && !it->second->row.deleted) total -= it->second->row.unread;
    }
    return total;
}

}  // namespace im

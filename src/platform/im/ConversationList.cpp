#include "im/ConversationList.h"

#include <algorithm>

namespace im {

const std::string& ConversationList::keyOf(ConversationType type, const std::string& receiver) {
    key_.assign(std::to_string(static_cast<int>(type)));
    key_ += '\x1f';
    key_ += receiver;
    return key_;
}

void ConversationList::clear() {
    listed_.clear();
    entries_.clear();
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
    if (!raw->row.deleted) listed_.push_back(raw);
    return raw;
}

ConversationList::Entry* ConversationList::addFront(int64_t id, Row row) {
    row.deleted = false;
    auto entry = std::make_unique<Entry>();
    entry->id = id;
    entry->row = std::move(row);
    entry->hidden = 0;
    Entry* raw = entry.get();
    entries_[keyOf(raw->row.type, raw->row.receiver)] = std::move(entry);
    listed_.insert(listed_.begin(), raw);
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
            std::rotate(listed_.begin(), it, it + 1);
            return;
        }
    }
    entry->row.deleted = false;
    listed_.insert(listed_.begin(), entry);
}

void ConversationList::unlist(Entry* entry) {
    entry->row.deleted = true;
    listed_.erase(std::remove(listed_.begin(), listed_.end(), entry), listed_.end());
}

int64_t ConversationList::unreadTotal(ConversationType type,
                                      const std::vector<std::string>& except) const {
    int64_t total = 0;
    for (const Entry* entry : listed_) {
        if (entry->row.type != type || entry->row.unread == 0) continue;
        if (std::find(except.begin(), except.end(), entry->row.receiver) != except.end()) continue;
        total += entry->row.unread;
    }
    return total;
}

}  // namespace im

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "im/ImTypes.h"

namespace im {

// One user's local IM store: a SQLite database (WAL) with the conversation list, the messages
// and the black list. Every statement is prepared once with bound parameters.
//
// Conversations are ordered by a sort key (larger = nearer the front) that grows with each
// activity. Messages get their store position (seq) on insert; history pages walk the
// (conversation, seq) index. Unread counts live on the conversation row and change on write.
//
// Not thread-safe; the client uses it from the main thread.
class MessageStore {
public:
    struct ConversationRow {
        ConversationType type = ConversationType::Invalid;
        std::string receiver;
        double lastActivity = 0;
        int64_t unread = 0;
        int64_t readSeq = 0;
        bool deleted = false;
        int64_t sortKey = 0;
    };
    struct MessageRow {
        std::string msgId;
        ConversationType type = ConversationType::Invalid;
        std::string receiver;
        std::string sender;
        double time = 0;
        int64_t seq = 0;
        bool self = false;
        std::string elemsJson;
    };

    // Opens (creating folders, file and tables as needed) the store at path; null with *error
    // set when that fails.
    static std::unique_ptr<MessageStore> open(const std::string& path,
                                              std::string* error = nullptr);
    ~MessageStore();
    MessageStore(const MessageStore&) = delete;
    MessageStore& operator=(const MessageStore&) = delete;

    const std::string& path() const;

    // Makes sure the conversation is listed: created at the front when absent, a deleted one
    // revived at the front. False when the store could not write it.
    bool ensureConversation(ConversationType type, const std::string& receiver, double now);
    std::optional<ConversationRow> findConversation(ConversationType type,
                                                    const std::string& receiver) const;
    // Listed (not deleted) conversations, front first.
    int64_t conversationCount() const;
    std::optional<ConversationRow> conversationAt(int64_t index) const;
    // Hides a listed conversation and zeroes its unread count; messages stay. False when there
    // is no listed conversation of that name.
    bool deleteConversation(ConversationType type, const std::string& receiver);
    // Moves the named conversations to the front in this order.
    void setOrder(const std::vector<std::pair<ConversationType, std::string>>& front);

    // Stores the batch in one transaction: each message's conversation is created or revived
    // and moved to the front, received (non-self) messages add one to its unread count.
    // Messages whose id is already stored are skipped. Fills seq of the stored rows and returns
    // how many were stored; -1 when the write failed (nothing stored).
    int append(std::vector<MessageRow>& batch);
    // Up to count messages of the conversation with seq < beforeSeq (no bound when absent),
    // newest first.
    std::vector<MessageRow> history(ConversationType type, const std::string& receiver, int count,
                                    std::optional<int64_t> beforeSeq) const;
    // The message's seq and conversation, when stored.
    std::optional<MessageRow> findMessage(const std::string& msgId) const;

    // Marks read up to seq (everything when absent); the unread count becomes the number of
    // received messages after the mark.
    void markRead(ConversationType type, const std::string& receiver,
                  std::optional<int64_t> upToSeq);

    std::vector<std::string> blackList() const;
    bool isBlocked(const std::string& peer) const;
    void addBlackList(const std::vector<std::string>& peers);
    // Returns how many were removed.
    int removeBlackList(const std::vector<std::string>& peers);
    // Makes the list exactly `peers`, in this order (empty ids skipped). False when the write
    // failed (the list is then unchanged).
    bool replaceBlackList(const std::vector<std::string>& peers);

    // Copies the write-ahead log into the database file and empties the log. False when that
    // could not be completed, e.g. because a read is still open on the store.
    bool checkpoint();

private:
    struct Impl;
    explicit MessageStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace im

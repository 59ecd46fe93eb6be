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
// Group conversations (room chat) keep their newest lines only (Options::groupLineLimit); the
// oldest go as new ones arrive, and a line that goes stops counting as unread. A line that goes
// is first only hidden (below the conversation's kept_from mark, which every read honours) and
// deleted with others a chunk at a time. One-to-one and system conversations keep everything.
//
// The store's connection never copies its write-ahead log back into the database itself: a
// StoreCheckpointer does that on its own thread once the log has grown, so no write on the main
// loop waits for it. The checkpointer also starts the log over after a copy, so the flush of the
// new log's header (which SQLite requires so that a power loss cannot mix old and new frames)
// is its too; only a store write that comes just then starts the log over itself.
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
        // The elements as ElemCodec JSON, or, for a message that is one text line, empty with
        // the line in `text` (ElemCodec's stored form).
        std::string elemsJson;
        std::optional<std::string> text;
    };
    struct Options {
        // Lines kept per group conversation; 0 keeps every line. The lines past the limit are
        // gone for every read at once, and deleted from the file once this many have gathered
        // (and at a room's first new line after open), so that a busy room costs one line's
        // write per line rather than also a delete.
        int64_t groupLineLimit = 1000;
        int64_t groupDeleteChunk = 64;
        // Size of the write-ahead log, in pages, at which a background checkpoint is asked for.
        int checkpointPages = 1000;
    };

    // Opens (creating folders, file and tables as needed) the store at path; null with *error
    // set when that fails. The folder is made owner-only (0700) and the file and its journals
    // owner-only (0600), also when an earlier version left them open to others. A file that is
    // not a database or is damaged (truncated, malformed), anything else that is not a file,
    // and a file marked damaged by an earlier session, is moved aside to "<path>.corrupt" (its
    // log with it), with a debug line, and an empty store is started in its place.
    static std::unique_ptr<MessageStore> open(const std::string& path,
                                              std::string* error = nullptr);
    static std::unique_ptr<MessageStore> open(const std::string& path, std::string* error,
                                              const Options& options);
    ~MessageStore();
    MessageStore(const MessageStore&) = delete;
    MessageStore& operator=(const MessageStore&) = delete;

    const std::string& path() const;

    // True once the file has shown damage after open: a statement ended with SQLite's "corrupt"
    // or "not a database", or the background check after open found it (see
    // StoreCheckpointer). The file is then marked, so the next open moves it aside; the caller
    // should close the store and move it aside now (StoreFiles::moveAside), as every later
    // write is likely to fail the same way.
    bool damaged() const;

    // Makes sure the conversation is listed: created at the front when absent, a deleted one
    // revived at the front. False when the store could not write it.
    bool ensureConversation(ConversationType type, const std::string& receiver, double now);
    std::optional<ConversationRow> findConversation(ConversationType type,
                                                    const std::string& receiver) const;
    // Listed (not deleted) conversations, front first. The list is read once into memory and
    // reused until the next change, so walking it by index costs one ordered read in all.
    int64_t conversationCount() const;
    std::optional<ConversationRow> conversationAt(int64_t index) const;
    // The sum of the unread counts of the listed conversations of a type, leaving out the named
    // receivers; kept up to date as the counts change, so it costs a look-up per name left out,
    // whatever the length of the list.
    int64_t unreadTotal(ConversationType type, const std::vector<std::string>& except = {}) const;
    // Hides a listed conversation and zeroes its unread count; messages stay. False when there
    // is no listed conversation of that name.
    bool deleteConversation(ConversationType type, const std::string& receiver);
    // Moves the named conversations to the front in this order.
    void setOrder(const std::vector<std::pair<ConversationType, std::string>>& front);

    // Stores the batch in one transaction: each message's conversation is created when absent;
    // each conversation that got messages is updated once (revived, moved to the front in the
    // order of its last message in the batch, its unread count raised by the received ones) and
    // a group's oldest lines beyond the limit go. Messages whose id the file holds (holdsId)
    // are skipped. Fills seq of the stored rows and returns how many were stored; -1 when the write
    // failed (nothing stored). A row left with seq 0 was not stored: its id was there already,
    // or it was one of the oldest lines of a group batch larger than the limit, which go again
    // in the same write.
    int append(std::vector<MessageRow>& batch);
    // Up to count messages of the conversation with seq < beforeSeq (no bound when absent),
    // newest first. The newest message alone (count 1, no bound) comes from memory once it has
    // been read or written, with no query.
    std::vector<MessageRow> history(ConversationType type, const std::string& receiver, int count,
                                    std::optional<int64_t> beforeSeq) const;
    // The message's seq and conversation, when stored (and not one of a room's lines that have
    // gone).
    std::optional<MessageRow> findMessage(const std::string& msgId) const;
    // Whether the id is taken in the file: also by a room line that has gone from every read
    // but is not deleted yet, so that a new message under that id would not be stored.
    bool holdsId(const std::string& msgId) const;
    // Where a message is stored: its seq, and whether that is in the named conversation.
    // `seqHint` is the seq the message was read with (0 when unknown): the lookup then goes by
    // position, checked against the id, instead of through the id index. Nullopt when the
    // message is not stored.
    struct Placement {
        int64_t seq = 0;
        bool inConversation = false;
    };
    std::optional<Placement> place(ConversationType type, const std::string& receiver,
                                   const std::string& msgId, int64_t seqHint = 0) const;

    // Marks read up to seq (everything when absent); the unread count becomes the number of
    // received messages after the mark. A failed write changes nothing.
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

    // Copies the write-ahead log into the database file and empties the log, on the calling
    // thread. False when that could not be completed, e.g. because a read is still open on the
    // store.
    bool checkpoint();
    // Background checkpoints run to the end so far; waitForCheckpoints blocks until the ones
    // asked for have run (tests and benchmarks).
    uint64_t backgroundCheckpoints() const;
    void waitForCheckpoints();

private:
    struct Impl;
    explicit MessageStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace im

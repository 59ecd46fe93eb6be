#include "im/MessageStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include "foundation/Log.h"
#include "im/ConversationList.h"
#include "im/StoreCheckpointer.h"
#include "im/StoreFiles.h"

namespace im {

namespace {

constexpr int kSchemaVersion = 3;

constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS conversations(
    id INTEGER PRIMARY KEY,
    type INTEGER NOT NULL,
    receiver TEXT NOT NULL,
    last_activity REAL NOT NULL DEFAULT 0,
    unread INTEGER NOT NULL DEFAULT 0,
    read_seq INTEGER NOT NULL DEFAULT 0,
    deleted INTEGER NOT NULL DEFAULT 0,
    sort_key INTEGER NOT NULL,
    message_count INTEGER NOT NULL DEFAULT 0,
    kept_from INTEGER NOT NULL DEFAULT 0,
    UNIQUE(type, receiver));
CREATE TABLE IF NOT EXISTS messages(
    seq INTEGER PRIMARY KEY,
    msg_id TEXT NOT NULL UNIQUE,
    conversation INTEGER NOT NULL REFERENCES conversations(id),
    sender TEXT NOT NULL,
    time REAL NOT NULL,
    is_self INTEGER NOT NULL,
    elems TEXT NOT NULL,
    text TEXT);
CREATE INDEX IF NOT EXISTS messages_by_conversation ON messages(conversation, seq);
CREATE TABLE IF NOT EXISTS black_list(
    position INTEGER PRIMARY KEY,
    peer TEXT NOT NULL UNIQUE);
)sql";

// Version 1 kept no message count per conversation and every message as JSON, and read the
// conversation list from the table in order (now it is read once and kept in memory).
constexpr const char* kFromVersion1 = R"sql(
DROP INDEX IF EXISTS conversations_by_order;
ALTER TABLE conversations ADD COLUMN message_count INTEGER NOT NULL DEFAULT 0;
UPDATE conversations SET message_count =
    (SELECT COUNT(*) FROM messages WHERE conversation = conversations.id);
ALTER TABLE messages ADD COLUMN text TEXT;
)sql";

// Version 2 deleted a group's oldest line with every new one past the limit; now the lines past
// it are no longer read (message_count counts those that are) and go a chunk at a time.
constexpr const char* kFromVersion2 = R"sql(
ALTER TABLE conversations ADD COLUMN kept_from INTEGER NOT NULL DEFAULT 0;
)sql";

const char* kConversationColumns =
    "id, type, receiver, last_activity, unread, read_seq, deleted, sort_key, message_count, "
    "kept_from";
const char* kMessageColumns = "seq, msg_id, sender, time, is_self, elems, text";

// A group that grew past its limit before this version (or while the limit was larger) is cut
// down over several batches, this many lines beyond the batch's own at a time, so no single
// write holds the main loop for long.
constexpr int64_t kPruneCatchUp = 256;
// A busy room's oldest lines are read this many at a time, to be let go one by one.
constexpr size_t kOldestRead = 64;

// A prepared statement. use() hands it out for one run; the guard it returns resets the
// statement and clears its bindings when it goes out of scope. A query left unreset after
// returning a row keeps a read transaction open on the connection, and while one is open no
// checkpoint can finish and the write-ahead log grows with every write.
class Statement {
public:
    class Use {
    public:
        explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
        ~Use() {
            if (!stmt_) return;
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        operator sqlite3_stmt*() const { return stmt_; }

    private:
        sqlite3_stmt* stmt_;
    };

    Statement() = default;
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK) {
            QV_LOGF("im store: cannot prepare %@: %@", sql, std::string(sqlite3_errmsg(db)));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    [[nodiscard]] Use use() { return Use(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds without a copy: every bound text outlives the statement's use, whose guard clears the
// bindings when it ends.
void bindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* s, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, i)))
                : std::string();
}

// The columns of kMessageColumns, in that order.
MessageStore::MessageRow messageColumns(sqlite3_stmt* s) {
    MessageStore::MessageRow row;
    row.seq = sqlite3_column_int64(s, 0);
    row.msgId = columnText(s, 1);
    row.sender = columnText(s, 2);
    row.time = sqlite3_column_double(s, 3);
    row.self = sqlite3_column_int(s, 4) != 0;
    row.elemsJson = columnText(s, 5);
    if (sqlite3_column_type(s, 6) != SQLITE_NULL) row.text = columnText(s, 6);
    return row;
}

}  // namespace

struct MessageStore::Impl {
    std::string path;
    Options options;
    sqlite3* db = nullptr;
    int64_t nextSortKey = 1;
    std::unique_ptr<StoreCheckpointer> checkpointer;
    // The conversation table in memory; reloaded after a write that was rolled back.
    ConversationList conversations;
    bool conversationsLoaded = false;
    // A statement found the file damaged.
    bool damaged = false;

    using StatementPtr = std::unique_ptr<Statement>;
    StatementPtr loadConversations, insertConversation, reviveConversation, deleteConversation,
        setSortKey, touchConversation, insertMessage, oldestLines, deleteHidden, history,
        findMessage, knownId, messageAt, messageById, markAllRead, markReadUpTo, blackList,
        isBlocked, addBlocked, removeBlocked, clearBlocked, begin, commit, rollback;

    ~Impl() {
        // The checkpointer's connection goes first, then the statements, then this connection.
        checkpointer.reset();
        for (StatementPtr* st : all()) st->reset();
        if (db) sqlite3_close_v2(db);
    }

    std::vector<StatementPtr*> all() {
        return {&loadConversations,
                &insertConversation,
                &reviveConversation,
                &deleteConversation,
                &setSortKey,
                &touchConversation,
                &insertMessage,
                &oldestLines,
                &deleteHidden,
                &history,
                &findMessage,
                &knownId,
                &messageAt,
                &messageById,
                &markAllRead,
                &markReadUpTo,
                &blackList,
                &isBlocked,
                &addBlocked,
                &removeBlocked,
                &clearBlocked,
                &begin,
                &commit,
                &rollback};
    }

    bool exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            QV_LOGF("im store: %@", std::string(err ? err : "unknown error"));
            sqlite3_free(err);
            return false;
        }
        return true;
    }

    // Every statement after open runs through here: a result saying that the file is damaged
    // flags the store (see MessageStore::damaged).
    int step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        if (StoreFiles::isDamage(rc)) noteDamage();
        return rc;
    }

    // Runs a statement to its end, handing each row it returns to onRow; true when it
    // completed.
    template <class OnRow>
    bool run(sqlite3_stmt* s, OnRow&& onRow) {
        int rc;
        while ((rc = step(s)) == SQLITE_ROW) onRow(s);
        return rc == SQLITE_DONE;
    }

    bool execute(const StatementPtr& st) {
        auto s = st->use();
        int rc = step(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    void noteDamage() {
        if (damaged) return;
        damaged = true;
        QV_LOGF("im store: %@ is damaged: %@; it will be moved aside", path,
                std::string(sqlite3_errmsg(db)));
        StoreFiles::markDamaged(path);
    }

    // Reads the conversation table into memory; false when it cannot be read.
    bool load() {
        conversations.clear();
        conversationsLoaded = false;
        int64_t maxKey = 0;
        auto s = loadConversations->use();
        bool ok = run(s, [&](sqlite3_stmt* row) {
            ConversationRow r;
            r.type = static_cast<ConversationType>(sqlite3_column_int(row, 1));
            r.receiver = columnText(row, 2);
            r.lastActivity = sqlite3_column_double(row, 3);
            r.unread = sqlite3_column_int64(row, 4);
            r.readSeq = sqlite3_column_int64(row, 5);
            r.deleted = sqlite3_column_int(row, 6) != 0;
            r.sortKey = sqlite3_column_int64(row, 7);
            maxKey = std::max(maxKey, r.sortKey);
            conversations.load(sqlite3_column_int64(row, 0), std::move(r),
                               sqlite3_column_int64(row, 8), sqlite3_column_int64(row, 9));
        });
        if (!ok) {
            conversations.clear();
            return false;
        }
        nextSortKey = std::max(nextSortKey, maxKey + 1);
        conversationsLoaded = true;
        return true;
    }

    ConversationList& list() {
        if (!conversationsLoaded) load();
        return conversations;
    }

    ConversationList::Entry* entry(ConversationType type, const std::string& receiver) {
        return list().find(type, receiver);
    }

    // Adds the conversation at the front; null on failure.
    ConversationList::Entry* create(ConversationType type, const std::string& receiver,
                                    double now) {
        const int64_t key = nextSortKey++;
        auto s = insertConversation->use();
        sqlite3_bind_int(s, 1, static_cast<int>(type));
        bindText(s, 2, receiver);
        sqlite3_bind_double(s, 3, now);
        sqlite3_bind_int64(s, 4, key);
        if (step(s) != SQLITE_DONE) return nullptr;
        ConversationRow row;
        row.type = type;
        row.receiver = receiver;
        row.lastActivity = now;
        row.sortKey = key;
        return list().addFront(sqlite3_last_insert_rowid(db), std::move(row));
    }

    // What a batch's new lines do to a group past its limit, worked out inside the batch's
    // write: the lines that go and the mark below which reads no longer see them.
    struct Trim {
        int64_t lines = 0;       // the lines seen after the batch
        int64_t keptFrom = 0;    // the mark after the batch
        int64_t hidden = 0;      // lines below the mark still in the file
        int64_t unreadGone = 0;  // received lines after the read mark among those that went
        // The entry's queue of oldest lines after the batch: `gone` more taken from the front,
        // of the queue read afresh when `reread` (the old one ran out).
        bool reread = false;
        std::deque<std::pair<int64_t, bool>> oldest;
        size_t gone = 0;
    };

    // Hides the oldest lines of the group beyond `limit`, at most `most` of them, given that
    // `lines` lines are seen (the batch's included); deletes the hidden ones once `chunk` have
    // gathered, or when how many wait is not known yet. False when a statement failed.
    bool trim(const ConversationList::Entry& entry, int64_t lines, int64_t limit, int64_t most,
              int64_t chunk, Trim* out) {
        out->lines = lines;
        out->keptFrom = entry.keptFrom;
        out->hidden = entry.hidden;
        if (lines > limit) {
            const int64_t excess = std::min(lines - limit, most);
            // The lines that go and the oldest one that stays, from the queue when it holds them
            // all (a busy room reads the table once every kOldestRead lines).
            const auto* oldest = &entry.oldest;
            const size_t needed = static_cast<size_t>(excess) + 1;
            if (oldest->size() < needed) {
                out->reread = true;
                auto s = oldestLines->use();
                sqlite3_bind_int64(s, 1, entry.id);
                sqlite3_bind_int64(s, 2, entry.keptFrom);
                sqlite3_bind_int64(s, 3, static_cast<int64_t>(std::max(needed, kOldestRead)));
                if (!run(s, [&](sqlite3_stmt* row) {
                        out->oldest.emplace_back(sqlite3_column_int64(row, 0),
                                                 sqlite3_column_int(row, 1) != 0);
                    })) {
                    return false;
                }
                oldest = &out->oldest;
            }
            int64_t going = excess;
            const auto available = static_cast<int64_t>(oldest->size());
            if (available <= excess) {
                // Fewer lines are there than counted: the query saw every one of them.
                out->lines = available;
                going = std::max<int64_t>(0, out->lines - limit);
            }
            if (going > 0) {
                for (int64_t i = 0; i < going; ++i) {
                    const auto& [seq, own] = (*oldest)[static_cast<size_t>(i)];
                    if (!own && seq > entry.row.readSeq) ++out->unreadGone;
                }
                out->lines -= going;
                out->gone = static_cast<size_t>(going);
                out->keptFrom = (*oldest)[out->gone].first;
                out->hidden = (out->hidden < 0 ? 0 : out->hidden) + going;
                // An unknown count (first line since open) is settled by the delete below.
                if (entry.hidden < 0) out->hidden = -1;
            }
        }
        if (out->keptFrom == 0) {
            out->hidden = 0;
            return true;
        }
        if (out->hidden >= 0 && out->hidden < chunk) return true;
        auto s = deleteHidden->use();
        sqlite3_bind_int64(s, 1, entry.id);
        sqlite3_bind_int64(s, 2, out->keptFrom);
        if (step(s) != SQLITE_DONE) return false;
        out->hidden = 0;
        return true;
    }

    // Asks for a background checkpoint once the log has grown to the set size. Runs after every
    // commit of this connection; replaces SQLite's own checkpoint on commit.
    static int onCommit(void* arg, sqlite3*, const char*, int logPages) {
        auto* impl = static_cast<Impl*>(arg);
        if (logPages >= impl->options.checkpointPages && impl->checkpointer)
            impl->checkpointer->request();
        return SQLITE_OK;
    }

    // Opens the database, brings its tables to the current version, prepares the statements and
    // reads the conversations. *code is SQLite's code of the step that failed.
    static std::unique_ptr<Impl> connect(const std::string& path, const Options& options,
                                         std::string* why, int* code);
};

std::unique_ptr<MessageStore::Impl> MessageStore::Impl::connect(const std::string& path,
                                                                const Options& options,
                                                                std::string* why, int* code) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->options = options;
    auto fail = [&](std::string text) -> std::unique_ptr<Impl> {
        *code = impl->db ? sqlite3_extended_errcode(impl->db) : SQLITE_NOMEM;
        *why = std::move(text) + ": " +
               (impl->db ? std::string(sqlite3_errmsg(impl->db)) : std::string("out of memory"));
        return nullptr;
    };
    // SQLite counts every allocation under a process-wide mutex for statistics the app never
    // reads; the count has to be turned off before SQLite's first use in the process.
    static std::once_flag noMemoryStatistics;
    std::call_once(noMemoryStatistics, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    // The connection is only ever used by one thread at a time (the main one), so SQLite's own
    // locking of it is left out.
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        return fail("cannot open " + path);
    }
    sqlite3* db = impl->db;
    // Waits out a write of the checkpointer's connection (it starts the log over) in steps of
    // 100 us, not SQLite's default of 1 ms and more, up to about 2 s in all.
    sqlite3_busy_handler(
        db,
        [](void*, int attempts) {
            if (attempts >= 20000) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            return 1;
        },
        nullptr);
    // Checkpoints are the background checkpointer's, on commit and on close alike.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Pages of the database file are read through a mapping rather than a read call each: a
    // history page touches one table page per message. Messages name their conversation by an
    // id taken from the conversations held in memory, which follow the table (the foreign key
    // is not checked on every insert).
    //
    // A statement that writes several rows inside a transaction keeps a statement journal (to
    // undo itself alone should it fail halfway). Kept on disk, or in memory up to a spill size,
    // that journal takes a 64 KiB buffer each time, which the allocator hands back to the
    // system when the statement ends and asks for again at the next: a system call pair on
    // nearly every insert. In memory it grows in small pieces; it holds the pages one
    // statement changes and is gone at its end, so nothing about durability changes.
    if (!impl->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                    "PRAGMA mmap_size=67108864; PRAGMA temp_store=MEMORY;"))
        return fail("cannot configure " + path);

    sqlite3_stmt* version = nullptr;
    int current = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW) {
        current = sqlite3_column_int(version, 0);
    }
    sqlite3_finalize(version);
    if (current < 0) return fail("cannot read the version of " + path);
    if (current > kSchemaVersion) {
        *code = SQLITE_OK;
        *why = path + " was written by a newer version";
        return nullptr;
    }
    if (current < kSchemaVersion) {
        std::string upgrade = "BEGIN IMMEDIATE;";
        if (current == 0) {
            upgrade += kTables;
        } else {
            if (current == 1) upgrade += kFromVersion1;
            upgrade += kFromVersion2;
        }
        upgrade += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
        if (!impl->exec(upgrade.c_str())) {
            auto failed = fail("cannot create the tables of " + path);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }

    const std::string cols = kConversationColumns;
    const std::string msgCols = kMessageColumns;
    auto prepare = [db](StatementPtr& st, const std::string& sql) {
        st = std::make_unique<Statement>(db, sql);
    };
    prepare(impl->loadConversations,
            "SELECT " + cols + " FROM conversations ORDER BY sort_key DESC");
    prepare(impl->insertConversation,
            "INSERT INTO conversations(type, receiver, last_activity, sort_key) "
            "VALUES(?1, ?2, ?3, ?4)");
    prepare(impl->reviveConversation,
            "UPDATE conversations SET deleted = 0, sort_key = ?2, last_activity = ?3 "
            "WHERE id = ?1");
    // The read mark moves past the kept messages so a revived conversation counts only what
    // arrives after the deletion.
    prepare(impl->deleteConversation,
            "UPDATE conversations SET deleted = 1, unread = 0, read_seq = COALESCE("
            "(SELECT MAX(seq) FROM messages WHERE conversation = ?1), read_seq) "
            "WHERE id = ?1 RETURNING read_seq");
    prepare(impl->setSortKey, "UPDATE conversations SET sort_key = ?2 WHERE id = ?1");
    // The row in memory follows the table (it is read afresh after a write that was rolled
    // back), so a batch writes the conversation's new values as they are.
    prepare(impl->touchConversation,
            "UPDATE conversations SET deleted = 0, sort_key = ?2, last_activity = ?3, "
            "unread = ?4, message_count = ?5, kept_from = ?6 WHERE id = ?1");
    prepare(impl->insertMessage,
            "INSERT OR IGNORE INTO messages(msg_id, conversation, sender, time, is_self, elems, "
            "text) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // A group's lines below kept_from are gone for every read: they only wait to be deleted.
    prepare(impl->oldestLines,
            "SELECT seq, is_self FROM messages WHERE conversation = ?1 AND seq >= ?2 "
            "ORDER BY seq LIMIT ?3");
    prepare(impl->deleteHidden, "DELETE FROM messages WHERE conversation = ?1 AND seq < ?2");
    prepare(impl->history, "SELECT " + msgCols +
                               " FROM messages WHERE conversation = ?1 AND seq < ?2 "
                               "AND seq >= ?4 ORDER BY seq DESC LIMIT ?3");
    prepare(impl->findMessage,
            "SELECT m.seq, m.msg_id, m.sender, m.time, m.is_self, m.elems, m.text, c.type, "
            "c.receiver FROM messages m JOIN conversations c ON c.id = m.conversation "
            "WHERE m.msg_id = ?1 AND m.seq >= c.kept_from");
    prepare(impl->knownId, "SELECT 1 FROM messages WHERE msg_id = ?1");
    prepare(impl->messageAt,
            "SELECT m.msg_id, m.conversation FROM messages m JOIN conversations c "
            "ON c.id = m.conversation WHERE m.seq = ?1 AND m.seq >= c.kept_from");
    prepare(impl->messageById,
            "SELECT m.seq, m.conversation FROM messages m JOIN conversations c "
            "ON c.id = m.conversation WHERE m.msg_id = ?1 AND m.seq >= c.kept_from");
    prepare(impl->markAllRead,
            "UPDATE conversations SET unread = 0, read_seq = COALESCE("
            "(SELECT MAX(seq) FROM messages WHERE conversation = ?1), read_seq) WHERE id = ?1 "
            "RETURNING unread, read_seq");
    // Counts only the received messages after the mark that reads still see, through the
    // (conversation, seq) index.
    prepare(impl->markReadUpTo,
            "UPDATE conversations SET read_seq = ?2, unread = (SELECT COUNT(*) FROM messages "
            "WHERE conversation = ?1 AND seq > ?2 AND seq >= conversations.kept_from "
            "AND is_self = 0) WHERE id = ?1 AND read_seq < ?2 RETURNING unread, read_seq");
    prepare(impl->blackList, "SELECT peer FROM black_list ORDER BY position");
    prepare(impl->isBlocked, "SELECT 1 FROM black_list WHERE peer = ?1");
    prepare(impl->addBlocked, "INSERT OR IGNORE INTO black_list(peer) VALUES(?1)");
    prepare(impl->removeBlocked, "DELETE FROM black_list WHERE peer = ?1");
    prepare(impl->clearBlocked, "DELETE FROM black_list");
    prepare(impl->begin, "BEGIN IMMEDIATE");
    prepare(impl->commit, "COMMIT");
    prepare(impl->rollback, "ROLLBACK");
    for (StatementPtr* st : impl->all()) {
        if (!(*st)->ok()) return fail("cannot prepare the statements of " + path);
    }

    // Reading every conversation and both ends of the messages: a damaged file mostly shows
    // here already.
    if (!impl->load()) return fail("cannot read the conversations of " + path);
    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT MIN(seq), MAX(seq) FROM messages", -1, &probe, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if (rc != SQLITE_ROW) return fail("cannot read the messages of " + path);
    return impl;
}

MessageStore::MessageStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MessageStore::~MessageStore() = default;

std::unique_ptr<MessageStore> MessageStore::open(const std::string& path, std::string* error) {
    return open(path, error, Options());
}

std::unique_ptr<MessageStore> MessageStore::open(const std::string& path, std::string* error,
                                                 const Options& options) {
    auto fail = [&](std::string why) -> std::unique_ptr<MessageStore> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!StoreFiles::prepare(path)) return fail("cannot create " + path + " or its folder");

    std::string why;
    int code = SQLITE_OK;
    auto impl = Impl::connect(path, options, &why, &code);
    if (!impl && StoreFiles::isDamage(code)) {
        // Nothing can be read from it and every later login would fail the same way: keep it
        // for a look and start over, so the user can use IM again.
        StoreFiles::moveAside(path, "im store: " + why + "; starting an empty store");
        if (!StoreFiles::prepare(path)) return fail("cannot create " + path);
        impl = Impl::connect(path, options, &why, &code);
    }
    if (!impl) return fail(why);

    // A passive checkpoint can only catch up while the writes pause, so a long run of
    // back-to-back writes grows the log past the mark; once it has been copied back and starts
    // over, it is cut down to twice the mark (pages of 4 KiB, SQLite's default).
    const int64_t logLimit = int64_t{2} * options.checkpointPages * 4096;
    std::string checkpointerError;
    impl->checkpointer = StoreCheckpointer::start(path, &checkpointerError, logLimit);
    if (impl->checkpointer) {
        sqlite3_wal_hook(impl->db, &Impl::onCommit, impl.get());
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(logLimit);
        impl->exec(limit.c_str());
        // A log left by the last session is copied back now, off the main loop.
        impl->checkpointer->request();
    } else {
        QV_LOGF("im store: no background checkpoints (%@); checkpointing on commit",
                checkpointerError);
        sqlite3_wal_autocheckpoint(impl->db, options.checkpointPages);
    }
    return std::unique_ptr<MessageStore>(new MessageStore(std::move(impl)));
}

const std::string& MessageStore::path() const {
    return impl_->path;
}

bool MessageStore::ensureConversation(ConversationType type, const std::string& receiver,
                                      double now) {
    auto* entry = impl_->entry(type, receiver);
    if (!entry) return impl_->create(type, receiver, now) != nullptr;
    if (!entry->row.deleted) return true;
    const int64_t key = impl_->nextSortKey++;
    auto s = impl_->reviveConversation->use();
    sqlite3_bind_int64(s, 1, entry->id);
    sqlite3_bind_int64(s, 2, key);
    sqlite3_bind_double(s, 3, now);
    if (impl_->step(s) != SQLITE_DONE) return false;
    entry->row.sortKey = key;
    entry->row.lastActivity = now;
    impl_->conversations.moveToFront(entry);
    return true;
}

std::optional<MessageStore::ConversationRow> MessageStore::findConversation(
    ConversationType type, const std::string& receiver) const {
    auto* entry = impl_->entry(type, receiver);
    if (!entry) return std::nullopt;
    return entry->row;
}

int64_t MessageStore::conversationCount() const {
    return static_cast<int64_t>(impl_->list().size());
}

std::optional<MessageStore::ConversationRow> MessageStore::conversationAt(int64_t index) const {
    const auto& list = impl_->list();
    if (index < 0 || index >= static_cast<int64_t>(list.size())) return std::nullopt;
    return list.at(static_cast<size_t>(index))->row;
}

int64_t MessageStore::unreadTotal(ConversationType type,
                                  const std::vector<std::string>& except) const {
    return impl_->list().unreadTotal(type, except);
}

bool MessageStore::deleteConversation(ConversationType type, const std::string& receiver) {
    auto* entry = impl_->entry(type, receiver);
    if (!entry || entry->row.deleted) return false;
    auto s = impl_->deleteConversation->use();
    sqlite3_bind_int64(s, 1, entry->id);
    int64_t readSeq = entry->row.readSeq;
    if (!impl_->run(s, [&](sqlite3_stmt* row) { readSeq = sqlite3_column_int64(row, 0); }))
        return false;
    impl_->conversations.setUnread(entry, 0);
    entry->row.readSeq = readSeq;
    impl_->conversations.unlist(entry);
    return true;
}

void MessageStore::setOrder(const std::vector<std::pair<ConversationType, std::string>>& front) {
    for (auto it = front.rbegin(); it != front.rend(); ++it) {
        auto* entry = impl_->entry(it->first, it->second);
        if (!entry) continue;
        const int64_t key = impl_->nextSortKey++;
        auto s = impl_->setSortKey->use();
        sqlite3_bind_int64(s, 1, entry->id);
        sqlite3_bind_int64(s, 2, key);
        if (impl_->step(s) != SQLITE_DONE) continue;
        entry->row.sortKey = key;
        if (!entry->row.deleted) impl_->conversations.moveToFront(entry);
    }
}

int MessageStore::append(std::vector<MessageRow>& batch) {
    if (batch.empty()) return 0;
    auto& list = impl_->list();
    if (!impl_->conversationsLoaded || !impl_->execute(impl_->begin)) return -1;
    // What the batch does to each conversation: one update each at the end.
    struct Touch {
        ConversationList::Entry* entry = nullptr;
        int64_t stored = 0;
        int64_t received = 0;
        double lastTime = 0;
        size_t lastRow = 0;  // the batch position of its last stored message
        int64_t sortKey = 0;
        int64_t unread = 0;  // the count after the batch
        Impl::Trim trim;
    };
    std::vector<Touch> touches;
    int stored = 0;
    bool ok = true;
    ConversationList::Entry* last = nullptr;
    for (size_t i = 0; i < batch.size() && ok; ++i) {
        MessageRow& row = batch[i];
        row.seq = 0;
        // A room's push is one conversation throughout: look it up once.
        ConversationList::Entry* entry = last;
        if (!entry || entry->row.type != row.type || entry->row.receiver != row.receiver) {
            entry = list.find(row.type, row.receiver);
            if (!entry) entry = impl_->create(row.type, row.receiver, row.time);
            if (!entry) {
                ok = false;
                break;
            }
            if (entry->batchSlot < 0) {
                entry->batchSlot = static_cast<int>(touches.size());
                touches.emplace_back().entry = entry;
            }
            last = entry;
        }
        Touch* touch = &touches[static_cast<size_t>(entry->batchSlot)];
        auto s = impl_->insertMessage->use();
        bindText(s, 1, row.msgId);
        sqlite3_bind_int64(s, 2, touch->entry->id);
        bindText(s, 3, row.sender);
        sqlite3_bind_double(s, 4, row.time);
        sqlite3_bind_int(s, 5, row.self ? 1 : 0);
        if (row.text) {
            sqlite3_bind_text(s, 6, "", 0, SQLITE_STATIC);
            bindText(s, 7, *row.text);
        } else {
            bindText(s, 6, row.elemsJson);
        }
        if (impl_->step(s) != SQLITE_DONE) {
            ok = false;
            break;
        }
        if (sqlite3_changes(impl_->db) == 0) continue;  // already stored
        row.seq = sqlite3_last_insert_rowid(impl_->db);
        ++stored;
        ++touch->stored;
        if (!row.self) ++touch->received;
        touch->lastTime = touch->stored == 1 ? row.time : std::max(touch->lastTime, row.time);
        touch->lastRow = i;
    }

    for (const Touch& touch : touches) touch.entry->batchSlot = -1;
    // The conversation whose message came last ends up in front, as if each had been moved
    // forward message by message.
    std::erase_if(touches, [](const Touch& t) { return t.stored == 0; });
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.lastRow < b.lastRow; });
    const int64_t limit = impl_->options.groupLineLimit;
    const int64_t chunk = std::max<int64_t>(1, impl_->options.groupDeleteChunk);
    for (Touch& touch : touches) {
        if (!ok) break;
        const ConversationList::Entry& entry = *touch.entry;
        touch.sortKey = impl_->nextSortKey++;
        Impl::Trim& trim = touch.trim;
        if (entry.row.type == ConversationType::Group && limit > 0) {
            ok = impl_->trim(entry, entry.lines + touch.stored, limit, touch.stored + kPruneCatchUp,
                             chunk, &trim);
        } else {
            trim.lines = entry.lines + touch.stored;
            trim.keptFrom = entry.keptFrom;
            trim.hidden = entry.hidden;
        }
        if (!ok) break;
        auto s = impl_->touchConversation->use();
        sqlite3_bind_int64(s, 1, entry.id);
        sqlite3_bind_int64(s, 2, touch.sortKey);
        sqlite3_bind_double(s, 3, std::max(entry.row.lastActivity, touch.lastTime));
        // Never below zero, even should an older version have left the count too low.
        touch.unread = std::max<int64_t>(0, entry.row.unread + touch.received - trim.unreadGone);
        sqlite3_bind_int64(s, 4, touch.unread);
        sqlite3_bind_int64(s, 5, trim.lines);
        sqlite3_bind_int64(s, 6, trim.keptFrom);
        ok = impl_->step(s) == SQLITE_DONE;
    }
    if (ok && impl_->execute(impl_->commit)) {
        for (Touch& touch : touches) {
            ConversationList::Entry& entry = *touch.entry;
            auto& row = entry.row;
            const int64_t keptBefore = entry.keptFrom;
            row.sortKey = touch.sortKey;
            list.setUnread(&entry, touch.unread);
            row.lastActivity = std::max(row.lastActivity, touch.lastTime);
            entry.lines = touch.trim.lines;
            entry.keptFrom = touch.trim.keptFrom;
            entry.hidden = touch.trim.hidden;
            if (touch.trim.reread) entry.oldest = std::move(touch.trim.oldest);
            entry.oldest.erase(entry.oldest.begin(),
                               entry.oldest.begin() + static_cast<std::ptrdiff_t>(touch.trim.gone));
            list.moveToFront(&entry);
            // Its newest message is the batch's last one of it: a row showing the conversation
            // reads it from here.
            const MessageRow& newest = batch[touch.lastRow];
            entry.latest = newest;
            if (newest.text) entry.latest->elemsJson.clear();
            entry.latestKnown = true;
            // A batch larger than the room's limit hid some of its own oldest lines at once:
            // reads do not see them, so they are not reported as stored either.
            if (entry.keptFrom == keptBefore) continue;
            for (MessageRow& r : batch) {
                if (r.seq != 0 && r.seq < entry.keptFrom && r.type == row.type &&
                    r.receiver == row.receiver) {
                    r.seq = 0;
                    --stored;
                }
            }
        }
        return stored;
    }
    const std::string why = sqlite3_errmsg(impl_->db);
    impl_->execute(impl_->rollback);
    // Conversations made inside the transaction are gone again: read the table afresh.
    impl_->load();
    for (auto& row : batch) row.seq = 0;
    QV_LOGF("im store: a batch of %d messages was not stored: %@", static_cast<int>(batch.size()),
            why);
    return -1;
}

std::vector<MessageStore::MessageRow> MessageStore::history(
    ConversationType type, const std::string& receiver, int count,
    std::optional<int64_t> beforeSeq) const {
    std::vector<MessageRow> rows;
    if (count <= 0) return rows;
    auto* entry = impl_->entry(type, receiver);
    if (!entry) return rows;
    // The newest message alone (a list row's latest line) is held in memory once known.
    const bool newestOnly = count == 1 && !beforeSeq;
    if (newestOnly && entry->latestKnown) {
        if (entry->latest) rows.push_back(*entry->latest);
        return rows;
    }
    auto s = impl_->history->use();
    sqlite3_bind_int64(s, 1, entry->id);
    sqlite3_bind_int64(s, 2, beforeSeq.value_or(std::numeric_limits<int64_t>::max()));
    sqlite3_bind_int(s, 3, count);
    sqlite3_bind_int64(s, 4, entry->keptFrom);
    rows.reserve(static_cast<size_t>(std::min(count, 1000)));
    const bool ok = impl_->run(s, [&](sqlite3_stmt* r) {
        MessageRow row = messageColumns(r);
        row.type = type;
        row.receiver = receiver;
        rows.push_back(std::move(row));
    });
    if (!beforeSeq && ok) {
        entry->latest = rows.empty() ? std::nullopt : std::optional<MessageRow>(rows.front());
        entry->latestKnown = true;
    }
    return rows;
}

std::optional<MessageStore::MessageRow> MessageStore::findMessage(const std::string& msgId) const {
    auto s = impl_->findMessage->use();
    bindText(s, 1, msgId);
    if (impl_->step(s) != SQLITE_ROW) return std::nullopt;
    MessageRow row = messageColumns(s);
    row.type = static_cast<ConversationType>(sqlite3_column_int(s, 7));
    row.receiver = columnText(s, 8);
    return row;
}

bool MessageStore::holdsId(const std::string& msgId) const {
    auto s = impl_->knownId->use();
    bindText(s, 1, msgId);
    return impl_->step(s) == SQLITE_ROW;
}

std::optional<MessageStore::Placement> MessageStore::place(ConversationType type,
                                                           const std::string& receiver,
                                                           const std::string& msgId,
                                                           int64_t seqHint) const {
    int64_t seq = 0;
    int64_t conversation = 0;
    if (seqHint > 0) {
        auto s = impl_->messageAt->use();
        sqlite3_bind_int64(s, 1, seqHint);
        if (impl_->step(s) == SQLITE_ROW && columnText(s, 0) == msgId) {
            seq = seqHint;
            conversation = sqlite3_column_int64(s, 1);
        }
    }
    if (seq == 0) {
        auto s = impl_->messageById->use();
        bindText(s, 1, msgId);
        if (impl_->step(s) != SQLITE_ROW) return std::nullopt;
        seq = sqlite3_column_int64(s, 0);
        conversation = sqlite3_column_int64(s, 1);
    }
    auto* entry = impl_->entry(type, receiver);
    return Placement{seq, entry && entry->id == conversation};
}

void MessageStore::markRead(ConversationType type, const std::string& receiver,
                            std::optional<int64_t> upToSeq) {
    auto* entry = impl_->entry(type, receiver);
    if (!entry) return;
    Statement& mark = upToSeq ? *impl_->markReadUpTo : *impl_->markAllRead;
    auto s = mark.use();
    sqlite3_bind_int64(s, 1, entry->id);
    if (upToSeq) sqlite3_bind_int64(s, 2, *upToSeq);
    // The returned row comes before the write is committed: the row in memory follows only a
    // write that went through.
    std::optional<std::pair<int64_t, int64_t>> marked;
    if (!impl_->run(s, [&](sqlite3_stmt* row) {
            marked.emplace(sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1));
        })) {
        return;
    }
    if (!marked) return;  // already read that far
    impl_->conversations.setUnread(entry, marked->first);
    entry->row.readSeq = marked->second;
}

std::vector<std::string> MessageStore::blackList() const {
    std::vector<std::string> peers;
    auto s = impl_->blackList->use();
    while (impl_->step(s) == SQLITE_ROW) peers.push_back(columnText(s, 0));
    return peers;
}

bool MessageStore::isBlocked(const std::string& peer) const {
    auto s = impl_->isBlocked->use();
    bindText(s, 1, peer);
    return impl_->step(s) == SQLITE_ROW;
}

void MessageStore::addBlackList(const std::vector<std::string>& peers) {
    for (const auto& peer : peers) {
        if (peer.empty()) continue;
        auto s = impl_->addBlocked->use();
        bindText(s, 1, peer);
        impl_->step(s);
    }
}

int MessageStore::removeBlackList(const std::vector<std::string>& peers) {
    int removed = 0;
    for (const auto& peer : peers) {
        auto s = impl_->removeBlocked->use();
        bindText(s, 1, peer);
        if (impl_->step(s) == SQLITE_DONE) removed += sqlite3_changes(impl_->db);
    }
    return removed;
}

bool MessageStore::replaceBlackList(const std::vector<std::string>& peers) {
    if (!impl_->execute(impl_->begin)) return false;
    bool ok = impl_->execute(impl_->clearBlocked);
    for (const auto& peer : peers) {
        if (!ok) break;
        if (peer.empty()) continue;
        auto s = impl_->addBlocked->use();
        bindText(s, 1, peer);
        ok = impl_->step(s) == SQLITE_DONE;
    }
    if (ok && impl_->execute(impl_->commit)) return true;
    impl_->execute(impl_->rollback);
    return false;
}

bool MessageStore::checkpoint() {
    // Only one checkpoint runs at a time: let a background one finish first.
    waitForCheckpoints();
    int logFrames = -1;
    int copiedFrames = -1;
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames,
                                       &copiedFrames);
    return rc == SQLITE_OK && logFrames == copiedFrames;
}

bool MessageStore::damaged() const {
    return impl_->damaged || (impl_->checkpointer && impl_->checkpointer->foundDamage());
}

uint64_t MessageStore::backgroundCheckpoints() const {
    return impl_->checkpointer ? impl_->checkpointer->completed() : 0;
}

void MessageStore::waitForCheckpoints() {
    if (impl_->checkpointer) impl_->checkpointer->waitIdle();
}

}  // namespace im

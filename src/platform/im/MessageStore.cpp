#include "im/MessageStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>

#include "foundation/FileUtil.h"
#include "foundation/Log.h"

namespace im {

namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS conversations(
    id INTEGER PRIMARY KEY,
    type INTEGER NOT NULL,
    receiver TEXT NOT NULL,
    last_activity REAL NOT NULL DEFAULT 0,
    unread INTEGER NOT NULL DEFAULT 0,
    read_seq INTEGER NOT NULL DEFAULT 0,
    deleted INTEGER NOT NULL DEFAULT 0,
    sort_key INTEGER NOT NULL,
    UNIQUE(type, receiver));
CREATE INDEX IF NOT EXISTS conversations_by_order ON conversations(deleted, sort_key);
CREATE TABLE IF NOT EXISTS messages(
    seq INTEGER PRIMARY KEY,
    msg_id TEXT NOT NULL UNIQUE,
    conversation INTEGER NOT NULL REFERENCES conversations(id),
    sender TEXT NOT NULL,
    time REAL NOT NULL,
    is_self INTEGER NOT NULL,
    elems TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS messages_by_conversation ON messages(conversation, seq);
CREATE TABLE IF NOT EXISTS black_list(
    position INTEGER PRIMARY KEY,
    peer TEXT NOT NULL UNIQUE);
)sql";

const char* kConversationColumns =
    "id, type, receiver, last_activity, unread, read_seq, deleted, sort_key";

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

void bindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, i)))
                : std::string();
}

// The message columns every message query starts with: seq, msg_id, sender, time, is_self, elems.
MessageStore::MessageRow messageColumns(sqlite3_stmt* s) {
    MessageStore::MessageRow row;
    row.seq = sqlite3_column_int64(s, 0);
    row.msgId = columnText(s, 1);
    row.sender = columnText(s, 2);
    row.time = sqlite3_column_double(s, 3);
    row.self = sqlite3_column_int(s, 4) != 0;
    row.elemsJson = columnText(s, 5);
    return row;
}

}  // namespace

struct MessageStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    int64_t nextSortKey = 1;

    using StatementPtr = std::unique_ptr<Statement>;
    StatementPtr findConversation, insertConversation, reviveConversation, countConversations,
        conversationAt, deleteConversation, setSortKey, touchConversation, insertMessage, history,
        findMessage, markAllRead, markReadUpTo, blackList, isBlocked, addBlocked, removeBlocked,
        clearBlocked, begin, commit, rollback;

    ~Impl() {
        // Statements must be finalized before the connection closes.
        for (StatementPtr* st : all()) st->reset();
        if (db) sqlite3_close_v2(db);
    }

    std::vector<StatementPtr*> all() {
        return {&findConversation,
                &insertConversation,
                &reviveConversation,
                &countConversations,
                &conversationAt,
                &deleteConversation,
                &setSortKey,
                &touchConversation,
                &insertMessage,
                &history,
                &findMessage,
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

    bool step(const StatementPtr& st) {
        auto s = st->use();
        int rc = sqlite3_step(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    static ConversationRow readConversation(sqlite3_stmt* s) {
        ConversationRow row;
        row.type = static_cast<ConversationType>(sqlite3_column_int(s, 1));
        row.receiver = columnText(s, 2);
        row.lastActivity = sqlite3_column_double(s, 3);
        row.unread = sqlite3_column_int64(s, 4);
        row.readSeq = sqlite3_column_int64(s, 5);
        row.deleted = sqlite3_column_int(s, 6) != 0;
        row.sortKey = sqlite3_column_int64(s, 7);
        return row;
    }

    // (row id, row) of a conversation.
    std::optional<std::pair<int64_t, ConversationRow>> find(ConversationType type,
                                                            const std::string& receiver) {
        auto s = findConversation->use();
        sqlite3_bind_int(s, 1, static_cast<int>(type));
        bindText(s, 2, receiver);
        if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
        return std::make_pair(sqlite3_column_int64(s, 0), readConversation(s));
    }

    // Creates or revives the conversation at the front; returns its row id (0 on failure).
    int64_t ensure(ConversationType type, const std::string& receiver, double now) {
        if (auto found = find(type, receiver)) {
            if (found->second.deleted) {
                auto s = reviveConversation->use();
                sqlite3_bind_int64(s, 1, found->first);
                sqlite3_bind_int64(s, 2, nextSortKey++);
                sqlite3_bind_double(s, 3, now);
                if (sqlite3_step(s) != SQLITE_DONE) return 0;
            }
            return found->first;
        }
        auto s = insertConversation->use();
        sqlite3_bind_int(s, 1, static_cast<int>(type));
        bindText(s, 2, receiver);
        sqlite3_bind_double(s, 3, now);
        sqlite3_bind_int64(s, 4, nextSortKey++);
        if (sqlite3_step(s) != SQLITE_DONE) return 0;
        return sqlite3_last_insert_rowid(db);
    }
};

MessageStore::MessageStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MessageStore::~MessageStore() = default;

std::unique_ptr<MessageStore> MessageStore::open(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<MessageStore> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::filesystem::path file(path);
    if (file.has_parent_path() &&
        !foundation::FileUtil::createDirectories(file.parent_path().string(), 0700)) {
        return fail("cannot create the folder of " + path);
    }
    // Create the file owner-only before SQLite opens it; the journal files inherit its mode.
    if (int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600); fd >= 0) {
        ::close(fd);
    } else {
        return fail("cannot create " + path);
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string why = impl->db ? sqlite3_errmsg(impl->db) : "out of memory";
        return fail("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(impl->db, 2000);
    if (!impl->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"))
        return fail("cannot configure " + path);

    sqlite3_stmt* version = nullptr;
    int current = 0;
    if (sqlite3_prepare_v2(impl->db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW) {
        current = sqlite3_column_int(version, 0);
    }
    sqlite3_finalize(version);
    if (current > kSchemaVersion) return fail(path + " was written by a newer version");
    if (!impl->exec(kSchema)) return fail("cannot create the tables of " + path);
    if (current < kSchemaVersion &&
        !impl->exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) {
        return fail("cannot mark the version of " + path);
    }

    sqlite3* db = impl->db;
    const std::string cols = kConversationColumns;
    auto prepare = [db](Impl::StatementPtr& st, const std::string& sql) {
        st = std::make_unique<Statement>(db, sql);
    };
    prepare(impl->findConversation,
            "SELECT " + cols + " FROM conversations WHERE type = ?1 AND receiver = ?2");
    prepare(impl->insertConversation,
            "INSERT INTO conversations(type, receiver, last_activity, sort_key) "
            "VALUES(?1, ?2, ?3, ?4)");
    prepare(
        impl->reviveConversation,
        "UPDATE conversations SET deleted = 0, sort_key = ?2, last_activity = ?3 WHERE id = ?1");
    prepare(impl->countConversations, "SELECT COUNT(*) FROM conversations WHERE deleted = 0");
    prepare(impl->conversationAt, "SELECT " + cols +
                                      " FROM conversations WHERE deleted = 0 "
                                      "ORDER BY sort_key DESC LIMIT 1 OFFSET ?1");
    // The read mark moves past the kept messages so a revived conversation counts only what
    // arrives after the deletion.
    prepare(impl->deleteConversation,
            "UPDATE conversations SET deleted = 1, unread = 0, read_seq = COALESCE("
            "(SELECT MAX(seq) FROM messages WHERE conversation = conversations.id), read_seq) "
            "WHERE type = ?1 AND receiver = ?2 AND deleted = 0");
    prepare(impl->setSortKey,
            "UPDATE conversations SET sort_key = ?3 WHERE type = ?1 AND receiver = ?2");
    prepare(impl->touchConversation,
            "UPDATE conversations SET deleted = 0, sort_key = ?2, last_activity = "
            "MAX(last_activity, ?3), "
            "unread = unread + ?4 WHERE id = ?1");
    prepare(impl->insertMessage,
            "INSERT OR IGNORE INTO messages(msg_id, conversation, sender, time, is_self, elems) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    prepare(impl->history,
            "SELECT seq, msg_id, sender, time, is_self, elems FROM messages "
            "WHERE conversation = ?1 AND seq < ?2 ORDER BY seq DESC LIMIT ?3");
    prepare(impl->findMessage,
            "SELECT m.seq, m.msg_id, m.sender, m.time, m.is_self, m.elems, c.type, c.receiver "
            "FROM messages m JOIN conversations c ON c.id = m.conversation WHERE m.msg_id = ?1");
    prepare(impl->markAllRead,
            "UPDATE conversations SET unread = 0, read_seq = COALESCE("
            "(SELECT MAX(seq) FROM messages WHERE conversation = ?1), read_seq) WHERE id = ?1");
    // Counts only the received messages after the mark, through the (conversation, seq) index.
    prepare(
        impl->markReadUpTo,
        "UPDATE conversations SET read_seq = ?2, unread = (SELECT COUNT(*) FROM messages "
        "WHERE conversation = ?1 AND seq > ?2 AND is_self = 0) WHERE id = ?1 AND read_seq < ?2");
    prepare(impl->blackList, "SELECT peer FROM black_list ORDER BY position");
    prepare(impl->isBlocked, "SELECT 1 FROM black_list WHERE peer = ?1");
    prepare(impl->addBlocked, "INSERT OR IGNORE INTO black_list(peer) VALUES(?1)");
    prepare(impl->removeBlocked, "DELETE FROM black_list WHERE peer = ?1");
    prepare(impl->clearBlocked, "DELETE FROM black_list");
    prepare(impl->begin, "BEGIN IMMEDIATE");
    prepare(impl->commit, "COMMIT");
    prepare(impl->rollback, "ROLLBACK");
    for (Impl::StatementPtr* st : impl->all()) {
        if (!(*st)->ok()) return fail("cannot prepare the statements of " + path);
    }

    sqlite3_stmt* maxKey = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COALESCE(MAX(sort_key), 0) FROM conversations", -1, &maxKey,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(maxKey) == SQLITE_ROW) {
        impl->nextSortKey = sqlite3_column_int64(maxKey, 0) + 1;
    }
    sqlite3_finalize(maxKey);
    return std::unique_ptr<MessageStore>(new MessageStore(std::move(impl)));
}

const std::string& MessageStore::path() const {
    return impl_->path;
}

bool MessageStore::ensureConversation(ConversationType type, const std::string& receiver,
                                      double now) {
    return impl_->ensure(type, receiver, now) != 0;
}

std::optional<MessageStore::ConversationRow> MessageStore::findConversation(
    ConversationType type, const std::string& receiver) const {
    auto found = impl_->find(type, receiver);
    if (!found) return std::nullopt;
    return found->second;
}

int64_t MessageStore::conversationCount() const {
    auto s = impl_->countConversations->use();
    return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
}

std::optional<MessageStore::ConversationRow> MessageStore::conversationAt(int64_t index) const {
    if (index < 0) return std::nullopt;
    auto s = impl_->conversationAt->use();
    sqlite3_bind_int64(s, 1, index);
    if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
    return Impl::readConversation(s);
}

bool MessageStore::deleteConversation(ConversationType type, const std::string& receiver) {
    auto s = impl_->deleteConversation->use();
    sqlite3_bind_int(s, 1, static_cast<int>(type));
    bindText(s, 2, receiver);
    return sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(impl_->db) > 0;
}

void MessageStore::setOrder(const std::vector<std::pair<ConversationType, std::string>>& front) {
    for (auto it = front.rbegin(); it != front.rend(); ++it) {
        auto s = impl_->setSortKey->use();
        sqlite3_bind_int(s, 1, static_cast<int>(it->first));
        bindText(s, 2, it->second);
        sqlite3_bind_int64(s, 3, impl_->nextSortKey++);
        sqlite3_step(s);
    }
}

int MessageStore::append(std::vector<MessageRow>& batch) {
    if (batch.empty()) return 0;
    if (!impl_->step(impl_->begin)) return -1;
    int stored = 0;
    bool ok = true;
    std::map<std::pair<int, std::string>, int64_t> ids;
    for (auto& row : batch) {
        row.seq = 0;
        auto key = std::make_pair(static_cast<int>(row.type), row.receiver);
        auto it = ids.find(key);
        if (it == ids.end()) {
            int64_t id = impl_->ensure(row.type, row.receiver, row.time);
            if (id == 0) {
                ok = false;
                break;
            }
            it = ids.emplace(key, id).first;
        }
        auto s = impl_->insertMessage->use();
        bindText(s, 1, row.msgId);
        sqlite3_bind_int64(s, 2, it->second);
        bindText(s, 3, row.sender);
        sqlite3_bind_double(s, 4, row.time);
        sqlite3_bind_int(s, 5, row.self ? 1 : 0);
        bindText(s, 6, row.elemsJson);
        if (sqlite3_step(s) != SQLITE_DONE) {
            ok = false;
            break;
        }
        if (sqlite3_changes(impl_->db) == 0) continue;  // already stored
        row.seq = sqlite3_last_insert_rowid(impl_->db);
        ++stored;

        auto t = impl_->touchConversation->use();
        sqlite3_bind_int64(t, 1, it->second);
        sqlite3_bind_int64(t, 2, impl_->nextSortKey++);
        sqlite3_bind_double(t, 3, row.time);
        sqlite3_bind_int(t, 4, row.self ? 0 : 1);
        if (sqlite3_step(t) != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    if (ok && impl_->step(impl_->commit)) return stored;
    impl_->step(impl_->rollback);
    for (auto& row : batch) row.seq = 0;
    QV_LOGF("im store: a batch of %d messages was not stored: %@", static_cast<int>(batch.size()),
            std::string(sqlite3_errmsg(impl_->db)));
    return -1;
}

std::vector<MessageStore::MessageRow> MessageStore::history(
    ConversationType type, const std::string& receiver, int count,
    std::optional<int64_t> beforeSeq) const {
    std::vector<MessageRow> rows;
    if (count <= 0) return rows;
    auto found = impl_->find(type, receiver);
    if (!found) return rows;
    auto s = impl_->history->use();
    sqlite3_bind_int64(s, 1, found->first);
    sqlite3_bind_int64(s, 2, beforeSeq.value_or(std::numeric_limits<int64_t>::max()));
    sqlite3_bind_int(s, 3, count);
    while (sqlite3_step(s) == SQLITE_ROW) {
        MessageRow row = messageColumns(s);
        row.type = type;
        row.receiver = receiver;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<MessageStore::MessageRow> MessageStore::findMessage(const std::string& msgId) const {
    auto s = impl_->findMessage->use();
    bindText(s, 1, msgId);
    if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
    MessageRow row = messageColumns(s);
    row.type = static_cast<ConversationType>(sqlite3_column_int(s, 6));
    row.receiver = columnText(s, 7);
    return row;
}

void MessageStore::markRead(ConversationType type, const std::string& receiver,
                            std::optional<int64_t> upToSeq) {
    auto found = impl_->find(type, receiver);
    if (!found) return;
    Statement& mark = upToSeq ? *impl_->markReadUpTo : *impl_->markAllRead;
    auto s = mark.use();
    sqlite3_bind_int64(s, 1, found->first);
    if (upToSeq) sqlite3_bind_int64(s, 2, *upToSeq);
    sqlite3_step(s);
}

std::vector<std::string> MessageStore::blackList() const {
    std::vector<std::string> peers;
    auto s = impl_->blackList->use();
    while (sqlite3_step(s) == SQLITE_ROW) peers.push_back(columnText(s, 0));
    return peers;
}

bool MessageStore::isBlocked(const std::string& peer) const {
    auto s = impl_->isBlocked->use();
    bindText(s, 1, peer);
    return sqlite3_step(s) == SQLITE_ROW;
}

void MessageStore::addBlackList(const std::vector<std::string>& peers) {
    for (const auto& peer : peers) {
        if (peer.empty()) continue;
        auto s = impl_->addBlocked->use();
        bindText(s, 1, peer);
        sqlite3_step(s);
    }
}

int MessageStore::removeBlackList(const std::vector<std::string>& peers) {
    int removed = 0;
    for (const auto& peer : peers) {
        auto s = impl_->removeBlocked->use();
        bindText(s, 1, peer);
        if (sqlite3_step(s) == SQLITE_DONE) removed += sqlite3_changes(impl_->db);
    }
    return removed;
}

bool MessageStore::replaceBlackList(const std::vector<std::string>& peers) {
    if (!impl_->step(impl_->begin)) return false;
    bool ok = impl_->step(impl_->clearBlocked);
    for (const auto& peer : peers) {
        if (!ok) break;
        if (peer.empty()) continue;
        auto s = impl_->addBlocked->use();
        bindText(s, 1, peer);
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (ok && impl_->step(impl_->commit)) return true;
    impl_->step(impl_->rollback);
    return false;
}

bool MessageStore::checkpoint() {
    int logFrames = -1;
    int copiedFrames = -1;
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames,
                                       &copiedFrames);
    return rc == SQLITE_OK && logFrames == copiedFrames;
}

}  // namespace im

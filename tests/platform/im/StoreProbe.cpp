/*
 * Opens its own read-write SQLite connection on an existing database file and reports every SQL
 * failure through GoogleTest rather than by throwing, so a test keeps running and shows the
 * statement with SQLite's message. rows and exec run SQL on that one connection. damageIndex uses
 * a short-lived probe to checkpoint the log and find the index pages, closes it, and then rewrites
 * those pages in the file directly.
 */
#include "StoreProbe.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qvtest {

StoreProbe::StoreProbe(const std::string& path) {
    // Without SQLITE_OPEN_CREATE a path that holds no database fails this expectation instead of
    // creating an empty file.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK)
        << path;
    // For up to 2000 ms a statement waits for a lock held by the store's own connection rather
    // than failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
}

StoreProbe::~StoreProbe() {
    sqlite3_close_v2(db_);
}

std::vector<std::vector<std::string>> StoreProbe::rows(const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        return out;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        // The column count is read again for every column, and a numeric value comes back in its
        // text form.
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // The byte count is taken after the text conversion, so the length fits that text. A
            // SQL NULL gives a null pointer and becomes the word NULL, which looks the same as a
            // stored text "NULL".
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            row.push_back(
                text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i)))
                     : std::string("NULL"));
        }
        out.push_back(std::move(row));
    }
    // When a step fails partway, the rows read before the failure are still returned along with
    // the added failure.
    if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return out;
}

void StoreProbe::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
    sqlite3_free(error);
}

void StoreProbe::damageIndex(const std::string& path, const std::string& index) {
    std::vector<long> pages;
    long pageSize = 0;
    {
        StoreProbe probe(path);
        // TRUNCATE copies every logged page into the main file and empties the log, so no newer
        // copy of an index page is left for a reader to find instead of the damaged one.
        probe.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        pageSize = std::stol(probe.rows("PRAGMA page_size").at(0).at(0));
        for (const auto& row : probe.rows("SELECT pageno FROM dbstat WHERE name = '" + index +
                                          "' AND pagetype = 'leaf'")) {
            pages.push_back(std::stol(row.at(0)));
        }
    }
    ASSERT_FALSE(pages.empty()) << "no leaf page of " << index;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::string garbage(static_cast<size_t>(pageSize), '\xA5');
    for (long page : pages) {
        // Page numbers start at 1. For example, page 3 of a 4096-byte page size starts at byte
        // 8192.
        file.seekp((page - 1) * pageSize);
        file.write(garbage.data(), pageSize);
    }
    file.flush();
    ASSERT_TRUE(file) << path;
}

}  // namespace qvtest

#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace qvtest {

// A connection of its own on a message store's database, for tests that look at (or change)
// the file under the store: its tables as text, statements run as they are, and damage done
// on purpose.
class StoreProbe {
public:
    explicit StoreProbe(const std::string& path);
    ~StoreProbe();
    StoreProbe(const StoreProbe&) = delete;
    StoreProbe& operator=(const StoreProbe&) = delete;

    // Every row the query returns, each column as text ("NULL" for a null).
    std::vector<std::vector<std::string>> rows(const std::string& sql);
    // Runs the statements; fails the current test when they fail.
    void exec(const std::string& sql);

    // Copies the write-ahead log into the database file, then overwrites the leaf pages of the
    // named index in the file with bytes no page holds: damage that reading the tables does not
    // meet, only a use of the index. Fails the current test when the index has no leaf page.
    static void damageIndex(const std::string& path, const std::string& index);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace qvtest

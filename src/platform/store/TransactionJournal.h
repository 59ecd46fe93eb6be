#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/PaymentTransaction.h"

namespace store {

// The file that keeps the payment queue's unfinished transactions across restarts.
//
// Every save replaces the file atomically and owner-only (0600). A file that cannot be read as
// ours is moved aside to "<path>.corrupt" (or "<path>.corrupt-2" ... when an earlier one is
// still there) with a debug line, and the queue starts empty rather than stop working.
class TransactionJournal {
public:
    explicit TransactionJournal(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // What the file holds; empty when it is missing or was moved aside.
    std::vector<PaymentTransaction> load() const;
    // False (with a debug line) when the file cannot be written.
    bool save(const std::vector<PaymentTransaction>& transactions) const;

    static std::string encode(const std::vector<PaymentTransaction>& transactions);
    // nullopt for anything but a complete file of a known version.
    static std::optional<std::vector<PaymentTransaction>> decode(std::string_view text);

private:
    std::string path_;
};

}  // namespace store

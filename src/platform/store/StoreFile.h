#pragma once

#include <string>

namespace store {

// The store's files (the transaction file, the receipt) are owner-only and replaced in one
// piece.
class StoreFile {
public:
    // Creates the parent folder (0700) when missing, then replaces the file atomically with
    // mode 0600. False when either step fails.
    static bool writeOwnerOnly(const std::string& path, const std::string& bytes);
};

}  // namespace store

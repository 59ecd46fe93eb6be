#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/Json.h"

namespace store {

// The store's files (the transaction file, the receipt) are owner-only and replaced in one
// piece.
class StoreFile {
public:
    // Creates the parent folder (0700) when missing, then replaces the file atomically with
    // mode 0600. False when either step fails.
    static bool writeOwnerOnly(const std::string& path, const std::string& bytes);

    // Keeps a file the store can no longer use by renaming it, in its folder, to
    // "<path>.<tag>", or "<path>.<tag>-2", "-3" ... when that name is taken: an earlier file
    // moved aside is never overwritten. The new path, or nullopt when nothing could be renamed.
    static std::optional<std::string> moveAside(const std::string& path, const std::string& tag);

    // A whole number of a store file within [min, max], exactly as written; nullopt for anything
    // else, so a number too large for its field reads as unreadable rather than cut down to fit.
    static std::optional<std::int64_t> integerIn(const foundation::Json& value, std::int64_t min, std::int64_t max);
};

}  // namespace store

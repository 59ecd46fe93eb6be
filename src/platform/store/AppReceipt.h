#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ReceiptEntry.h"

namespace store {

// The application receipt: the purchases the store made for this app, newest first, and the
// bundle identifier they were made for. The store keeps it as a file under the data folder
// (path(), possibly missing); the app only reads the file's bytes and hands them, Base64
// encoded, to the verification service, which reads them with decode().
//
// File format, version 1, three lines each ending in '\n':
//   QVRECEIPT/1
//   {"bundle_id":"...","in_app":[{"transaction_id":"...","product_id":"...","quantity":1,
//    "purchase_date_ms":1767225600000}, ...]}          (the payload, one line)
//   <HMAC-SHA256 of the payload line under the store's key, lower-case hex>
// The key is the setting "store.receiptKey": a receipt edited or written by anyone without
// it is not authentic.
class AppReceipt {
public:
    enum class Problem { None, Unreadable, NotAuthentic };

    std::string bundleIdentifier;
    std::vector<ReceiptEntry> entries;

    // The file's bytes, signed with `key`.
    std::string encode(std::string_view key) const;
    // Reads file bytes; nullopt, with the reason in `problem`, when they are not a receipt of
    // a known version (Unreadable) or not signed with `key` (NotAuthentic).
    static std::optional<AppReceipt> decode(std::string_view bytes, std::string_view key,
                                            Problem* problem = nullptr);

    // The app's receipt file: "receipt" in the store's folder under the data folder.
    static std::string path();
    // The receipt file in a store folder.
    static std::string pathIn(const std::string& storeFolder) { return storeFolder + "/receipt"; }
    // The key of the setting "store.receiptKey".
    static std::string signingKey();

    // The receipt file at `path` read and checked with the signing key; nullopt when it is
    // missing, unreadable or not authentic.
    static std::optional<AppReceipt> read(const std::string& path);
    // Adds `entry` first in the receipt at `path` for `bundleIdentifier` and writes it back
    // atomically, owner-only. A missing receipt is started; a bad one (unreadable, not
    // authentic) is moved aside to "<path>.corrupt", one of another bundle to
    // "<path>.other-bundle" (numbered when taken, see StoreFile::moveAside) with a debug line,
    // and a new one started. False when the file cannot be written or the old one cannot be
    // moved aside.
    static bool add(const std::string& path, const std::string& bundleIdentifier,
                    const ReceiptEntry& entry);
    // Writes `receipt` to `path` atomically, owner-only.
    static bool write(const std::string& path, const AppReceipt& receipt);

    bool operator==(const AppReceipt&) const = default;
};

}  // namespace store

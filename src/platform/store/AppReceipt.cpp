/*
 * Encodes, checks and updates the signed receipt file. encode writes the magic line, a one-line
 * JSON payload and an HMAC-SHA256 hex tag of that payload. decode checks the framing, then the
 * tag, and only then parses the JSON. read and write apply the key from settings to a file, and
 * add reads the file, puts one entry first and rewrites it.
 */
#include "store/AppReceipt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "crypto/CryptoLibrary.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "store/PaymentQueue.h"
#include "store/StoreFile.h"

namespace store {

namespace {
constexpr std::string_view kMagic = "QVRECEIPT/1";

std::string hmacHex(std::string_view key, std::string_view data) {
    crypto::CryptoLibrary::start();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The tag covers only the payload line's bytes, not the magic line or any newline; SHA-256
    // gives 32 bytes, so the hex tag is 64 characters.
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    return foundation::Text::hexPairs(
        std::string_view(reinterpret_cast<const char*>(digest), length));
}

// The next line of `text` from `pos` (which moves past its '\n'); nullopt without a '\n'.
std::optional<std::string_view> nextLine(std::string_view text, std::size_t& pos) {
    // A final line with no '\n' after it is not returned, so a file missing its last newline fails
    // decode as unreadable.
    const auto end = text.find('\n', pos);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    return line;
}

std::optional<ReceiptEntry> entryFrom(const foundation::Json& item) {
    const auto& id = foundation::jsonMember(item, "transaction_id");
    const auto& product = foundation::jsonMember(item, "product_id");
    // A quantity outside int's range, or anything else integerIn does not accept, leaves it empty
    // and rejects the whole entry; the date is limited to int64 the same way.
    const auto quantity = StoreFile::integerIn(foundation::jsonMember(item, "quantity"), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max());
    const auto date = StoreFile::integerIn(foundation::jsonMember(item, "purchase_date_ms"),
                                           std::numeric_limits<std::int64_t>::min(),
                                           std::numeric_limits<std::int64_t>::max());
    if (!id.is_string() || !product.is_string() || !quantity || !date) return std::nullopt;
    return ReceiptEntry{id.get<std::string>(), product.get<std::string>(), static_cast<int>(*quantity), *date};
}
}  // namespace

std::string AppReceipt::encode(std::string_view key) const {
    foundation::OrderedJson inApp = foundation::OrderedJson::array();
    for (const auto& entry : entries) {
        inApp.push_back({{"transaction_id", entry.transactionIdentifier},
                         {"product_id", entry.productIdentifier},
                         {"quantity", entry.quantity},
                         {"purchase_date_ms", entry.purchaseDateMs}});
    }
    const foundation::OrderedJson payload = {{"bundle_id", bundleIdentifier}, {"in_app", inApp}};
    const std::string line = foundation::toJsonText(payload);
    std::string out;
    // The 64 hex characters of the tag and the three newlines fit in the 68 extra bytes.
    out.reserve(kMagic.size() + line.size() + 68);
    out.append(kMagic).append("\n").append(line).append("\n").append(hmacHex(key, line)).append("\n");
    return out;
}

std::optional<AppReceipt> AppReceipt::decode(std::string_view bytes, std::string_view key,
                                             Problem* problem) {
    auto fail = [problem](Problem why) -> std::optional<AppReceipt> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    std::size_t pos = 0;
    const auto magic = nextLine(bytes, pos);
    const auto payload = nextLine(bytes, pos);
    const auto signature = nextLine(bytes, pos);
    // Exactly three lines and nothing after them: pos must land on the end, so trailing bytes or a
    // fourth line make the file unreadable.
    if (!magic || *magic != kMagic || !payload || !signature || pos != bytes.size()) {
        return fail(Problem::Unreadable);
    }
    // The tag is checked before any JSON parsing, so a payload that is not signed with the key is
    // never parsed.
    const std::string expected = hmacHex(key, *payload);
    // The length is compared first because CRYPTO_memcmp reads a fixed number of bytes; the
    // comparison itself takes the same time wherever the first differing character is.
    if (signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
        return fail(Problem::NotAuthentic);
    }
    foundation::Json root;
    // A correctly signed payload can still be unreadable, for example JSON that is not an object
    // or lacks a member.
    if (!foundation::parseJsonObject(*payload, root)) return fail(Problem::Unreadable);
    const auto& bundle = foundation::jsonMember(root, "bundle_id");
    const auto& inApp = foundation::jsonMember(root, "in_app");
    if (!bundle.is_string() || !inApp.is_array()) return fail(Problem::Unreadable);
    AppReceipt receipt;
    receipt.bundleIdentifier = bundle.get<std::string>();
    for (const auto& item : inApp) {
        auto entry = entryFrom(item);
        // One bad entry fails the whole receipt; it is not skipped.
        if (!entry) return fail(Problem::Unreadable);
        receipt.entries.push_back(std::move(*entry));
    }
    if (problem) *problem = Problem::None;
    return receipt;
}

std::string AppReceipt::path() {
    return pathIn(PaymentQueue::defaultQueue().folder());
}

std::string AppReceipt::signingKey() {
    return foundation::Settings::shared().get("store.receiptKey");
}

std::optional<AppReceipt> AppReceipt::read(const std::string& path) {
    const auto bytes = foundation::FileUtil::readFile(path);
    // Both Unreadable and NotAuthentic come back as plain nullopt here; the reason is dropped.
    return bytes ? decode(*bytes, signingKey()) : std::nullopt;
}

bool AppReceipt::add(const std::string& path, const std::string& bundleIdentifier,
                     const ReceiptEntry& entry) {
    auto receipt = read(path);
    // A missing file, an unreadable or unauthentic one and one of another bundle all lead to a
    // new, empty receipt.
    if (!receipt || receipt->bundleIdentifier != bundleIdentifier) {
        // Whatever the old file held stays on disk: a receipt cut short, signed with an earlier
        // key or made for another bundle may still be wanted. Anything but a plain file at the
        // path is not ours to move; the write below then fails.
        if (foundation::FileUtil::isRegularFile(path)) {
            // A receipt that decoded but names another bundle gets the "other-bundle" suffix;
            // anything that failed to read gets "corrupt".
            const char* tag = receipt ? "other-bundle" : "corrupt";
            const auto aside = StoreFile::moveAside(path, tag);
            if (!aside) {
                QV_LOGF("store: could not move the old receipt %@ aside; keeping it", path);
                // Nothing is written when the old file cannot be moved aside, so it is never
                // overwritten.
                return false;
            }
            QV_LOGF("store: the receipt was %@; moved aside to %@, starting a new one",
                    std::string(receipt ? "of another bundle" : "unreadable"), *aside);
        }
        receipt = AppReceipt{bundleIdentifier, {}};
    }
    // Inserting at the front keeps entries newest first, which PaymentQueue::restore relies on
    // when it takes the first match.
    receipt->entries.insert(receipt->entries.begin(), entry);
    return write(path, *receipt);
}

bool AppReceipt::write(const std::string& path, const AppReceipt& receipt) {
    return StoreFile::writeOwnerOnly(path, receipt.encode(signingKey()));
}

}  // namespace store

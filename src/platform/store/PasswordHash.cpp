/*
 * Keeps secrets as PBKDF2-HMAC-SHA256 records. make draws a fresh 16-byte salt and derives a hex
 * hash. matches decodes the record's salt and hash, derives again with the record's own count and
 * compares in constant time. The JSON pair moves records to and from storage, refusing counts
 * outside 1 to kMaxIterations.
 */
#include "store/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/Random.h"
#include "foundation/Text.h"

namespace store {

namespace {
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
}  // namespace

PasswordHash::Record PasswordHash::make(std::string_view secret, int iterations) {
    const std::string salt = foundation::Random::secureBytes(kSaltBytes);
    // The record keeps the salt as hex, but derive is given its raw bytes; matches decodes the hex
    // back before deriving.
    return {foundation::Text::hexPairs(salt), derive(secret, salt, iterations), iterations};
}

bool PasswordHash::matches(const Record& record, std::string_view secret) {
    const auto salt = foundation::Text::fromHexPairs(record.salt);
    const auto expected = foundation::Text::fromHexPairs(record.hash);
    // Checked before deriving, so a record naming, say, 10,000,000 rounds is refused at once
    // instead of being run.
    if (!salt || salt->empty() || !expected || expected->size() != kHashBytes ||
        record.iterations < 1 || record.iterations > kMaxIterations)
        return false;
    // A failed derive gives "", which the checks on actual then reject.
    const auto actual = foundation::Text::fromHexPairs(derive(secret, *salt, record.iterations));
    return actual && actual->size() == kHashBytes &&
           CRYPTO_memcmp(actual->data(), expected->data(), kHashBytes) == 0;
}

std::string PasswordHash::derive(std::string_view secret, std::string_view salt, int iterations) {
    // The size limits keep the casts to int that the OpenSSL call takes from overflowing.
    if (iterations < 1 ||
        secret.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        salt.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    std::array<unsigned char, kHashBytes> out{};
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        return {};
    }
    return foundation::Text::hexPairs(
        std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

foundation::Json PasswordHash::toJson(const Record& record) {
    return {{"salt", record.salt}, {"hash", record.hash}, {"iterations", record.iterations}};
}

std::optional<PasswordHash::Record> PasswordHash::fromJson(const foundation::Json& json) {
    const auto salt = foundation::jsonText(json, "salt");
    const auto hash = foundation::jsonText(json, "hash");
    // Read as a 64-bit integer, so a very large count is refused by the range check before the
    // cast to int.
    const auto iterations = foundation::jsonInt64(json, "iterations");
    if (!salt || salt->empty() || !hash || hash->empty() || !iterations || *iterations < 1 ||
        *iterations > kMaxIterations) {
        return std::nullopt;
    }
    return Record{*salt, *hash, static_cast<int>(*iterations)};
}

}  // namespace store

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Json.h"

namespace store {

// A secret kept so that it can be checked and never read back: PBKDF2-HMAC-SHA256 over a salt
// of its own, slow on purpose, so a copy of the file that holds it does not give the secret
// away. The record names its iteration count, so records made with another count still check.
class PasswordHash {
public:
    static constexpr int kIterations = 100'000;
    // The most rounds a record may name: one of more is not checked (it could take any time).
    static constexpr int kMaxIterations = 10 * kIterations;

    struct Record {
        std::string salt;  // hex
        std::string hash;  // hex, 32 bytes
        int iterations = kIterations;
    };

    // A record of `secret` over a new random salt.
    static Record make(std::string_view secret, int iterations = kIterations);
    // Whether `secret` is the one `record` was made of (compared in constant time). A record
    // that is not whole (no salt, a hash of another length, iterations outside 1 to
    // kMaxIterations) matches nothing.
    static bool matches(const Record& record, std::string_view secret);

    // The derived key, hex: PBKDF2-HMAC-SHA256 of `secret` over the salt's bytes; "" when the
    // iteration count is below 1.
    static std::string derive(std::string_view secret, std::string_view salt, int iterations);

    // A record as a JSON object ({"salt", "hash", "iterations"}), and back; nullopt for one
    // that is not whole (iterations outside 1 to kMaxIterations included).
    static foundation::Json toJson(const Record& record);
    static std::optional<Record> fromJson(const foundation::Json& json);
};

}  // namespace store

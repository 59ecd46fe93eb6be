#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/Json.h"
#include "fixtures/PasswordHash.h"

using fixtures::PasswordHash;

// The derivation is the standard one: known PBKDF2-HMAC-SHA256 outputs.
TEST(PasswordHashTest, DerivesTheStandardKeys) {
    struct Case {
        int iterations;
        const char* hex;
    };
    const std::vector<Case> cases = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordHash::derive("password", "salt", c.iterations), c.hex) << c.iterations;
    }
    EXPECT_EQ(PasswordHash::derive("password", "salt", 0), "");
}

// A record checks its own secret only, never holds it, and two records of one secret differ
// by their salt; a record read back from its JSON checks alike, a damaged one matches nothing.
TEST(PasswordHashTest, ARecordChecksItsSecretOnlyAndSurvivesItsJson) {
    const PasswordHash::Record record = PasswordHash::make("123456", 1000);
    EXPECT_TRUE(PasswordHash::matches(record, "123456"));
    for (const char* other : {"", "12345", "1234567", "654321", "123456 "}) {
        EXPECT_FALSE(PasswordHash::matches(record, other)) << other;
    }
    const foundation::Json json = PasswordHash::toJson(record);
    EXPECT_EQ(foundation::toJsonText(json).find("123456"), std::string::npos);
    EXPECT_NE(PasswordHash::make("123456", 1000).salt, record.salt);

    const auto back = PasswordHash::fromJson(json);
    ASSERT_TRUE(back);
    EXPECT_TRUE(PasswordHash::matches(*back, "123456"));

    PasswordHash::Record cut = record;
    cut.hash.resize(cut.hash.size() - 2);
    PasswordHash::Record noSalt = record;
    noSalt.salt.clear();
    PasswordHash::Record notHex = record;
    notHex.hash[0] = 'z';
    for (const auto& damaged : {cut, noSalt, notHex})
        EXPECT_FALSE(PasswordHash::matches(damaged, "123456"));
    EXPECT_FALSE(PasswordHash::fromJson({{"salt", record.salt}, {"hash", record.hash}}));
    EXPECT_FALSE(
        PasswordHash::fromJson({{"salt", record.salt}, {"hash", record.hash}, {"iterations", 0}}));
    // A record of more rounds than any it makes would hold its check up for any time: refused.
    EXPECT_FALSE(PasswordHash::fromJson(
        {{"salt", record.salt}, {"hash", record.hash}, {"iterations", PasswordHash::kMaxIterations + 1}}));
    PasswordHash::Record endless = record;
    endless.iterations = std::numeric_limits<int>::max();
    EXPECT_FALSE(PasswordHash::matches(endless, "123456"));
}

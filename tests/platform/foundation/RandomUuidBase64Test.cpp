/*
 * Checks the foundation random source, UUID generator and Base64 codec through their public calls
 * alone. Seeded Random engines must repeat their sequences. The shared engine and the secure
 * source feed Uuid::v4 and the secure string helpers, and Regex::fullMatch serves as the format
 * checker throughout. Base64 is checked in both directions on short fixed vectors, and on a large
 * pseudo-random blob whose encoded length and single-line form are asserted.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/Base64.h"
#include "foundation/Random.h"
#include "foundation/Regex.h"
#include "foundation/Uuid.h"

namespace foundation {
namespace {

TEST(RandomTest, SeededSequenceRepeatsAndIsTheSameOnEveryMachine) {
    Random::seed(42);
    std::vector<std::int64_t> first;
    // Twenty draws from the shared engine are kept. The second loop compares against them by
    // index, so both loops must draw the same count.
    for (int i = 0; i < 20; ++i) first.push_back(Random::shared().uniform(0, 1000));
    // Reseeding the shared engine must restart its sequence from the first value.
    Random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::shared().uniform(0, 1000), first[i]);

    // The engine is the standard's mt19937_64, whose 10000th output is fixed by the standard.
    Random r(5489);
    std::uint64_t v = 0;
    // Only the last value is kept; the loop exists to step the engine seeded with 5489 ten
    // thousand times.
    for (int i = 0; i < 10000; ++i) v = r.nextU64();
    EXPECT_EQ(v, 9981545732273789042ull);
}

TEST(RandomTest, RangesAreInclusiveAndFullyCovered) {
    Random r(7);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t v = r.uniform(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    // All seven values from -3 through 3 must appear in 2000 draws, which proves both bounds are
    // inclusive.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.uniform(5, 5), 5);
    // A reversed range (low 5, high 1) yields the low bound rather than failing.
    EXPECT_EQ(r.uniform(5, 1), 5);
    // below(0) and below(1) both give 0, so an empty or one-value bound is accepted.
    EXPECT_EQ(r.below(0), 0u);
    EXPECT_EQ(r.below(1), 0u);
    (void)r.uniform(INT64_MIN, INT64_MAX);  // the whole range must not overflow
    for (int i = 0; i < 1000; ++i) {
        const double u = r.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(RandomTest, SecureSourceGivesFreshValues) {
    // Two 32-byte draws must differ; equal output would mean the source repeats between calls.
    EXPECT_NE(Random::secureBytes(32), Random::secureBytes(32));
    const std::string key = Random::secureString(16);
    EXPECT_EQ(key.size(), 16u);
    // Without an alphabet argument, only ASCII letters and digits appear.
    EXPECT_TRUE(Regex::fullMatch("[0-9a-zA-Z]{16}", key));
    EXPECT_TRUE(Regex::fullMatch("[ab]{40}", Random::secureString(40, "ab")));
    // An empty alphabet yields an empty string even for a nonzero length.
    EXPECT_EQ(Random::secureString(5, ""), "");
    for (int i = 0; i < 100; ++i) ASSERT_LT(Random::secureBelow(10), 10u);
}

TEST(UuidTest, UpperCaseVersion4) {
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = Uuid::v4();
        // The pattern requires upper-case hex digits, version nibble 4, and a variant digit of 8,
        // 9, A or B.
        ASSERT_TRUE(Regex::fullMatch(
            "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}", id))
            << id;
        ids.insert(id);
    }
    // Any repeated id would shrink the set below 1000.
    EXPECT_EQ(ids.size(), 1000u);

    Random a(1), b(1);
    // Given engines seeded alike, v4 produces the same id from each.
    EXPECT_EQ(Uuid::v4(a), Uuid::v4(b));
    // isValid accepts lower case even though v4 emits upper case. The rejected inputs cover
    // missing dashes, a non-hex digit and empty text.
    EXPECT_TRUE(Uuid::isValid("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
    EXPECT_FALSE(Uuid::isValid("E621E1F8C36C495A93FC0C247A3E6E5F"));
    EXPECT_FALSE(Uuid::isValid("E621E1F8-C36C-495A-93FC-0C247A3E6E5G"));
    EXPECT_FALSE(Uuid::isValid(""));
}

TEST(Base64Test, StandardVectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "+/+/"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(plain), encoded);
        EXPECT_EQ(Base64::decode(encoded), plain) << encoded;
    }
    // With the padding left off, decoding still works, yet "Zg=" with a single '=' is rejected
    // below.
    EXPECT_EQ(Base64::decode("Zg"), "f") << "missing padding is accepted";
    // The true argument lets CRLF breaks inside the input be skipped. Without it, a newline fails,
    // as "Zm9v\n" in the bad list shows.
    EXPECT_EQ(Base64::decode("Zm9v\r\nYmFy", true), "foobar");
    // The bad inputs cover a non-alphabet character, a lone character, short padding, data after
    // padding, a second padded group, a stray newline, excess '=' and a leading '='.
    for (const char* bad : {"Zm9v!", "Z", "Zg=", "Zg=a", "Zg==Zg==", "Zm9v\n", "Zm9vY===", "=Zg"}) {
        EXPECT_EQ(Base64::decode(bad), std::nullopt) << bad;
    }
}

TEST(Base64Test, LargeBinaryRoundTripOnOneLine) {
    Random r(99);
    // 300 KiB plus one byte is 307201 bytes, which leaves one byte over after whole 3-byte groups,
    // so the output ends in "==".
    std::string bytes(300 * 1024 + 1, '\0');
    for (char& c : bytes) c = static_cast<char>(r.below(256));
    const std::string encoded = Base64::encode(bytes);
    // The padded length is ceil(n/3)*4. For n = 307201 that is 102401 groups, or 409604
    // characters.
    EXPECT_EQ(encoded.size(), (bytes.size() + 2) / 3 * 4);
    // No line breaks are inserted, even at this size.
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64::decode(encoded), bytes);
}

}  // namespace
}  // namespace foundation

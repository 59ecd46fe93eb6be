// OpenSSL's exit-time clean-up frees its state from the exiting thread while other threads may
// still use it (a connection thread ending frees its own per-thread state: a double free). The
// first start of OpenSSL in a process decides whether that clean-up runs, so each first use of
// OpenSSL in the program must start it without. Each case runs in a fresh run of this program,
// which ends through exit(): a clean-up handler OpenSSL runs then shows on standard error.
#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "crypto/CryptoLibrary.h"
#include "net/HttpSessionClient.h"
#include "store/AppReceipt.h"
#include "webimage/Sha256.h"

namespace {

constexpr char kCleanUpRan[] = "OpenSSL's exit-time clean-up ran";

struct FirstUse {
    std::string name;
    std::function<void()> use;
    bool cleanUpRuns = false;
};

void plainDigest() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest("x", 1, out, &length, EVP_sha256(), nullptr);
}

class CryptoLibraryTest : public ::testing::TestWithParam<FirstUse> {};

TEST_P(CryptoLibraryTest, TheFirstUseDecidesWhetherOpenSslCleansUpAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FirstUse& first = GetParam();
    const testing::Matcher<const std::string&> printed =
        first.cleanUpRuns ? testing::Matcher<const std::string&>(testing::HasSubstr(kCleanUpRan))
                          : testing::Not(testing::HasSubstr(kCleanUpRan));
    EXPECT_EXIT(
        {
            first.use();
            plainDigest();  // whatever else the program does with OpenSSL later
            OPENSSL_atexit(+[] { std::fprintf(stderr, "%s\n", kCleanUpRan); });
            std::exit(0);
        },
        testing::ExitedWithCode(0), printed);
}

INSTANTIATE_TEST_SUITE_P(
    FirstUses, CryptoLibraryTest,
    testing::Values(
        // What the check sees when nobody started OpenSSL first.
        FirstUse{"APlainCall", [] { plainDigest(); }, true},
        FirstUse{"TheLibrarysStart", [] { crypto::CryptoLibrary::start(); }},
        FirstUse{"ACacheFileName",
                 [] { (void)webimage::Sha256::hex("https://example.invalid/a.png"); }},
        FirstUse{"AReceiptsSignature", [] { (void)store::AppReceipt{}.encode("key"); }},
        // libcurl starts OpenSSL for its TLS when the first client is made.
        FirstUse{"TheFirstHttpClient", [] { net::HttpSessionClient client; }}),
    [](const testing::TestParamInfo<FirstUse>& info) { return info.param.name; });

}  // namespace

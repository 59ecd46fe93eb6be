/*
 * Checks the lazy library loader in its two modes. symbol() ends the process with a message when
 * the library or a name is missing. tryLoad(), error() and findSymbol() report the same failures
 * as false, an error text and null, and the program carries on. The shared curl instance is the
 * library known to load, and a made-up file name is the one that cannot.
 */
#include <gtest/gtest.h>

#include "libload/CurlLibrary.h"
#include "libload/LazyLibrary.h"

using libload::CurlLibrary;
using libload::LazyLibrary;

TEST(LazyLibraryDeathTest, AMissingLibraryOrSymbolEndsTheProcessWithAMessage) {
    // EXPECT_DEATH runs the statement in a child process, so the fatal exit does not end the test
    // run; the message pattern is matched against what the child writes to standard error.
    EXPECT_DEATH(LazyLibrary("libquenvox-missing.so.0").symbol("anything"),
                 "quenvox: cannot load libquenvox-missing.so.0");
    EXPECT_DEATH(CurlLibrary::shared().symbol("quenvox_missing_symbol"),
                 "quenvox: no quenvox_missing_symbol in libcurl");
}

TEST(LazyLibraryTest, OpensTheLibraryOnceAndFindsItsSymbols) {
    LazyLibrary& curl = CurlLibrary::shared();
    using Version = const char* (*)();
    // The symbol comes back as void*, so it is cast to the real function type before calling;
    // curl_version takes no arguments and returns a string.
    const auto version = reinterpret_cast<Version>(curl.symbol("curl_version"));
    ASSERT_NE(version, nullptr);
    // rfind with position 0 can only match at the start, so this is 0 only when the text begins
    // with libcurl/.
    EXPECT_EQ(std::string(version()).rfind("libcurl/", 0), 0u);
    // A second lookup of the same name must give the same address the first one returned.
    EXPECT_EQ(curl.symbol("curl_version"), reinterpret_cast<void*>(version));
}

TEST(LazyLibraryTest, AnOptionalLibraryThatIsMissingIsReportedNotFatal) {
    LazyLibrary missing("libquenvox-missing.so.0");
    EXPECT_EQ(missing.error(), "") << "nothing tried yet";
    EXPECT_FALSE(missing.tryLoad());
    EXPECT_NE(missing.error().find("cannot load libquenvox-missing.so.0"), std::string::npos) << missing.error();
    EXPECT_FALSE(missing.tryLoad()) << "a failed open stays failed";
    EXPECT_EQ(missing.findSymbol("anything"), nullptr);

    LazyLibrary& curl = CurlLibrary::shared();
    EXPECT_TRUE(curl.tryLoad());
    EXPECT_EQ(curl.error(), "");
    // For a name that exists, the non-fatal and the fatal lookups agree.
    EXPECT_EQ(curl.findSymbol("curl_version"), curl.symbol("curl_version"));
    EXPECT_EQ(curl.findSymbol("quenvox_missing_symbol"), nullptr) << "a missing symbol is null, not fatal";
}

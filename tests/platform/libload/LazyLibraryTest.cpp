#include <gtest/gtest.h>

#include "libload/CurlLibrary.h"
#include "libload/LazyLibrary.h"

using libload::CurlLibrary;
using libload::LazyLibrary;

TEST(LazyLibraryDeathTest, AMissingLibraryOrSymbolEndsTheProcessWithAMessage) {
    EXPECT_DEATH(LazyLibrary("libquenvox-missing.so.0").symbol("anything"),
                 "quenvox: cannot load libquenvox-missing.so.0");
    EXPECT_DEATH(CurlLibrary::shared().symbol("quenvox_missing_symbol"),
                 "quenvox: no quenvox_missing_symbol in libcurl");
}

TEST(LazyLibraryTest, OpensTheLibraryOnceAndFindsItsSymbols) {
    LazyLibrary& curl = CurlLibrary::shared();
    using Version = const char* (*)();
    const auto version = reinterpret_cast<Version>(curl.symbol("curl_version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version()).rfind("libcurl/", 0), 0u);
    EXPECT_EQ(curl.symbol("curl_version"), reinterpret_cast<void*>(version));
}

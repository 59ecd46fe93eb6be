/*
 * Checks that a NamedException thrown and caught as a std::exception can be cast back and still
 * reports its name and reason, apart and joined by what().
 */
#include <gtest/gtest.h>

#include <exception>

#include "foundation/NamedException.h"

using foundation::NamedException;

TEST(NamedExceptionTest, CarriesItsNameAndReason) {
    try {
        throw NamedException("TabSetup", "as many item attributes as tabs, please");
    } catch (const std::exception& e) {
        const auto* named = dynamic_cast<const NamedException*>(&e);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->name(), "TabSetup");
        EXPECT_EQ(named->reason(), "as many item attributes as tabs, please");
        EXPECT_STREQ(e.what(), "TabSetup: as many item attributes as tabs, please");
    }
}

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/QvTest.h"

namespace qvtest {

// Golden files: expected texts under tests/golden/<name>.txt.
//
//   EXPECT_TRUE(Golden::matches("ui/view_tree_basic", ViewDump::dump(*root)));
//
// With QV_UPDATE_GOLDEN=1 in the environment the file is (re)written with
// the actual text and the check passes; review the diff before committing.
class Golden {
public:
    static ::testing::AssertionResult matches(const std::string& name, const std::string& actual);
    // Where the golden files live (QV_TEST_SOURCE_DIR/tests/golden, else next
    // to this source tree).
    static std::string directory();
};

}  // namespace qvtest

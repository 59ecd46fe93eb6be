#pragma once

// Tests reach the automation library's ScreenFinder under the test-support name.
#include "automation/ScreenFinder.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::ScreenFinder;
}  // namespace qvtest

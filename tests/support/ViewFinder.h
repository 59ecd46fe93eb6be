#pragma once

// Tests reach the automation library's ViewFinder under the test-support name.
#include "automation/ViewFinder.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::ViewFinder;
}  // namespace qvtest

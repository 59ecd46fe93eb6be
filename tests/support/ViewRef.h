#pragma once

// Tests reach the automation library's ViewRef under the test-support name.
#include "automation/ViewRef.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::ViewRef;
}  // namespace qvtest

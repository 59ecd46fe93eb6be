#pragma once

// Tests reach the automation library's ViewDump under the test-support name.
#include "automation/ViewDump.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::ViewDump;
}  // namespace qvtest

#pragma once

// Tests reach the automation library's ListDriver under the test-support name.
#include "automation/ListDriver.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::ListDriver;
}  // namespace qvtest

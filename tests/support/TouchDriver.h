#pragma once

// Tests reach the automation library's TouchDriver under the test-support name.
#include "automation/TouchDriver.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::TouchDriver;
}  // namespace qvtest

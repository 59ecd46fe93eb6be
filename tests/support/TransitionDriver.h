#pragma once

// Tests reach the automation library's TransitionDriver under the test-support name.
#include "automation/TransitionDriver.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::TransitionDriver;
}  // namespace qvtest

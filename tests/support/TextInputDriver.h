#pragma once

// Tests reach the automation library's TextInputDriver under the test-support name.
#include "automation/TextInputDriver.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::TextInputDriver;
}  // namespace qvtest

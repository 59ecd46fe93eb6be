#pragma once

// Tests reach the automation library's WidgetFinder under the test-support name.
#include "automation/WidgetFinder.h"
#include "support/QvTest.h"

namespace qvtest {
using automation::WidgetFinder;
}  // namespace qvtest

#pragma once

#include "support/DirectSubviews.h"

namespace tagtest {

// The direct subviews of `view` that are a T, in the view's order (the chips of a tag view).
using qvtest::directSubviews;

}  // namespace tagtest

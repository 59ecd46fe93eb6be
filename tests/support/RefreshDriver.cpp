#include "support/RefreshDriver.h"

#include "foundation/RunLoop.h"
#include "support/ListDriver.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"

namespace ui::testing {

bool RefreshDriver::pullToRefresh(ScrollView& scroll) {
    // Past the edge the content moves at half the finger's speed: drag four
    // header heights to pull two past the top.
    if (!ListDriver::drag(scroll, {0, 4 * RefreshControl::kHeaderHeight}, 0.5, 20)) return false;
    foundation::RunLoop::main().runUntilIdle();
    return true;
}

void RefreshDriver::scrollFooterIntoView(ScrollView& scroll) {
    ListDriver::scrollToEnd(scroll);
    foundation::RunLoop::main().runUntilIdle();
}

}  // namespace ui::testing

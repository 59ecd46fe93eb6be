#include "support/RefreshDriver.h"

#include "foundation/RunLoop.h"
#include "support/ListDriver.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"

namespace qvtest {

using namespace ui;

bool RefreshDriver::pullToRefresh(ViewRef<ScrollView> scroll) {
    // Past the edge the content moves at half the finger's speed: drag four
    // header heights to pull two past the top. The drag settles the bounce and runs the
    // posted work.
    return ListDriver::drag(scroll, {0, 4 * RefreshControl::kHeaderHeight}, 0.5, 20);
}

void RefreshDriver::scrollFooterIntoView(ViewRef<ScrollView> scroll) {
    ListDriver::scrollToEnd(scroll);
    foundation::RunLoop::main().runUntilIdle();
}

}  // namespace qvtest

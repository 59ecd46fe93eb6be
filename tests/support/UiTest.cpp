#include "support/UiTest.h"

#include "ui/AnimationEngine.h"
#include "ui/Transaction.h"
#include "ui/ViewAnimation.h"

namespace {
void resetToolkit() {
    ui::AnimationEngine::shared().reset();
    ui::ViewAnimation::reset();
    ui::Transaction::reset();
}
}  // namespace

void UiTest::SetUp() {
    MainLoopTest::SetUp();
    resetToolkit();
    ui::AnimationEngine::shared().setRecording(true);
    window_ = ui::testing::TestWindow::make();
}

void UiTest::TearDown() {
    window_.reset();
    resetToolkit();
    MainLoopTest::TearDown();
}

/*
 * Gives each toolkit test a fresh main loop and reset toolkit state (animations, transactions,
 * alerts, toasts, keyboard avoidance) around a screen-sized window.
 */
#include "support/UiTest.h"

#include "ui/AnimationEngine.h"
#include "ui/BlockAlertView.h"
#include "ui/KeyboardAvoider.h"
#include "ui/ModalAlertView.h"
#include "ui/ToastView.h"
#include "ui/Transaction.h"
#include "ui/ViewAnimation.h"

namespace {
void resetToolkit() {
    ui::AnimationEngine::shared().reset();
    ui::ViewAnimation::reset();
    ui::Transaction::reset();
    ui::BlockAlertView::dismissAll();
    ui::ModalAlertView::dismissAll();
    ui::ToastView::setQueueEnabled(true);
    ui::KeyboardAvoider::shared().reset();
}
}  // namespace

namespace qvtest {

void UiTest::SetUp() {
    MainLoopTest::SetUp();
    resetToolkit();
    ui::AnimationEngine::shared().setRecording(true);
    window_ = TestWindow::make();
}

void UiTest::TearDown() {
    // The window is released before the reset and the loop teardown, so neither of them still sees
    // this test's views.
    window_.reset();
    resetToolkit();
    MainLoopTest::TearDown();
}

}  // namespace qvtest

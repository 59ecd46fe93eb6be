/*
 * Tests a centred modal alert, made of a content view, a title and a row of buttons, shown over a
 * backdrop that covers the app window. Its delegate is held weakly and is told the tapped index
 * only after the alert has closed. The fixture gives the app window a root view controller before
 * each test.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/ModalAlertView.h"

using namespace ui;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

namespace {
class ModalAlertViewTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        appWindow()->setRootViewController(probe("root"));
    }
};

struct RecordingDelegate : ModalAlertViewDelegate {
    std::vector<long> clicks;
    // Asserts that the alert is already invisible when told, then records the index.
    void alertViewClickedButtonAtIndex(ModalAlertView& alert, long index) override {
        EXPECT_FALSE(alert.isVisible());  // told after it closed
        clicks.push_back(index);
    }
};
}  // namespace

TEST_F(ModalAlertViewTest, ShowsCentredWithItsContentAndReportsTheTappedButton) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto alert = ModalAlertView::make({{0, 0}, {270, 167}}, "真的不想看了?再加点小费说不定主播就有了。", "",
                                      {"不加了", "加小费"}, delegate);
    auto content = View::make();
    auto segment = View::make({{60, 80}, {150, 30}});
    content->addSubview(segment);
    alert->setContentView(content);
    alert->show();
    alert->layoutIfNeeded();

    const Rect wb = appWindow()->bounds();
    EXPECT_EQ(WidgetFinder::currentModalAlert(), alert);
    // The size passed to make is kept, and the alert is centred in the window's bounds.
    EXPECT_EQ(alert->frame().size, Size(270, 167));
    EXPECT_EQ(alert->center(), Point(wb.midX(), wb.midY()));
    EXPECT_EQ(alert->contentView(), content);
    EXPECT_EQ(alert->subviews().front(), content);  // behind the title and the buttons
    // The content view fills the alert above the button row: 167 minus the button height.
    EXPECT_EQ(content->frame(), Rect(0, 0, 270, 167 - ModalAlertView::kButtonHeight));
    EXPECT_EQ(alert->buttonAtIndex(0)->currentTitle(), "不加了");
    // A view inside the content view still receives taps, so the content view is not covered by
    // the alert's other parts.
    EXPECT_EQ(TouchDriver::tapAt(appWindow(), segment->convertPoint({75, 15}, nullptr)), segment);
    // A tap near the corner lands on the backdrop, which spans the whole window.
    EXPECT_EQ(TouchDriver::tapAt(appWindow(), {2, 2}), alert->backdropView());  // covers the window

    // Tapping button 1 reports {1} to the delegate and takes the alert out of the window.
    EXPECT_TRUE(TouchDriver::tap(*alert->buttonAtIndex(1)));
    EXPECT_EQ(delegate->clicks, std::vector<long>{1});
    EXPECT_EQ(WidgetFinder::currentModalAlert(), nullptr);
    EXPECT_EQ(alert->window(), nullptr);
}

TEST_F(ModalAlertViewTest, DismissAndAClearedOrFreedDelegateTellNobody) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto alert = ModalAlertView::make({{0, 0}, {270, 167}}, "t", "", {"a", "b"}, delegate);
    alert->show();
    // dismiss removes the backdrop, and tapButtonAtIndex then returns false because nothing is
    // shown.
    alert->dismiss();
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->backdropView(), nullptr);
    EXPECT_FALSE(alert->tapButtonAtIndex(0));

    alert->show();
    // With the delegate cleared, the tap still succeeds but reports to no one.
    alert->setDelegate({});
    EXPECT_TRUE(alert->tapButtonAtIndex(0));

    auto freed = std::make_shared<RecordingDelegate>();
    auto other = ModalAlertView::make({{0, 0}, {270, 167}}, "t", "", {"a"}, freed);
    other->show();
    // Releasing the only owner of the second delegate leaves the alert with no one to tell. None
    // of the taps reached the first delegate, so its list stays empty.
    freed.reset();
    EXPECT_TRUE(other->tapButtonAtIndex(0));
    EXPECT_TRUE(delegate->clicks.empty());
}

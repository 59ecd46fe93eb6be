/*
 * Tests for the shared countdown label, which one static API starts, stops and reuses. Number runs
 * show one value per second and then report and hide. A number run is refused while one runs, but
 * an image run replaces a running one. A run that is hidden or loses its view ends without a
 * success report and lets go of its blocks and delegate. Each test resets the shared label first
 * and records every block and delegate call with its time since `t0_`.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/ControllerTest.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "widgets/RLKCountdownLabel.h"

using namespace ui;
using widgets::RLKCountdownLabel;
using widgets::RLKCountdownLabelDelegate;

namespace {

// Each test first shows a root screen named "room"; the label is expected to attach to that
// screen's view. `events_` collects the reports in the order they fire.
class RLKCountdownLabelTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The label is shared across tests, so stored blocks, end titles or a pending run from an
        // earlier test would otherwise leak into this one.
        RLKCountdownLabel::resetShared();
        screen_ = showRoot("room");
        delegate_ = std::make_shared<RLKCountdownLabelDelegate>();
        delegate_->countdownBegin = [this](RLKCountdownLabel&) { events_.push_back(at("delegate.begin")); };
        delegate_->countdownSuccess = [this](RLKCountdownLabel&) { events_.push_back(at("delegate.success")); };
        // Only these three names get images; any other name, such as "missing" below, has none to
        // show.
        for (const char* name : {"number3", "number2", "number1"}) Image::registerNamed(name, {40, 40});
    }
    void TearDown() override {
        RLKCountdownLabel::resetShared();
        Image::clearRegistry();
        ControllerTest::TearDown();
    }

    // Event times count from t0_.
    std::string at(const std::string& what) { return what + "@" + std::to_string(loop().now() - t0_); }
    // Both the closure and its label are captured by value, so the block stays valid after the
    // caller's string is gone.
    RLKCountdownLabel::Block note(const std::string& what) {
        return [this, what](RLKCountdownLabel&) { events_.push_back(at(what)); };
    }
    // What the shared label shows each second from now on, until it hides.
    std::vector<std::string> shownEverySecond(int seconds, bool images = false) {
        std::vector<std::string> shown;
        auto label = RLKCountdownLabel::share();
        // Each sample is taken before advancing, so the first entry is what shows at the call and
        // the vector's length is the number of seconds shown. For example, a run of 3 with no end
        // title yields "3","2","1" and is hidden by the fourth check.
        for (int i = 0; i < seconds && !label->isHidden(); ++i) {
            // `value_or("")` turns a label with no title into an empty entry instead of failing.
            shown.push_back(images ? label->imageView()->shownImageName() : label->currentTitle().value_or(""));
            advance(1.0);
        }
        return shown;
    }

    std::shared_ptr<qvtest::ControllerProbe> screen_;
    std::shared_ptr<RLKCountdownLabelDelegate> delegate_;
    std::vector<std::string> events_;
    double t0_ = 0;
};

TEST_F(RLKCountdownLabelTest, NumberRunsCountDownOnePerSecondThenReportAndHide) {
    struct Case {
        int64_t n;
        std::optional<std::string> endTitle;
        std::vector<std::string> shown;
        const char* successAt;
    };
    // By these expectations 0 and -4 still count from 3. An end title adds one more second, which
    // moves success from 3 s to 4 s. With "GO" the case for 2 shows "2","1","GO" and succeeds at 3
    // s.
    const Case cases[] = {
        {3, std::nullopt, {"3", "2", "1"}, "3.000000"},
        {3, "开始", {"3", "2", "1", "开始"}, "4.000000"},
        {0, std::nullopt, {"3", "2", "1"}, "3.000000"},
        {-4, std::nullopt, {"3", "2", "1"}, "3.000000"},
        {2, "GO", {"2", "1", "GO"}, "3.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Each case resets and re-adds the delegate because, as the last check shows, a finished
        // run clears it.
        RLKCountdownLabel::resetShared();
        t0_ = loop().now();
        events_.clear();
        RLKCountdownLabel::addDelegate(delegate_);
        auto label = RLKCountdownLabel::playWithNumber(c.n, c.endTitle, note("begin"), note("success"));
        ASSERT_TRUE(label);
        EXPECT_TRUE(RLKCountdownLabel::isRunning());
        EXPECT_EQ(label->superview(), screen_->view());
        EXPECT_EQ(label->center(), Screen::main().bounds().center());
        EXPECT_EQ(label->bounds().size, (Size{50, Screen::main().bounds().width()}));
        EXPECT_FALSE(label->isEnabled());
        EXPECT_EQ(shownEverySecond(10), c.shown);
        const std::string end = c.successAt;
        // The run block fires before the delegate at the start, but the delegate fires before the
        // run block at success.
        EXPECT_EQ(events_, (std::vector<std::string>{"begin@0.000000", "delegate.begin@0.000000",
                                                     "delegate.success@" + end, "success@" + end}));
        EXPECT_TRUE(label->isHidden());
        EXPECT_FALSE(RLKCountdownLabel::isRunning());
        EXPECT_FALSE(label->delegate());
    }
}

// `addCountdownBeginBlock` stores blocks that the short `playWithNumber` form then uses. Success
// at 3 s is two counted seconds plus one for the end title "走".
TEST_F(RLKCountdownLabelTest, ANumberRunWhileOneRunsIsRefusedAndStoredValuesServeTheShortForms) {
    RLKCountdownLabel::addCountdownBeginBlock(note("begin"), note("success"));
    auto label = RLKCountdownLabel::playWithNumber(2, std::string("走"));
    ASSERT_TRUE(label);
    advance(0.5);
    // At 0.5 s the first run is still going, so both a new number run and `play()` return null and
    // leave its number at 2.
    EXPECT_EQ(RLKCountdownLabel::playWithNumber(5, note("other")), nullptr);
    EXPECT_EQ(RLKCountdownLabel::play(), nullptr);
    EXPECT_EQ(label->number(), 2);
    advance(3.0);
    EXPECT_EQ(events_, (std::vector<std::string>{"begin@0.000000", "success@3.000000"}));

    // Finishing cleared the blocks; the end title stays for the next run.
    events_.clear();
    // `play()` counts from 3 rather than the stored 2 but reuses the stored end title. Because the
    // finished run cleared the blocks, nothing is reported.
    ASSERT_TRUE(RLKCountdownLabel::play());
    EXPECT_EQ(shownEverySecond(10), (std::vector<std::string>{"3", "2", "1", "走"}));
    EXPECT_TRUE(events_.empty());
}

// Hiding mid-run drops the first run's blocks and the delegate: neither success1 nor a delegate
// report for the second run appears.
TEST_F(RLKCountdownLabelTest, HiddenMidRunThenANewImageRunShowsOneImagePerSecondAndFinishesOnce) {
    const std::vector<std::string> names = {"number3", "number2", "number1"};
    RLKCountdownLabel::addDelegate(delegate_);
    RLKCountdownLabel::playWithImages(names, note("begin1"), note("success1"));
    advance(1.5);  // the second image is growing in
    RLKCountdownLabel::hidden();
    auto label = RLKCountdownLabel::share();
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(RLKCountdownLabel::isRunning());
    EXPECT_EQ(label->superview(), screen_->view()) << "it stays where it was";

    // The second run starts at 1.8 s, so its three images end at 4.8 s.
    advance(0.3);  // t = 1.8, within the ended run's step
    RLKCountdownLabel::playWithImages(names, note("begin2"), note("success2"));
    EXPECT_EQ(shownEverySecond(10, true), names);
    EXPECT_EQ(events_, (std::vector<std::string>{"begin1@0.000000", "delegate.begin@0.000000",
                                                 "begin2@1.800000", "success2@4.800000"}));
    // The ended run's pending step must not report again; the event count stays at four.
    advance(5.0);
    EXPECT_EQ(events_.size(), 4u);
    EXPECT_FALSE(RLKCountdownLabel::isRunning());
}

TEST_F(RLKCountdownLabelTest, ASecondImageRunReplacesARunningOne) {
    const std::vector<std::string> names = {"number3", "number2", "number1"};
    RLKCountdownLabel::playWithImages(names, note("begin1"), note("success1"));
    advance(1.4);
    // Unlike a number run, an image run is not refused while another runs. begin2 fires at once,
    // success1 never fires, and two names finish at 1.4 + 2 = 3.4 s.
    RLKCountdownLabel::playWithImages({"number2", "missing"}, note("begin2"), note("success2"));
    auto label = RLKCountdownLabel::share();
    EXPECT_EQ(label->imageView()->shownImageName(), "number2");
    advance(1.0);
    EXPECT_EQ(label->imageView()->shownImageName(), "") << "a name without an image shows none";
    advance(1.0);
    EXPECT_TRUE(label->isHidden());
    advance(5.0);
    EXPECT_EQ(events_, (std::vector<std::string>{"begin1@0.000000", "begin2@1.400000", "success2@3.400000"}));
}

TEST_F(RLKCountdownLabelTest, AStepCutShortEndsTheRunWhereItIs) {
    RLKCountdownLabel::playWithNumber(3, std::nullopt, note("begin"), note("success"));
    advance(0.5);
    // With the label's view gone from the window, the current step cannot complete, so no success
    // is reported and the number stays at 3.
    screen_->view()->removeFromSuperview();  // the screen's view leaves the window mid-step
    advance(10.0);
    EXPECT_EQ(events_, std::vector<std::string>{"begin@0.000000"});
    EXPECT_EQ(RLKCountdownLabel::share()->number(), 3);
    EXPECT_FALSE(RLKCountdownLabel::isRunning());
}

TEST_F(RLKCountdownLabelTest, AClosedRoomsRunLetsGoOfWhatItHeldAndTheNextRoomsCountdownRuns) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> captured = token;
    RLKCountdownLabel::addDelegate(delegate_);
    // Both blocks capture `token`. Once the local copy is reset, `captured` expires only when the
    // label releases the blocks.
    ASSERT_TRUE(RLKCountdownLabel::playWithNumber(3, std::string("开始"), [token](RLKCountdownLabel&) {},
                                                  [token, this](RLKCountdownLabel&) { events_.push_back("closed"); }));
    token.reset();
    advance(1.5);

    // The room closes mid-run: its screen leaves the window and goes; the next room shows.
    std::weak_ptr<View> closedView = screen_->view();
    screen_ = showRoot("next room");
    // The old view must actually be destroyed, not just hidden, for this test to cover a run that
    // lost its view.
    ASSERT_TRUE(closedView.expired());
    advance(10.0);
    EXPECT_FALSE(RLKCountdownLabel::isRunning());
    EXPECT_TRUE(captured.expired()) << "the shared label still holds the closed room's blocks";
    EXPECT_FALSE(RLKCountdownLabel::share()->delegate());
    EXPECT_EQ(events_, std::vector<std::string>{"delegate.begin@0.000000"}) << "a run cut short does not report";

    t0_ = loop().now();
    events_.clear();
    // No end title is passed, yet "开始" still shows, so a missing end title falls back to the one
    // stored by the closed room's run. The label also moves to the new screen's view.
    auto label = RLKCountdownLabel::playWithNumber(3, std::nullopt, note("begin"), note("success"));
    ASSERT_TRUE(label) << "the next room's countdown is refused";
    EXPECT_EQ(label->superview(), screen_->view());
    EXPECT_EQ(shownEverySecond(10), (std::vector<std::string>{"3", "2", "1", "开始"}));
    EXPECT_EQ(events_, (std::vector<std::string>{"begin@0.000000", "success@4.000000"}));
}

}  // namespace

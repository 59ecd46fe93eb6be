/*
 * Runs the view animation API on the fixture's loop, whose time the tests move forward with
 * advance() and runUntilIdle(). Each test changes view properties inside an animation block. It
 * then inspects the animation records left on the view's layer and the completions gathered by
 * record(), each stamped with the loop time. The cases cover when completions fire and with which
 * flag, records per changed property, curves, springs, keyframes, starting from the on-screen
 * state, disabled animations, transitions, and the engine's finish-all and instant modes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/UiTest.h"
#include "ui/AnimationEngine.h"
#include "ui/BasicAnimation.h"
#include "ui/SpringAnimation.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

using namespace ui;

class ViewAnimationTest : public UiTest {
protected:
    // Views animate only while they hang in a window (a view outside one completes at once), so
    // most tests build their view here.
    std::shared_ptr<View> inWindow(const Rect& frame = {0, 0, 100, 100}) {
        auto v = View::make(frame);
        window()->addSubview(v);
        return v;
    }
    // Records (time, finished) of a completion.
    ViewAnimation::Completion record(std::vector<std::pair<double, bool>>& out) {
        // The lambda captures out by reference, so the vector must outlive the animation. The
        // stamp is the loop's absolute time, not the time since the call.
        return [this, &out](bool finished) { out.emplace_back(loop().now(), finished); };
    }
};

// Semantics: model values change at once; completion(true) when the time has
// elapsed, (false) when cut short; zero duration and views outside a window
// complete on the next turn with true.
TEST_F(ViewAnimationTest, CompletionSemantics) {
    // When interfere is set, it runs after 0.1 of loop time, so a cut-short case expects its
    // completion at 0.1 with false.
    struct Case {
        const char* what;
        double duration;
        bool inWindow;
        std::function<void(View&)> interfere;  // run at t = 0.1
        double expectedTime;
        bool expectedFinished;
    };
    const Case cases[] = {
        {"runs its time", 0.3, true, nullptr, 0.3, true},
        {"zero duration", 0, true, nullptr, 0, true},
        {"not in a window", 0.3, false, nullptr, 0, true},
        {"view removed from its window", 0.3, true, [](View& v) { v.removeFromSuperview(); }, 0.1, false},
        {"animation removed", 0.3, true, [](View& v) { v.layer()->removeAllAnimations(); }, 0.1, false},
        {"removed by key", 0.3, true, [](View& v) { v.layer()->removeAnimation("opacity"); }, 0.1, false},
    };
    for (const auto& c : cases) {
        // Each case starts where the previous one left the loop, so times are measured from this
        // start rather than from zero.
        const double start = loop().now();
        auto v = View::make({0, 0, 100, 100});
        if (c.inWindow) window()->addSubview(v);
        std::vector<std::pair<double, bool>> done;
        ViewAnimation::animate(c.duration, [&] { v->setAlpha(0.5); }, record(done));
        EXPECT_EQ(v->alpha(), 0.5) << c.what << ": the model changes at once";
        EXPECT_TRUE(done.empty()) << c.what << ": never inside the call";
        if (c.interfere) {
            advance(0.1);
            c.interfere(*v);
            EXPECT_TRUE(done.empty()) << c.what << ": reported after the removing code";
        }
        advance(1.0);
        ASSERT_EQ(done.size(), 1u) << c.what;
        EXPECT_NEAR(done[0].first - start, c.expectedTime, 1e-9) << c.what;
        EXPECT_EQ(done[0].second, c.expectedFinished) << c.what;
        v->removeFromSuperview();
    }
}

TEST_F(ViewAnimationTest, OverlappingAnimationsOfOnePropertyEachCompleteAndTheLaterValueStands) {
    auto v = inWindow();
    std::vector<std::pair<double, bool>> first, second;
    ViewAnimation::animate(0.5, [&] { v->setCenter({200, 200}); }, record(first));
    advance(0.1);
    ViewAnimation::animate(0.2, [&] { v->setCenter({300, 300}); }, record(second));
    // A second animation of the same property gets a suffixed key instead of replacing the first,
    // so both run on and both complete with true.
    EXPECT_EQ(v->layer()->animationKeys(), (std::vector<std::string>{"position", "position-2"}));
    advance(1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Started at 0.1 with a duration of 0.2, the second ends at 0.3. That is before the first,
    // which still runs its full 0.5.
    EXPECT_DOUBLE_EQ(second[0].first, 0.3);
    EXPECT_DOUBLE_EQ(first[0].first, 0.5);
    EXPECT_TRUE(first[0].second);
    EXPECT_TRUE(second[0].second);
    EXPECT_EQ(v->center(), Point(300, 300));
    EXPECT_TRUE(v->layer()->animations().empty());
}

TEST_F(ViewAnimationTest, BlockRecordsOneAnimationPerChangedPropertyWithItsTiming) {
    auto v = inWindow({0, 0, 100, 100});
    std::vector<std::pair<double, bool>> done;
    ViewAnimation::animate(0.4, 0.2, ViewAnimation::CurveEaseOut,
                           [&] {
                               // Widening from 100 to 200 with a fixed origin moves the centre
                               // from (50, 50) to (100, 50). One frame change therefore yields
                               // both a position record and a bounds record.
                               v->setFrame({0, 0, 200, 100});  // position and bounds
                               v->setBackgroundColor(Color::red());
                               v->setTag(5);  // not animatable: no record
                           },
                           record(done));
    auto pos = std::dynamic_pointer_cast<const BasicAnimation>(v->layer()->animationForKey("position"));
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->fromValue(), AnimationValue(Point{50, 50}));
    EXPECT_EQ(pos->toValue(), AnimationValue(Point{100, 50}));
    EXPECT_DOUBLE_EQ(pos->duration(), 0.4);
    EXPECT_EQ(pos->timingFunction(), TimingFunction::easeOut());
    EXPECT_TRUE(v->layer()->animationForKey("bounds"));
    EXPECT_TRUE(v->layer()->animationForKey("backgroundColor"));
    EXPECT_EQ(v->layer()->animations().size(), 3u);

    // During the delay the screen still shows the start; halfway it is between.
    EXPECT_EQ(v->layer()->presentationValueAt("position", 0.1), AnimationValue(Point{50, 50}));
    // At 0.4 the animation is 0.2 into its 0.4 duration, halfway, so under ease-out x lies
    // strictly between 50 and 100.
    const Point mid = v->layer()->presentationValueAt("position", 0.4).as<Point>();
    EXPECT_GT(mid.x, 50);
    EXPECT_LT(mid.x, 100);
    EXPECT_EQ(v->layer()->presentationValueAt("position", 0.6), AnimationValue(Point{100, 50}));
    // Delay plus duration is 0.6. At 0.59 nothing has fired, and after 0.61 the completion has,
    // stamped 0.6 rather than at the later tick.
    advance(0.59);
    EXPECT_TRUE(done.empty());
    advance(0.02);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_DOUBLE_EQ(done[0].first, 0.6);
}

TEST_F(ViewAnimationTest, OptionsCurvesSpringsAndKeyframes) {
    EXPECT_EQ(ViewAnimation::timingForOptions(ViewAnimation::CurveLinear), TimingFunction::linear());
    // The curve is taken from the option bits at 16 and above; no bits set selects
    // ease-in-ease-out.
    EXPECT_EQ(ViewAnimation::timingForOptions(7u << 16), TimingFunction::controlPoints(0.38, 0.7, 0.125, 1.0));
    EXPECT_EQ(ViewAnimation::timingForOptions(0), TimingFunction::easeInEaseOut());

    auto v = inWindow();
    ViewAnimation::animateWithSpring(0.5, 0, 0.6, 2, 0, [&] { v->setAlpha(0.2); });
    auto spring = std::dynamic_pointer_cast<const SpringAnimation>(v->layer()->animationForKey("opacity"));
    ASSERT_TRUE(spring);
    EXPECT_DOUBLE_EQ(spring->dampingRatio(), 0.6);
    EXPECT_DOUBLE_EQ(spring->initialVelocity(), 2);
    // Just before the end the spring is within 0.005 of 0.2. At 0.5 valueAt is empty because the
    // animation no longer applies.
    EXPECT_NEAR(spring->valueAt("opacity", 0.499, 0.2).value().as<double>(), 0.2, 0.005);
    EXPECT_FALSE(spring->valueAt("opacity", 0.5, 0.2).has_value()) << "no effect once over";
    EXPECT_LT(spring->valueAt("opacity", 0.25, 0.2).value().as<double>(), 0.3) << "a lively spring is close early";
    advance(1);

    std::vector<std::pair<double, bool>> done;
    ViewAnimation::animateKeyframes(1.0, 0, 0, [&] {
        // A keyframe's start and length are fractions of the whole: here 0 to 0.5 and 0.5 to 1 of
        // one second, so the two records begin half a second apart.
        ViewAnimation::addKeyframe(0, 0.5, [&] { v->setCenter({100, 100}); });
        ViewAnimation::addKeyframe(0.5, 0.5, [&] { v->setCenter({200, 100}); });
    }, record(done));
    const auto records = v->layer()->animations();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_DOUBLE_EQ(records[1].beginTime - records[0].beginTime, 0.5);
    EXPECT_EQ(v->layer()->presentationValueAt("position", loop().now() + 0.5), AnimationValue(Point{100, 100}));
    advance(2);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].second);
}

TEST_F(ViewAnimationTest, BeginFromCurrentStateStartsWhereTheScreenIs) {
    auto v = inWindow({0, 0, 100, 100});  // centre (50, 50)
    ViewAnimation::animate(1.0, 0, ViewAnimation::CurveLinear, [&] { v->setCenter({150, 50}); });
    advance(0.5);
    // Halfway through the linear move from x 50 to 150 the screen shows x 100.
    // BeginFromCurrentState starts the new animation there, not at the model value 150.
    ViewAnimation::animate(1.0, 0, ViewAnimation::BeginFromCurrentState, [&] { v->setCenter({0, 50}); });
    auto second = std::dynamic_pointer_cast<const BasicAnimation>(v->layer()->animationForKey("position-2"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fromValue(), AnimationValue(Point{100, 50}));
}

TEST_F(ViewAnimationTest, DisabledAnimationsAndTransitions) {
    auto v = inWindow();
    std::vector<std::pair<double, bool>> done;
    ViewAnimation::setAnimationsEnabled(false);
    // With animations disabled no record is made, yet the completion still arrives on a later
    // turn, stamped 0.
    ViewAnimation::animate(0.3, [&] { v->setAlpha(0); }, record(done));
    EXPECT_TRUE(v->layer()->animations().empty());
    runUntilIdle();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_DOUBLE_EQ(done[0].first, 0);
    ViewAnimation::setAnimationsEnabled(true);

    done.clear();
    ViewAnimation::performWithoutAnimation([&] {
        ViewAnimation::animate(0.3, [&] { v->setAlpha(1); });
    });
    // The transition leaves one record on the window's layer, and the changes made in its block
    // get no animations of their own.
    ViewAnimation::transition(window(), 0.25, ViewAnimation::TransitionCrossDissolve,
                              [&] { v->setCenter({1, 1}); }, record(done));
    EXPECT_EQ(window()->layer()->animationKeys(), (std::vector<std::string>{"transition"}));
    EXPECT_FALSE(v->layer()->animationForKey("position")) << "changes inside a transition do not animate";
    advance(0.25);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].second);
}

TEST_F(ViewAnimationTest, InstantModeAndFinishAllEndEverythingEarly) {
    auto v = inWindow();
    std::vector<std::pair<double, bool>> done;
    ViewAnimation::animate(10, [&] { v->setAlpha(0.3); }, record(done));
    // finishAll ends the ten-second animation within the call and reports it as finished.
    AnimationEngine::shared().finishAll();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].second);
    EXPECT_EQ(AnimationEngine::shared().runningCount(), 0u);

    // In instant mode even a ten-second animation completes at time 0, and the engine's log still
    // counts both animations.
    AnimationEngine::shared().setInstant(true);
    ViewAnimation::animate(10, [&] { v->setAlpha(0.9); }, record(done));
    runUntilIdle();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_DOUBLE_EQ(done[1].first, 0);
    EXPECT_EQ(AnimationEngine::shared().log().size(), 2u);
}

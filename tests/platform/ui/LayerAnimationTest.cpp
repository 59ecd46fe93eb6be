/*
 * Exercises layer animations against the fixture's controllable loop clock: keyed add, replace and
 * remove, stop reports when layers leave the tree or are destroyed, repeat, fill and autoreverse
 * timing, keyframes by path and by key times, groups, implicit animations driven by transactions,
 * and layer geometry and sublayer order. The helper `basic` builds a BasicAnimation whose didStop
 * callback appends "name finished@t" or "name cut@t" to `stops`, with t taken from the loop time
 * when the report runs. Tests move time forward with advance, run pending turns with runUntilIdle,
 * and sample values with presentationValueAt without advancing the clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiTest.h"
#include "ui/AnimationEngine.h"
#include "ui/AnimationGroup.h"
#include "ui/BasicAnimation.h"
#include "ui/GradientLayer.h"
#include "ui/KeyframeAnimation.h"
#include "ui/Layer.h"
#include "ui/ShapeLayer.h"
#include "ui/TextLayer.h"
#include "ui/Transaction.h"

using namespace ui;

class LayerAnimationTest : public UiTest {
protected:
    // Stop reports in the order they arrive; tests compare the whole sequence.
    std::vector<std::string> stops;
    std::shared_ptr<BasicAnimation> basic(const std::string& keyPath, const std::string& name, double duration) {
        auto a = BasicAnimation::make(keyPath);
        a->setDuration(duration);
        // Captures name by value and the fixture by pointer; the fixture outlives every animation
        // it makes.
        a->setDidStop([this, name](bool finished) {
            stops.push_back(name + (finished ? " finished@" : " cut@") + DebugFormat::number(loop().now()));
        });
        return a;
    }
};

TEST_F(LayerAnimationTest, KeyedAnimationsAreCopiedListedAndStopped) {
    auto layer = Layer::make();
    auto a = basic("transform", "a", 1);
    a->setFromValue(Transform3D::identity());
    a->setToValue(Transform3D::makeScale(2, 2, 1));
    layer->addAnimation(a, "grow");
    // The layer's copy keeps its duration of 1, as checked below.
    a->setDuration(99);  // the layer holds its own copy
    layer->addAnimation(basic("shadowOffset", "b", 2), "shadow");
    // An animation without a key is absent from animationKeys but still counts in animations().
    layer->addAnimation(basic("opacity", "c", 3));  // no key: not listed, still runs
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"grow", "shadow"}));
    EXPECT_EQ(layer->animations().size(), 3u);
    EXPECT_DOUBLE_EQ(layer->animationForKey("grow")->duration(), 1);
    EXPECT_EQ(layer->animationForKey("missing"), nullptr);

    advance(0.5);
    // At 0.5, reusing the key "shadow" cuts b at 0.5, and b2 then runs from 0.5 to 1.5.
    layer->addAnimation(basic("shadowOffset", "b2", 1), "shadow");  // replaces b
    // Removing an unknown key has no effect.
    layer->removeAnimation("nothing");
    advance(10);
    // Reports arrive by stop time: b cut at 0.5, a ends at 1, b2 at 0.5 + 1, and c at 3.
    EXPECT_EQ(stops, (std::vector<std::string>{"b cut@0.5", "a finished@1", "b2 finished@1.5", "c finished@3"}));
    // Finished animations are dropped from the layer by default.
    EXPECT_TRUE(layer->animations().empty());
}

TEST_F(LayerAnimationTest, RemovedLayerDropsItsAnimationsAndThoseOfItsSublayers) {
    auto root = Layer::make();
    auto heart = Layer::make();
    auto sparkle = Layer::make();
    heart->addSublayer(sparkle);
    root->addSublayer(heart);
    heart->addAnimation(basic("position", "path", 2), "move");
    sparkle->addAnimation(basic("opacity", "fade", 2), "fade");
    advance(0.5);
    // Detaching heart also clears the animations of its sublayer sparkle.
    heart->removeFromSuperlayer();
    EXPECT_TRUE(heart->animations().empty());
    EXPECT_TRUE(sparkle->animations().empty());
    // The cut is reported on a later turn, yet stamped at the removal time of 0.5 because the
    // clock does not move.
    EXPECT_TRUE(stops.empty()) << "reported on the next turn";
    runUntilIdle();
    EXPECT_EQ(stops, (std::vector<std::string>{"path cut@0.5", "fade cut@0.5"}));
    advance(5);
    // Cut animations send no further report when their end time passes.
    EXPECT_EQ(stops.size(), 2u);
}

TEST_F(LayerAnimationTest, DestroyedLayerReportsItsAnimationsCut) {
    {
        auto layer = Layer::make();
        layer->addAnimation(basic("opacity", "x", 1), "x");
    }
    runUntilIdle();
    EXPECT_EQ(stops, (std::vector<std::string>{"x cut@0"}));
}

TEST_F(LayerAnimationTest, TimingRepeatsAndFillModes) {
    auto layer = Layer::make();
    auto spin = KeyframeAnimation::make("transform.rotation");
    spin->setValues({0.0, 3.14, 6.28});
    spin->setDuration(2);
    spin->setRepeatCount(Animation::kInfinity);
    layer->addAnimation(spin, "spin");
    // Three values over 2 seconds give two 1-second segments; at 0.5 the first is halfway, so 0 +
    // 3.14/2 = 1.57. The ".z" path reads the same rotation.
    EXPECT_DOUBLE_EQ(layer->presentationValueAt("transform.rotation.z", 0.5).as<double>(), 1.57);
    // 3.0 mod 2 = 1.0 falls at the boundary of the two segments, which is the middle value 3.14.
    EXPECT_DOUBLE_EQ(layer->presentationValueAt("transform.rotation", 3.0).as<double>(), 3.14);  // second cycle
    advance(100);
    EXPECT_TRUE(layer->animationForKey("spin")) << "repeats forever until removed";

    auto hold = BasicAnimation::make("opacity");
    hold->setFromValue(1.0);
    hold->setToValue(0.0);
    hold->setDuration(1);
    // With these control points progress lags time early on, so at a quarter of the duration
    // opacity is still above 0.75.
    hold->setTimingFunction(TimingFunction::controlPoints(0.4, 0, 0.2, 1));
    // Keeping the finished animation and filling forwards makes the presentation hold the final
    // value.
    hold->setRemovedOnCompletion(false);
    hold->setFillMode(Animation::FillMode::Forwards);
    layer->addAnimation(hold, "hold");
    const double start = loop().now();
    const double quarter = layer->presentationValueAt("opacity", start + 0.25).as<double>();
    EXPECT_GT(quarter, 0.75) << "this curve starts slowly";
    advance(2);
    EXPECT_TRUE(layer->animationForKey("hold")) << "kept after finishing";
    EXPECT_EQ(layer->presentationValue("opacity"), AnimationValue(0.0));
    // Animations change only the presentation value, never the model property.
    EXPECT_EQ(layer->opacity(), 1) << "the model never changed";

    auto reverse = BasicAnimation::make("position.x");
    reverse->setFromValue(0.0);
    reverse->setToValue(10.0);
    reverse->setDuration(1);
    reverse->setAutoreverses(true);
    reverse->setRepeatCount(2);
    // One second each way because of autoreverse, times a repeat count of 2, gives 4 seconds.
    EXPECT_DOUBLE_EQ(reverse->activeDuration(), 4);
    EXPECT_DOUBLE_EQ(reverse->valueAt("position.x", 0.5, 0.0)->as<double>(), 5);
    // At 1.5 the reverse leg is half done, so 10 → 5; at 1.75 it is three quarters done, giving 10
    // × 0.25 = 2.5.
    EXPECT_DOUBLE_EQ(reverse->valueAt("position.x", 1.5, 0.0)->as<double>(), 5) << "on the way back";
    EXPECT_DOUBLE_EQ(reverse->valueAt("position.x", 1.75, 0.0)->as<double>(), 2.5);
}

TEST_F(LayerAnimationTest, KeyframesByPathAndKeyTimesAndGroups) {
    auto layer = Layer::make();
    auto along = KeyframeAnimation::make("position");
    Path path;
    path.moveTo({0, 0});
    path.lineTo({100, 0});
    path.lineTo({100, 100});
    // The two 100-long segments take one second each: 0.5 s gives (50, 0) and 1.5 s gives (100,
    // 50).
    along->setPath(path);
    along->setDuration(2);
    layer->addAnimation(along, "float");
    EXPECT_EQ(layer->presentationValueAt("position", 0.5), AnimationValue(Point{50, 0}));
    EXPECT_EQ(layer->presentationValueAt("position", 1.5), AnimationValue(Point{100, 50}));

    // Discrete contents frames at given key times.
    auto frames = KeyframeAnimation::make("contents");
    auto f1 = std::make_shared<int>(1), f2 = std::make_shared<int>(2), f3 = std::make_shared<int>(3);
    frames->setValues({AnimationValue::Object(f1), AnimationValue::Object(f2), AnimationValue::Object(f3)});
    // In discrete mode each value holds until the next key time: f1 before 0.1, f2 from 0.1 to
    // 0.9, and f3 after that.
    frames->setKeyTimes({0, 0.1, 0.9});
    frames->setCalculationMode(KeyframeAnimation::CalculationMode::Discrete);
    frames->setDuration(1);
    layer->addAnimation(frames, "gif");
    EXPECT_EQ(layer->presentationValueAt("contents", 0.05), AnimationValue(AnimationValue::Object(f1)));
    EXPECT_EQ(layer->presentationValueAt("contents", 0.5), AnimationValue(AnimationValue::Object(f2)));
    EXPECT_EQ(layer->presentationValueAt("contents", 0.95), AnimationValue(AnimationValue::Object(f3)));

    auto group = AnimationGroup::make();
    auto fade = BasicAnimation::make("opacity");
    fade->setFromValue(1.0);
    fade->setToValue(0.0);
    auto shrink = BasicAnimation::make("transform.scale");
    shrink->setFromValue(1.0);
    shrink->setToValue(0.5);
    // The begin time is relative to the group, so shrink runs from 0.5 to 1.0.
    shrink->setBeginTime(0.5);
    shrink->setDuration(0.5);
    fade->setDuration(1);
    group->setAnimations({fade, shrink});
    group->setDuration(1);
    bool groupStopped = false;
    group->setDidStop([&](bool finished) { groupStopped = finished; });
    auto other = Layer::make();
    other->addAnimation(group, "cover");
    // A linear fade from 1 to 0 over 1 second gives 0.75 at 0.25.
    EXPECT_DOUBLE_EQ(other->presentationValueAt("opacity", 0.25).as<double>(), 0.75);
    EXPECT_DOUBLE_EQ(other->presentationValueAt("transform.scale", 0.25).as<double>(), 1) << "not begun yet";
    // At 0.75, shrink is half done: 1 − 0.5 × 0.5 = 0.75.
    EXPECT_DOUBLE_EQ(other->presentationValueAt("transform.scale", 0.75).as<double>(), 0.75);
    advance(1);
    // The group reports finished after its own duration of 1.
    EXPECT_TRUE(groupStopped);
}

TEST_F(LayerAnimationTest, ImplicitAnimationsAndTransactions) {
    auto host = Layer::make();
    auto line = ShapeLayer::make();
    // A layer outside any tree gets no implicit animation.
    line->setStrokeEnd(0.5);  // not in a tree yet: no animation
    EXPECT_TRUE(line->animations().empty());
    host->addSublayer(line);
    line->setStrokeEnd(1);
    auto implicit = std::dynamic_pointer_cast<const BasicAnimation>(line->animationForKey("strokeEnd"));
    ASSERT_TRUE(implicit);
    // The implicit animation uses a default duration of 0.25 and starts from the old value of 0.5.
    EXPECT_DOUBLE_EQ(implicit->effectiveDuration(), 0.25);
    EXPECT_EQ(implicit->fromValue(), AnimationValue(0.5));

    int completions = 0;
    double completedAt = -1;
    Transaction::begin();
    Transaction::setAnimationDuration(0.8);
    // The completion block runs when the transaction's animations end, at 0.8.
    Transaction::setCompletionBlock([&] { ++completions; completedAt = loop().now(); });
    line->setLineWidth(3);
    Transaction::begin();
    // The inner transaction disables actions only for the change made inside it.
    Transaction::setDisableActions(true);
    line->setFillColor(std::nullopt);  // no fill, and no animation
    Transaction::commit();
    // The outer commit gives the lineWidth animation the duration of 0.8 that was set before the
    // nested transaction.
    Transaction::commit();
    EXPECT_FALSE(line->animationForKey("fillColor"));
    EXPECT_DOUBLE_EQ(line->animationForKey("lineWidth")->duration(), 0.8);
    advance(0.7);
    EXPECT_EQ(completions, 0);
    // 0.7 is before the end at 0.8, while 0.9 is past it.
    advance(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt, 0.8, 1e-9);

    // A transaction without animations completes on the next turn.
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++completions; });
    Transaction::commit();
    // Even with nothing to animate, the block waits for a later turn instead of running at commit.
    EXPECT_EQ(completions, 1);
    runUntilIdle();
    EXPECT_EQ(completions, 2);

    // Per-layer switch, as the gradient backgrounds use.
    auto gradient = GradientLayer::make();
    host->addSublayer(gradient);
    // Switched off per layer, so none of the changes that follow create an animation.
    gradient->setImplicitAnimationsEnabled(false);
    gradient->setColors({Color::red(), Color::green(), Color::blue(), Color::white()});
    gradient->setLocations({0, 1});
    gradient->setFrame({0, 0, 375, 200});
    gradient->setStartPoint({0, 0});
    EXPECT_TRUE(gradient->animations().empty());
    EXPECT_EQ(gradient->colors().size(), 4u);
    EXPECT_EQ(gradient->locations().size(), 2u) << "a count mismatch is stored as given";
}

TEST_F(LayerAnimationTest, LayerGeometryAndSublayerOrder) {
    auto layer = Layer::make();
    layer->setBounds({0, 0, 100, 40});
    layer->setPosition({50, 100});
    layer->setAnchorPoint({0.5, 1});
    // The frame comes from position, bounds and anchor: x = 50 − 0.5 × 100 = 0 and y = 100 − 1 ×
    // 40 = 60.
    EXPECT_EQ(layer->frame(), Rect(0, 60, 100, 40));
    Transform3D persp;
    // The perspective term is stored as given.
    persp.m34 = -1.0 / 500;
    layer->setSublayerTransform(persp);
    EXPECT_EQ(layer->sublayerTransform().m34, -1.0 / 500);

    std::shared_ptr<Layer> a = Layer::make(), c = ShapeLayer::make();
    auto b = TextLayer::make();
    layer->addSublayer(a);
    layer->addSublayer(c);
    // b goes immediately under c, giving a, b, c.
    layer->insertSublayerBelow(b, c.get());
    EXPECT_EQ(layer->sublayers(), (std::vector<std::shared_ptr<Layer>>{a, std::shared_ptr<Layer>(b), c}));
    // Inserting c, which is already a sublayer, moves it to index 0 without making a second entry.
    layer->insertSublayer(c, 0);
    EXPECT_EQ(layer->sublayers(), (std::vector<std::shared_ptr<Layer>>{c, a, std::shared_ptr<Layer>(b)}));
    auto d = Layer::make();
    // d takes a's place in the order, and a loses its superlayer.
    layer->replaceSublayer(a.get(), d);
    EXPECT_EQ(layer->sublayers(), (std::vector<std::shared_ptr<Layer>>{c, d, std::shared_ptr<Layer>(b)}));
    EXPECT_EQ(a->superlayer(), nullptr);
    b->setString("LIVE");
    b->setFontSize(12);
    b->setAlignmentMode("center");
    EXPECT_EQ(b->valueForKeyPath("string"), AnimationValue("LIVE"));
}

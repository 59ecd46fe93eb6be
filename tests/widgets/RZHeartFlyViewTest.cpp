/*
 * Exercises the flying heart: its random fill, its bottom-centre anchor and the outlined heart
 * path it draws. It also covers the flight that animateInView sets up: a curved position
 * animation, spring pop-ins, a sway and a fade all start at once, and the fade's end takes the
 * heart out of its host. Draws come through an injected source, so ScriptedRandom can force the
 * lowest or highest answer and record every bound asked; without one the heart uses the seedable
 * process generator. Each flight case builds a host, checks it, then detaches the host and drains
 * the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "support/UiTest.h"
#include "ui/KeyframeAnimation.h"
#include "ui/RecordingContext.h"
#include "ui/SpringAnimation.h"
#include "widgets/RZHeartFlyView.h"

using namespace ui;
using widgets::RZHeartFlyView;

namespace {

constexpr double kHeartPi = std::numbers::pi;

// A random source that answers every draw with `pick(bound)` and keeps the bounds asked.
struct ScriptedRandom {
    std::function<std::uint64_t(std::uint64_t)> pick;
    // Held through a shared pointer so every copy of the lambda from source() appends to the one
    // list the test reads.
    std::shared_ptr<std::vector<std::uint64_t>> bounds = std::make_shared<std::vector<std::uint64_t>>();

    RZHeartFlyView::RandomSource source() const {
        return [pick = pick, bounds = bounds](std::uint64_t bound) {
            bounds->push_back(bound);
            return pick(bound);
        };
    }
};

std::uint64_t lowest(std::uint64_t) { return 0; }
// Answers the largest value below the bound; a bound of 0 answers 0 instead of wrapping round.
std::uint64_t highest(std::uint64_t bound) { return bound == 0 ? 0 : bound - 1; }

// The layer's running animation of `kind` on `keyPath` (the first one added), else null.
std::shared_ptr<const Animation> findAnimation(const Layer& layer, const std::string& kind, const std::string& keyPath) {
    for (const auto& record : layer.animations()) {
        // The cast skips records that are not property animations, since those have no key path to
        // compare.
        auto property = std::dynamic_pointer_cast<const PropertyAnimation>(record.animation);
        if (property && record.animation->kind() == kind && property->keyPath() == keyPath) return record.animation;
    }
    return nullptr;
}

class RZHeartFlyViewTest : public UiTest {
protected:
    // A host the size of the screen's overlay with a heart at the overlay's usual place.
    std::shared_ptr<RZHeartFlyView> flyingHeart(double hostHeight, const RZHeartFlyView::RandomSource& random,
                                                double side = 25, Point centre = {300, 652}) {
        // Each call replaces the host, so host_ names the latest one, which the tests detach
        // between cases.
        host_ = View::make({0, 0, 375, hostHeight});
        window()->addSubview(host_);
        auto heart = RZHeartFlyView::make({0, 0, side, side}, random);
        host_->addSubview(heart);
        heart->setCenter(centre);
        heart->animateInView(*host_);
        return heart;
    }
    static std::shared_ptr<const KeyframeAnimation> flight(const RZHeartFlyView& heart) {
        return std::dynamic_pointer_cast<const KeyframeAnimation>(
            heart.layer()->animationForKey(RZHeartFlyView::kPathAnimationKey));
    }

    std::shared_ptr<View> host_;
};

TEST_F(RZHeartFlyViewTest, AWhiteOutlinedHeartWithARandomFillAnchoredAtItsBottomCentre) {
    ScriptedRandom random{highest};
    auto heart = RZHeartFlyView::make({0, 0, 24, 24}, random.source());
    EXPECT_EQ(heart->strokeColor(), Color::white());
    // Three draws below 255, each answered with 254, give this grey fill.
    EXPECT_EQ(heart->fillColor(), Color::rgb(254.0 / 255, 254.0 / 255, 254.0 / 255));
    EXPECT_EQ(*random.bounds, (std::vector<std::uint64_t>{255, 255, 255}));
    EXPECT_EQ(heart->backgroundColor(), Color::clear());
    heart->setCenter({100, 200});
    // A 24 x 24 heart centred at (100, 200) lands at x = 100 - 12 and y = 200 - 24, so the centre
    // fixes the middle of the bottom edge.
    EXPECT_EQ(heart->frame(), (Rect{88, 176, 24, 24})) << "the centre is the bottom centre";

    // Without a source of its own a heart draws from the process-wide seedable generator.
    foundation::Random::seed(7);
    const Color first = RZHeartFlyView::make({0, 0, 20, 20})->fillColor();
    foundation::Random::seed(7);
    EXPECT_EQ(RZHeartFlyView::make({0, 0, 20, 20})->fillColor(), first);
}

TEST_F(RZHeartFlyViewTest, TheOutlineAtWidth25HasArcsOfRadius4TurningClockwiseOverTheTop) {
    auto heart = RZHeartFlyView::make({0, 0, 25, 25}, ScriptedRandom{lowest}.source());
    RecordingContext context;
    GraphicsContext::push(&context);
    heart->drawRect(heart->bounds());
    GraphicsContext::pop();

    ASSERT_EQ(context.operations().size(), 1u);
    const auto& op = context.operations()[0];
    EXPECT_EQ(op.mode, GraphicsContext::DrawingMode::FillStroke) << "filled, then stroked";
    EXPECT_EQ(op.state.fillColor, heart->fillColor());
    EXPECT_EQ(op.state.strokeColor, Color::white());
    EXPECT_EQ(op.state.lineWidth, 1);
    EXPECT_EQ(op.state.lineCap, GraphicsContext::LineCap::Round);
    EXPECT_EQ(op.state.lineJoin, GraphicsContext::LineJoin::Round);

    // r = floor(19 / 4) = 4, y0 = floor(25 / 2.4) = 10, bottom point (12, 20).
    const auto& e = op.path.elements();
    ASSERT_GE(e.size(), 4u);
    EXPECT_EQ(e.front().type, Path::ElementType::MoveTo);
    EXPECT_EQ(e.front().points[0], (Point{12, 20}));
    EXPECT_EQ(e[1].type, Path::ElementType::QuadCurveTo);
    EXPECT_EQ(e[1].points, (std::vector<Point>{{3, 14}, {3, 10}}));
    EXPECT_EQ(e.back().type, Path::ElementType::QuadCurveTo);
    EXPECT_EQ(e.back().points, (std::vector<Point>{{19, 14}, {12, 20}}));

    // Between the curves: two arcs, around (7, 10) and (15, 10), over the top.
    std::vector<Point> arcPoints;
    // Skipping the first two elements and the last leaves only the arcs; each CurveTo's last point
    // is where that segment ends.
    for (size_t i = 2; i + 1 < e.size(); ++i) {
        if (e[i].type == Path::ElementType::CurveTo) arcPoints.push_back(e[i].points.back());
    }
    ASSERT_GE(arcPoints.size(), 4u);
    bool pastFirst = false;
    for (const Point& p : arcPoints) {
        const Point centre = pastFirst ? Point{15, 10} : Point{7, 10};
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 4, 1e-9);
        EXPECT_LE(p.y, 10 + 1e-9) << "the arcs bulge upwards";
        // x = 11 is both 7 + 4 and 15 - 4, the point where the two circles meet, so points after
        // it are measured from the second centre.
        if (std::fabs(p.x - 11) < 1e-9) pastFirst = true;
    }
    EXPECT_TRUE(pastFirst);
    EXPECT_NEAR(arcPoints.back().x, 19, 1e-9);

    // A rectangle away from the origin moves every point with it.
    const Path moved = RZHeartFlyView::heartPath({10, 20, 25, 25});
    // (12, 20) moved by the rectangle's origin (10, 20).
    EXPECT_EQ(moved.elements().front().points[0], (Point{22, 40}));
}

TEST_F(RZHeartFlyViewTest, TheFlightFollowsTheDrawsOfItsRandomSource) {
    struct Expected {
        double angle;
        Point c1, c2, end;
        double duration;
    };
    const struct {
        const char* name;
        double hostHeight;
        std::uint64_t (*pick)(std::uint64_t);
        Expected expected;
    } cases[] = {
        // T = 333.5, a = 12.5, M = T.
        {"lowest draws", 667, lowest, {kHeartPi / 16, {312.5, 333.5}, {275, 333.5}, {300, 333.5}, 7.5}},
        // d = -1, k = 9, T = 333.5 + 165, s = -1, a = -(12.5 + 49), M = T, end x = 300 - 49.
        {"highest draws", 667, highest,
         {-kHeartPi / (16 + 0.2 * 9), {238.5, 168.5}, {423, 498.5}, {251, 498.5}, 7 + 498.5 / 667}},
        // A low host: T = 50 + 24 = 74 and M = rand(200) = 199.
        {"highest draws in a low host", 100, highest, {-kHeartPi / (16 + 0.2 * 9), {238.5, -99}, {423, 199}, {251, 74}, 7.74}},
    };
    // In every case the duration is 7 + T / H: 7 + 333.5 / 667 = 7.5 for the lowest draws, and 7 +
    // 74 / 100 = 7.74 in the low host. The curve ends at height T.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random{c.pick};
        auto heart = flyingHeart(c.hostHeight, random.source());
        auto path = flight(*heart);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->keyPath(), "position");
        EXPECT_EQ(path->timingFunction(), TimingFunction::linear());
        EXPECT_NEAR(path->duration(), c.expected.duration, 1e-9);
        ASSERT_TRUE(path->path());
        const auto& e = path->path()->elements();
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(e[0].points[0], (Point{300, 652}));
        ASSERT_EQ(e[1].type, Path::ElementType::CurveTo);
        // The second control point sits at height M and the first at H - M. In the low host, the
        // 199 drawn against 200 puts the first at 100 - 199 = -99, above the host's top.
        EXPECT_EQ(e[1].points, (std::vector<Point>{c.expected.c1, c.expected.c2, c.expected.end}));
        // Right after animateInView, the view's own properties already hold the end values of its
        // animations.
        EXPECT_EQ(heart->transform(), AffineTransform::makeRotation(c.expected.angle)) << "the sway's end";
        EXPECT_EQ(heart->alpha(), 0) << "the fade's end";
        // Detaching the host and draining the loop lets this case's animations and removal finish
        // before the next host is made.
        host_->removeFromSuperview();
        runUntilIdle();
    }

    // rand(n) drops the fraction: H / 4 = 166.75 asks for 166.
    ScriptedRandom random{lowest};
    flyingHeart(667, random.source());
    // The first three bounds are the fill's colour channels; the other seven are the flight's
    // draws, in the order animateInView makes them.
    EXPECT_EQ(*random.bounds, (std::vector<std::uint64_t>{255, 255, 255, 2, 10, 166, 2, 50, 200, 50}));
}

TEST_F(RZHeartFlyViewTest, PopInSwayAndFadeStartTogether) {
    auto heart = flyingHeart(667, ScriptedRandom{lowest}.source());
    auto popTransform = std::dynamic_pointer_cast<const SpringAnimation>(findAnimation(*heart->layer(), "spring", "transform"));
    auto popAlpha = std::dynamic_pointer_cast<const SpringAnimation>(findAnimation(*heart->layer(), "spring", "opacity"));
    ASSERT_NE(popTransform, nullptr);
    ASSERT_NE(popAlpha, nullptr);
    // Both springs share duration, damping and initial velocity, so scale and opacity pop in on
    // one curve.
    for (const auto& spring : {popTransform, popAlpha}) {
        EXPECT_DOUBLE_EQ(spring->duration(), 0.5);
        EXPECT_DOUBLE_EQ(spring->dampingRatio(), 0.6);
        EXPECT_DOUBLE_EQ(spring->initialVelocity(), 0.8);
        EXPECT_EQ(spring->timingFunction(), TimingFunction::easeOut());
    }
    EXPECT_EQ(popTransform->fromValue(), AnimationValue(AffineTransform::makeScale(0, 0)));
    EXPECT_EQ(popAlpha->toValue(), AnimationValue(0.9));
    auto sway = findAnimation(*heart->layer(), "basic", "transform");
    auto fade = findAnimation(*heart->layer(), "basic", "opacity");
    ASSERT_NE(sway, nullptr);
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(sway->duration(), 5);
    EXPECT_DOUBLE_EQ(fade->duration(), 4);
    // A begin time of 0 on every record means no animation waits for another.
    for (const auto& record : heart->layer()->animations()) EXPECT_EQ(record.beginTime, 0) << record.key;
}

TEST_F(RZHeartFlyViewTest, TheEndPointLiesBetweenHalfAndThreeQuartersOfTheHostWhateverTheDraws) {
    for (double height : {667.0, 30.0, 3.0}) {
        // Three hundred seeds, across a normal, a small and a tiny host with sides from 20 to 29,
        // cover draws the scripted sources never give.
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            foundation::Random random(seed);
            auto heart = flyingHeart(height, [&random](std::uint64_t bound) { return random.below(bound); },
                                     20 + static_cast<double>(seed % 10));
            const auto& e = flight(*heart)->path()->elements();
            const Point end = e[1].points[2];
            // The end's height is T, which is H / 2 plus a draw bounded by floor(H / 4), so it
            // stays under 3H / 4.
            ASSERT_GE(end.y, height / 2) << "seed " << seed << " height " << height;
            ASSERT_LT(end.y, height * 3 / 4) << "seed " << seed << " height " << height;
            // With the first control point at H - M, this holds when M is at least T.
            ASSERT_GE(height - e[1].points[0].y, end.y) << "the first control point is at least T above the bottom";
            host_->removeFromSuperview();
        }
    }
    // One drain after all 900 flights clears every detached heart at once.
    runUntilIdle();
}

TEST_F(RZHeartFlyViewTest, TheFadeRemovesTheHeartWithItsAnimationsFinishedOrCutShort) {
    const struct {
        const char* name;
        bool cutShort;
        double removedBy;
    } cases[] = {{"fade runs its 4 s", false, 4.0}, {"fade cut short", true, 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto heart = flyingHeart(667, ScriptedRandom{lowest}.source());
        // The weak pointer watches the heart once the test drops its own reference, leaving the
        // host as its only holder.
        std::weak_ptr<RZHeartFlyView> weak = heart;
        auto layer = heart->layer();
        heart.reset();
        if (c.cutShort) {
            advance(0.05);
            // Cutting the animations short must remove the heart as well, long before the 4 s fade
            // would end.
            layer->removeAllAnimations();
        } else {
            advance(3.99);
            ASSERT_FALSE(weak.expired());
            EXPECT_EQ(weak.lock()->superview(), host_);
            EXPECT_NE(layer->animationForKey(RZHeartFlyView::kPathAnimationKey), nullptr);
        }
        // Moves the clock to 0.01 s past removedBy, whatever time the branch above left it at;
        // after 3.99 s that is a 0.02 s step.
        advance(c.removedBy - loop().now() + 0.01);
        EXPECT_TRUE(weak.expired()) << "removed, and nothing else holds it";
        // Removal must also clear the layer, so no animation outlives the heart.
        EXPECT_TRUE(layer->animations().empty()) << "no animation left on the removed heart";
        EXPECT_TRUE(host_->subviews().empty());
        host_->removeFromSuperview();
        runUntilIdle();
    }
}

}  // namespace

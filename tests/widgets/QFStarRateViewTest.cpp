/*
 * Checks a star rating view that lays a clipped strip of full stars over a strip of empty ones;
 * the full strip is as wide as the score times the view's width. A tap sets the score from its x,
 * either rounded up to the whole star it falls in or as the exact fraction, and tells the
 * delegate. Scores that are set directly are clamped to 0..1 but reported as passed, and setting
 * the stored value again reports nothing. The fixture's delegate records every reported percent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/ImageView.h"
#include "widgets/QFStarRateView.h"

using namespace ui;
using widgets::QFStarRateView;
using widgets::QFStarRateViewDelegate;

namespace {

class QFStarRateViewTest : public UiTest {
protected:
    // Adds a 100 by 20 view at x 10 with the given star count, so each of five stars is 20 wide,
    // and lets layout run.
    std::shared_ptr<QFStarRateView> addRating(int64_t stars = 5) {
        auto view = QFStarRateView::make({10, 200, 100, 20}, stars);
        view->setDelegate(delegate_);
        window()->addSubview(view);
        runUntilIdle();
        return view;
    }
    void SetUp() override {
        UiTest::SetUp();
        delegate_ = std::make_shared<QFStarRateViewDelegate>();
        delegate_->starRateViewScroePercentDidChange = [this](QFStarRateView&, double p) { told_.push_back(p); };
    }

    std::shared_ptr<QFStarRateViewDelegate> delegate_;
    std::vector<double> told_;
};

TEST_F(QFStarRateViewTest, ATapSetsWholeOrPartStarsFromItsPosition) {
    struct Case {
        double x;
        bool incomplete;
        double score;
    };
    // Whole stars round a tap up to the star it lands in. 30 is inside the second star, so the
    // score is 0.4; exactly 40 still counts as two stars, 0.4, while 41 reaches the third, 0.6.
    // With incomplete stars the score is x over 100: 30 gives 0.3 and 99 gives 0.99.
    const Case cases[] = {
        {30, false, 0.4}, {30, true, 0.3}, {0, false, 0}, {0, true, 0},
        {99, false, 1.0}, {99, true, 0.99}, {40, false, 0.4}, {41, false, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << (c.incomplete ? " incomplete" : " whole"));
        auto view = addRating();
        view->setAllowIncompleteStar(c.incomplete);
        // Starting from 0.5 makes every tap a change, because an equal value is not reported.
        view->setScorePercent(0.5);
        told_.clear();
        // The view starts at window x 10, so the tap lands c.x into it; y 210 is the view's
        // vertical middle.
        qvtest::TouchDriver::tapAt(window(), {10 + c.x, 210});
        EXPECT_DOUBLE_EQ(view->scorePercent(), c.score);
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_DOUBLE_EQ(told_[0], c.score);
        runUntilIdle();
        EXPECT_DOUBLE_EQ(view->foregroundStarView()->frame().width(), 100 * c.score);
        view->removeFromSuperview();
    }
}

TEST_F(QFStarRateViewTest, ScoresAreClampedButReportedAsGivenAndAnEqualValueIsSilent) {
    auto view = addRating();
    EXPECT_EQ(view->scorePercent(), 1.0) << "made full, without a report";
    EXPECT_TRUE(told_.empty());
    view->setScorePercent(1.5);
    EXPECT_EQ(view->scorePercent(), 1.0);
    // This equals the stored, clamped 1.0, so nothing is reported: the check compares against the
    // clamped value, not the 1.5 that was passed.
    view->setScorePercent(1.0);
    view->setScorePercent(-0.25);
    EXPECT_EQ(view->scorePercent(), 0.0);
    view->setScorePercent(0.0);
    EXPECT_EQ(told_, (std::vector<double>{1.5, -0.25}));

    view->setHasAnimation(true);
    view->setScorePercent(0.5);
    runUntilIdle();
    // The frame takes its end width, 50, at once; only the layer animation runs over time.
    EXPECT_EQ(view->foregroundStarView()->frame(), (Rect{0, 0, 50, 20}));
    EXPECT_FALSE(view->foregroundStarView()->layer()->animationKeys().empty()) << "the strip moves over 0.2 s";
    advance(0.2);
    EXPECT_TRUE(view->foregroundStarView()->layer()->animationKeys().empty());
}

TEST_F(QFStarRateViewTest, FullStarsOverEmptyOnesAndNoStarsIgnoreTaps) {
    auto view = addRating();
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->subviews()[0], view->backgroundStarView());
    EXPECT_EQ(view->subviews()[1], view->foregroundStarView());
    EXPECT_TRUE(view->foregroundStarView()->clipsToBounds());
    const auto& stars = view->foregroundStarView()->subviews();
    ASSERT_EQ(stars.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        auto star = std::dynamic_pointer_cast<ImageView>(stars[i]);
        ASSERT_TRUE(star);
        EXPECT_EQ(star->shownImageName(), "rate-4");
        EXPECT_EQ(star->frame(), (Rect{i * 20.0, 0, 20, 20}));
        EXPECT_EQ(std::dynamic_pointer_cast<ImageView>(view->backgroundStarView()->subviews()[i])->shownImageName(),
                  "rate-0");
    }

    // A zero-star view with the same frame is added last, so it lies over the first view. A tap on
    // it leaves its score at 1.0 and reports nothing.
    auto none = addRating(0);
    qvtest::TouchDriver::tapAt(window(), {40, 210});
    EXPECT_EQ(none->scorePercent(), 1.0);
    EXPECT_TRUE(told_.empty());
}

}  // namespace

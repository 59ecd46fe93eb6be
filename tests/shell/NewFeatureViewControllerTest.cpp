// The first-run guide: pages and dots by offset, the end of the guide (once, by pulling past the
// last page or tapping its picture), the cross-dissolve with animations off while the root
// changes, the release of the guide, its cells, and how it looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "image/Bitmap.h"
#include "shell/NewFeatureCollectionViewCell.h"
#include "shell/NewFeatureViewController.h"
#include "shell/RootViewController.h"
#include "support/Golden.h"
#include "support/ListDriver.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewDump.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/PageControl.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TransitionAnimation.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {

using shell::NewFeatureCollectionViewCell;
using shell::NewFeatureViewController;

// Adds helpers to show the guide, find its cells and read the screen size; TearDown turns
// animations back on because a test leaves them off.
class NewFeatureViewControllerTest : public signintest::SignInTest {
protected:
    void TearDown() override {
        // Done before the base teardown, so later tests start with animations enabled.
        ui::ViewAnimation::setAnimationsEnabled(true);
        SignInTest::TearDown();
    }

    // A new guide as the window's root, shown and settled.
    std::shared_ptr<NewFeatureViewController> showGuide() {
        auto guide = NewFeatureViewController::make();
        appWindow()->setRootViewController(guide);
        // Settling lets the guide appear and lay out its cells before the tests read them.
        settle();
        return guide;
    }
    // Null while the root is still the guide; the tests use it as a sign that the guide has ended.
    std::shared_ptr<shell::RootViewController> landingRoot() const {
        return std::dynamic_pointer_cast<shell::RootViewController>(appWindow()->rootViewController());
    }
    // The tests scroll each page into view before asking for its cell.
    std::shared_ptr<NewFeatureCollectionViewCell> cellAt(const std::shared_ptr<NewFeatureViewController>& guide,
                                                         long item) {
        return std::dynamic_pointer_cast<NewFeatureCollectionViewCell>(
            guide->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
    }
    static double width() { return ui::Screen::main().bounds().width(); }
    static double height() { return ui::Screen::main().bounds().height(); }
};

TEST_F(NewFeatureViewControllerTest, ThreeFullScreenPagesSideBySideThatPageAndBounce) {
    auto guide = showGuide();
    auto collection = guide->collectionView();
    EXPECT_EQ(guide->view(), collection) << "the view is the collection view";
    auto layout = std::dynamic_pointer_cast<ui::CollectionViewFlowLayout>(collection->collectionViewLayout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->scrollDirection(), ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    EXPECT_EQ(layout->itemSize(), ui::Screen::main().bounds().size);
    EXPECT_EQ(layout->minimumLineSpacing(), 0);
    EXPECT_TRUE(collection->isPagingEnabled());
    EXPECT_TRUE(collection->bounces());
    EXPECT_FALSE(collection->showsHorizontalScrollIndicator());
    // Three pages, each one screen wide.
    EXPECT_EQ(collection->contentSize(), (ui::Size{3 * width(), height()}));

    for (long item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        collection->setContentOffset({item * width(), 0});
        auto cell = cellAt(guide, item);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "NewFeatureCollectionViewCellID");
        EXPECT_EQ(cell->frame(), (ui::Rect{item * width(), 0, width(), height()}));
        ASSERT_TRUE(cell->image());
        // Items 0, 1 and 2 show start1, start2 and start3.
        EXPECT_EQ(cell->image()->name(), "start" + std::to_string(item + 1));
        EXPECT_EQ(cell->imageView()->image(), cell->image());
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->imageView()->frame(), cell->bounds());
    }
    EXPECT_FALSE(guide->hasStarted());
}

TEST_F(NewFeatureViewControllerTest, TheImageViewTakesTheCellsBoundsOnEveryLayoutPass) {
    // A cell on its own, outside any collection view, so only its own layout sets the image view.
    auto cell = foundation::Object::create<NewFeatureCollectionViewCell>(ui::Rect{0, 0, 100, 50});
    cell->setImage(ui::Image::named("start2"));
    EXPECT_EQ(cell->imageView()->superview(), cell->contentView());
    // The image view keeps a zero origin even when the cell's frame starts at 10, 20, because it
    // follows the cell's bounds.
    for (ui::Rect frame : {ui::Rect{0, 0, 100, 50}, ui::Rect{10, 20, 320, 568}, ui::Rect{0, 0, 414, 736}}) {
        cell->setFrame(frame);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->imageView()->frame(), (ui::Rect{0, 0, frame.width(), frame.height()}));
    }
    EXPECT_EQ(cell->imageView()->image()->name(), "start2");
}

TEST_F(NewFeatureViewControllerTest, OffsetsGiveThePageKeepTheDotsOnScreenAndEndTheGuidePastTheLastPage) {
    struct Case {
        double offset;  // in screen widths
        double extra;   // points
        int page;
        bool starts;
    };
    // The page is the offset rounded to the nearest width: 0.49 gives 0, and 0.5 gives 1. Exactly
    // 2 widths is the last page, and one point beyond it ends the guide.
    const std::vector<Case> cases = {
        {0, 0, 0, false}, {0.49, 0, 0, false}, {0.5, 0, 1, false},
        {1.5, 0, 2, false}, {2, 0, 2, false},  {2, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " w + " + std::to_string(c.extra));
        // A new guide for each case, since a case that ends the guide replaces the root.
        auto guide = showGuide();
        auto collection = guide->collectionView();
        const double x = c.offset * width() + c.extra;
        collection->setContentOffset({x, 0});
        const auto& dots = guide->page();
        ASSERT_TRUE(dots);
        EXPECT_EQ(dots->numberOfPages(), 3);
        EXPECT_EQ(dots->currentPage(), c.page);
        EXPECT_EQ(dots->superview(), collection);
        // Centred on the page on screen, 5 points above its bottom edge.
        EXPECT_EQ(dots->center(), (ui::Point{x + width() / 2, height() - 5}));
        EXPECT_TRUE(collection->bounds().contains(dots->center()));
        EXPECT_EQ(guide->hasStarted(), c.starts);
        EXPECT_EQ(static_cast<bool>(landingRoot()), c.starts);
        if (!c.starts) {
            EXPECT_EQ(appWindow()->rootViewController(), guide);
        }
        // Lets the transition of an ended case finish before the next case starts.
        settle();
    }
}

TEST_F(NewFeatureViewControllerTest, TheDotsAreBlackWithTheCurrentOneRedAndTakeNoTouches) {
    auto guide = showGuide();
    const auto& dots = guide->page();
    EXPECT_EQ(dots->pageIndicatorTintColor(), ui::Color::black());
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), ui::Color::red());
    // The dots take no touches, so the tap leaves the current page unchanged.
    qvtest::TouchDriver::tap(dots);
    EXPECT_EQ(dots->currentPage(), 0) << "a tap on the dots does not move the dot away from the page";
}

TEST_F(NewFeatureViewControllerTest, SwipingMovesTheDotAndPullingPastTheLastPageEndsTheGuide) {
    auto guide = showGuide();
    auto collection = guide->collectionView();
    // Swipes one page forward.
    ASSERT_TRUE(qvtest::ListDriver::page(collection, 1));
    EXPECT_EQ(collection->contentOffset().x, width());
    EXPECT_EQ(guide->page()->currentPage(), 1);
    ASSERT_TRUE(qvtest::ListDriver::page(collection, 1));
    EXPECT_EQ(guide->page()->currentPage(), 2);
    // Back one page: the guide goes on.
    ASSERT_TRUE(qvtest::ListDriver::page(collection, -1));
    EXPECT_EQ(guide->page()->currentPage(), 1);
    // Released halfway between pages, paging snaps to the nearer one and the dot follows.
    ASSERT_TRUE(qvtest::ListDriver::dragAndRest(collection, {-0.3 * width(), 0}));
    EXPECT_EQ(collection->contentOffset().x, width());
    EXPECT_EQ(guide->page()->currentPage(), 1);
    ASSERT_TRUE(qvtest::ListDriver::page(collection, 1));
    EXPECT_FALSE(guide->hasStarted());

    // On the last page a drag further left goes past the end of the content.
    qvtest::ListDriver::dragWithoutSettling(collection, {-120, 0});
    EXPECT_TRUE(guide->hasStarted());
    auto landing = landingRoot();
    ASSERT_TRUE(landing);
    settle();
    EXPECT_EQ(appWindow()->rootViewController(), landing) << "one landing screen, whatever came after";
}

TEST_F(NewFeatureViewControllerTest, OnlyATapOnTheLastPictureEndsTheGuide) {
    auto guide = showGuide();
    auto collection = guide->collectionView();
    // Taps on the first two pictures must not end the guide.
    for (long item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        collection->setContentOffset({item * width(), 0});
        ASSERT_TRUE(qvtest::TouchDriver::tap(cellAt(guide, item)));
        settle();
        EXPECT_FALSE(guide->hasStarted());
        EXPECT_EQ(appWindow()->rootViewController(), guide);
    }
    collection->setContentOffset({2 * width(), 0});
    ASSERT_TRUE(qvtest::TouchDriver::tap(cellAt(guide, 2)));
    EXPECT_TRUE(guide->hasStarted());
    EXPECT_TRUE(landingRoot());
}

TEST_F(NewFeatureViewControllerTest, OverscrollsThenATapInstallExactlyOneLandingScreen) {
    auto guide = showGuide();
    auto collection = guide->collectionView();
    collection->setContentOffset({2 * width(), 0});
    // Counted before the guide ends, so the balance can be checked after it has been replaced.
    const int controllersBefore = ui::ViewController::liveCount();
    // Events that are still on their way in the turn the guide ended in.
    for (double extra : {10.0, 30.0, 60.0}) collection->setContentOffset({2 * width() + extra, 0});
    auto first = landingRoot();
    ASSERT_TRUE(first);
    // A tap on the last picture and a direct call to start after the end both leave the first
    // landing screen in place.
    guide->didSelectItemAtIndexPath(*collection, ui::IndexPath::forItem(2, 0));
    guide->start();
    EXPECT_EQ(appWindow()->rootViewController(), first);
    // The test drops its references, so the released guide can balance the new landing screen in
    // the count.
    guide.reset();
    collection.reset();
    settle();
    EXPECT_EQ(appWindow()->rootViewController(), first);
    // The guide went and one landing screen came.
    EXPECT_EQ(ui::ViewController::liveCount(), controllersBefore);
}

TEST_F(NewFeatureViewControllerTest, TheEndIsAHalfSecondCrossDissolveWithAnimationsOffWhileTheRootChanges) {
    for (bool animationsWereOn : {true, false}) {
        SCOPED_TRACE(animationsWereOn ? "animations on" : "animations off");
        ui::ViewAnimation::setAnimationsEnabled(true);
        auto guide = showGuide();
        // Clears the animations left by showGuide's root change, so only the end's transition is
        // inspected.
        appWindow()->layer()->removeAllAnimations();
        // start must leave this global flag as it found it, which the check after it verifies.
        ui::ViewAnimation::setAnimationsEnabled(animationsWereOn);

        // The landing screen's views are built while the root changes: nothing of it animates.
        guide->start();
        auto landing = landingRoot();
        ASSERT_TRUE(landing);
        EXPECT_TRUE(landing->view()->layer()->animations().empty());
        EXPECT_EQ(ui::ViewAnimation::areAnimationsEnabled(), animationsWereOn);
        auto transition = std::dynamic_pointer_cast<const ui::TransitionAnimation>(
            appWindow()->layer()->animationForKey("transition"));
        if (animationsWereOn) {
            ASSERT_TRUE(transition);
            EXPECT_EQ(transition->type(), "fade");
            EXPECT_EQ(transition->duration(), 0.5);
        } else {
            EXPECT_FALSE(transition) << "with animations off the root changes without a transition";
        }
        // Runs the clock through the 0.5-second transition.
        advance(0.5);
        settle();
        EXPECT_EQ(ui::ViewAnimation::areAnimationsEnabled(), animationsWereOn);
    }
}

TEST_F(NewFeatureViewControllerTest, TheGuideAndItsCellsAreReleasedOnceItEnds) {
    auto guide = showGuide();
    std::vector<std::weak_ptr<ui::View>> cells;
    for (long item = 0; item < 3; ++item) {
        // Each page is scrolled into view so its cell exists, and only weak pointers are kept so
        // the test holds nothing alive.
        guide->collectionView()->setContentOffset({item * width(), 0});
        cells.push_back(cellAt(guide, item));
    }
    std::weak_ptr<NewFeatureViewController> weakGuide = guide;
    std::weak_ptr<ui::PageControl> dots = guide->page();
    ASSERT_TRUE(qvtest::TouchDriver::tap(cellAt(guide, 2)));
    // The test's strong reference is dropped; after the transition and settling, nothing else may
    // hold the guide, its dots or its cells.
    guide.reset();
    advance(0.5);
    settle();
    EXPECT_TRUE(landingRoot());
    EXPECT_TRUE(weakGuide.expired());
    EXPECT_TRUE(dots.expired());
    for (const auto& cell : cells) EXPECT_TRUE(cell.expired());

    // Shown and ended again and again, it leaves nothing behind.
    settleEverything();
    const int views = ui::View::liveCount();
    const int controllers = ui::ViewController::liveCount();
    for (int i = 0; i < 20; ++i) {
        auto again = showGuide();
        // Five points past the last page ends each guide.
        again->collectionView()->setContentOffset({2 * width() + 5, 0});
        again.reset();
        advance(0.5);
        settle();
    }
    settleEverything();
    EXPECT_EQ(ui::View::liveCount(), views);
    EXPECT_EQ(ui::ViewController::liveCount(), controllers);
}

TEST_F(NewFeatureViewControllerTest, TheGuideAsSeen) {
    auto guide = showGuide();
    const ui::Size screen = ui::Screen::main().size();
    for (long item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        guide->collectionView()->setContentOffset({item * width(), 0});
        settle();
        const auto png = qvtest::RenderedPng::of(*appWindow());
        // The rendered window must match the screen size and must not be blank.
        EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, screen));
        // The dots in front of the picture: the current one red, the others black.
        EXPECT_EQ(guide->collectionView()->subviews().back(), guide->page());
        const auto bitmap = ui::Renderer::renderBitmap(*appWindow());
        using Pixel = image::Bitmap::Pixel;
        for (long dot = 0; dot < 3; ++dot) {
            // The three dots are sampled 16 points apart around the screen's centre, at x - 16, x
            // and x + 16, on the row 5 points above the bottom.
            const auto x = static_cast<int>(width() / 2 + 16 * (dot - 1));
            const auto y = static_cast<int>(height() - 5);
            EXPECT_EQ(bitmap.pixel(x, y), dot == item ? (Pixel{255, 0, 0, 255}) : (Pixel{0, 0, 0, 255}))
                << "dot " << dot;
        }
        // A screenshot is saved for each page, named by its page number from 1 to 3.
        qvtest::saveScreenshot(*appWindow(), "first_run_guide_" + std::to_string(item + 1));
    }
    // The golden dump is taken on the second page.
    guide->collectionView()->setContentOffset({width(), 0});
    settle();
    EXPECT_TRUE(qvtest::Golden::matches("shell/first_run_guide", qvtest::ViewDump::dump(guide->view())));
}

}  // namespace

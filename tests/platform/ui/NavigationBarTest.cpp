/*
 * Tests the navigation bar of a navigation controller: titles, back button text and popping, bar
 * button items as real subviews, title views, rendered colours, and long titles squeezed between
 * side items. The fixture shows "Home" as the root of a navigation controller in the app window
 * and prepares "Detail", which pushDetail pushes without animation. settle finishes pending
 * transitions and drains the run loop; tests call it after each push or pop before reading the
 * bar. renderWindow decodes the window's PNG rendering into a bitmap, or an empty bitmap if
 * decoding fails.
 */
#include <gtest/gtest.h>

#include "image/PngCodec.h"
#include "support/ControllerTest.h"
#include "support/Golden.h"
#include "support/Screenshot.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewDump.h"
#include "support/ViewFinder.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"

using namespace ui;
using qvtest::Golden;
using qvtest::TouchDriver;
using qvtest::TransitionDriver;
using qvtest::ViewDump;
using qvtest::ViewFinder;

namespace {

class NavigationBarTest : public ControllerTest {
protected:
    // "Home" as the root of a shown container, "Detail" pushed on it.
    void SetUp() override {
        ControllerTest::SetUp();
        home = probe("home");
        home->setTitle("Home");
        nav = NavigationController::make(home);
        appWindow()->setRootViewController(nav);
        // Completes the root's appearance transition so tests start from a settled bar.
        TransitionDriver::finishAll();
        detail = probe("detail");
        detail->setTitle("Detail");
    }
    void pushDetail() {
        nav->pushViewController(detail, false);
        settle();
    }
    void settle() {
        TransitionDriver::finishAll();
        runUntilIdle();
    }
    const std::shared_ptr<NavigationBar>& bar() const { return nav->navigationBar(); }

    std::shared_ptr<qvtest::ControllerProbe> home;
    std::shared_ptr<qvtest::ControllerProbe> detail;
    std::shared_ptr<NavigationController> nav;
};

image::Bitmap renderWindow(View& window) {
    auto decoded = image::PngCodec::decode(render(static_cast<Window&>(window)));
    // A failed decode yields an empty bitmap, so later pixel checks fail instead of dereferencing
    // nothing.
    return decoded ? *decoded : image::Bitmap{};
}

}  // namespace

TEST_F(NavigationBarTest, APushedScreensBarShowsItsTitleAndABackButtonThatPopsWhenTapped) {
    pushDetail();
    // Compares a text dump of the bar's view tree with the stored golden of that name.
    EXPECT_TRUE(Golden::matches("ui/navigation_bar_pushed", ViewDump::dump(bar())));
    ASSERT_NE(bar()->backButton(), nullptr);
    // The back button shows "‹ " followed by the title of the screen below.
    EXPECT_EQ(bar()->backButton()->displayedText(), "‹ Home");
    EXPECT_EQ(bar()->titleLabel()->text(), "Detail");
    EXPECT_TRUE(ViewFinder::isVisible(bar()->titleLabel()));
    // Centred on the bar.
    EXPECT_NEAR(bar()->titleLabel()->frame().midX(), bar()->bounds().midX(), 0.5);

    // A finger at the back arrow's point pops, through hit testing from the window.
    auto back = bar()->backButton();
    // Converts a point inside the back button to window coordinates, because tapAt hit-tests from
    // the window.
    const Point arrow = back->convertPoint({6, 22}, nullptr);
    EXPECT_EQ(TouchDriver::tapAt(appWindow(), arrow), back);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(bar()->backButton(), nullptr) << "the root shows no back button";
    EXPECT_EQ(bar()->titleLabel()->text(), "Home");
}

TEST_F(NavigationBarTest, BackButtonTakesTheBackItemsTitleAndGivesWayToLeftItems) {
    // What is renamed "Rooms" while the case shows: nothing, the home screen's
    // title or its back-bar-button item's title.
    enum class Renamed { Nothing, Title, BackItem };
    // One row per rule: shown is the back text just after the push, and shownAfter is the text
    // after the rename given by renamed.
    struct Case {
        const char* name;
        std::string backItemTitle;  // the home item's back-bar-button title ("" = none)
        std::string homeTitle;
        bool leftItem;
        bool hides;
        std::string shown;  // "" = no back button
        Renamed renamed;
        std::string shownAfter;
    };
    // The cases cover: the back item's title wins over the home title; an untitled home shows the
    // default back text; a left item replaces the back button; hidesBackButton removes it. A
    // rename updates the shown text while the screen is up.
    const Case cases[] = {
        {.name = "the screen below's title", .backItemTitle = "", .homeTitle = "Home", .leftItem = false,
         .hides = false, .shown = "‹ Home", .renamed = Renamed::Title, .shownAfter = "‹ Rooms"},
        {.name = "its back bar button item", .backItemTitle = "Back", .homeTitle = "Home", .leftItem = false,
         .hides = false, .shown = "‹ Back", .renamed = Renamed::BackItem, .shownAfter = "‹ Rooms"},
        {.name = "untitled screen below", .backItemTitle = "", .homeTitle = "", .leftItem = false, .hides = false,
         .shown = "‹ 返回", .renamed = Renamed::Nothing, .shownAfter = "‹ 返回"},
        {.name = "left item replaces it", .backItemTitle = "", .homeTitle = "Home", .leftItem = true, .hides = false,
         .shown = "", .renamed = Renamed::Title, .shownAfter = ""},
        {.name = "hidden by the item", .backItemTitle = "", .homeTitle = "Home", .leftItem = false, .hides = true,
         .shown = "", .renamed = Renamed::Nothing, .shownAfter = ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // home is shared across the iterations, so its title and back item are set afresh in each
        // case.
        home->navigationItem()->setTitle(c.homeTitle);
        home->navigationItem()->setBackBarButtonItem(c.backItemTitle.empty() ? nullptr
                                                                             : BarButtonItem::withTitle(c.backItemTitle));
        // A new probe for each case, so a left item or hide flag from an earlier case does not
        // carry over.
        auto top = probe("top");
        top->navigationItem()->setLeftBarButtonItem(c.leftItem ? BarButtonItem::withTitle("Close") : nullptr);
        top->navigationItem()->setHidesBackButton(c.hides);
        nav->pushViewController(top, false);
        settle();
        auto shown = [&] { return bar()->backButton() ? bar()->backButton()->displayedText() : ""; };
        EXPECT_EQ(shown(), c.shown);
        if (c.renamed == Renamed::Title) home->navigationItem()->setTitle("Rooms");
        if (c.renamed == Renamed::BackItem) home->navigationItem()->backBarButtonItem()->setTitle("Rooms");
        EXPECT_EQ(shown(), c.shownAfter);
        // Pops back to home so the next case pushes onto the same stack.
        nav->popViewController(false);
        settle();
    }
}

TEST_F(NavigationBarTest, BarItemsAreRealViewsFoundByIdAndTappedThroughHitTesting) {
    pushDetail();
    int shared = 0;
    int saved = 0;
    auto share = Button::make(Button::Type::Custom, {0, 0, 30, 30});
    share->setAccessibilityIdentifier("share");
    share->addTarget([&](Control&) { ++shared; }, ControlEvent::TouchUpInside);
    auto save = BarButtonItem::withTitle("保存", BarButtonItem::Style::Plain, [&](BarButtonItem&) { ++saved; });
    // Set after the screen is shown: the bar follows its item.
    detail->navigationItem()->setRightBarButtonItems({BarButtonItem::withCustomView(share), save});
    // Lets the bar pick up the new items before the lookups.
    runUntilIdle();

    auto found = ViewFinder::byAccessibilityId(appWindow(), "share");
    ASSERT_EQ(found, share);
    EXPECT_TRUE(share->isDescendantOf(bar().get()));
    // The first right item sits rightmost, its maxX being the 375-wide bar minus the edge inset.
    EXPECT_EQ(share->frame().maxX(), 375 - NavigationBar::kEdgeInset) << "the first right item is rightmost";
    EXPECT_TRUE(TouchDriver::tap(found));
    EXPECT_EQ(shared, 1);

    // viewForItem answers the button the bar made for a title item.
    auto saveView = bar()->viewForItem(*save);
    ASSERT_NE(saveView, nullptr);
    EXPECT_EQ(ViewFinder::byText(bar(), "保存").front(), saveView);
    EXPECT_LT(saveView->frame().maxX(), share->frame().minX());
    EXPECT_TRUE(TouchDriver::tap(saveView));
    EXPECT_EQ(saved, 1);
    // A disabled item's button takes no touch; its action does not run.
    save->setEnabled(false);
    // Lets the bar carry the disabled state over to the item's button.
    runUntilIdle();
    EXPECT_FALSE(TouchDriver::tap(saveView));
    EXPECT_EQ(saved, 1);

    // The items leave the bar with their screen.
    nav->popViewController(false);
    settle();
    EXPECT_EQ(ViewFinder::byAccessibilityId(appWindow(), "share"), nullptr);
}

TEST_F(NavigationBarTest, TitleViewTakesTheTitlesPlaceInTheTreeAndIsDrawn) {
    auto strip = View::make({0, 0, 120, 30});
    strip->setBackgroundColor(Color::rgb(0, 0.8, 0));
    strip->setAccessibilityIdentifier("menu-strip");
    // The title view is set before the push, so the bar builds with it.
    detail->navigationItem()->setTitleView(strip);
    pushDetail();
    EXPECT_EQ(bar()->centerView(), strip);
    EXPECT_TRUE(strip->isDescendantOf(bar().get()));
    EXPECT_TRUE(bar()->titleLabel()->isHidden());
    // Centred in the bar: x is (375 - 120) / 2 = 127.5, and y is (44 - 30) / 2 = 7.
    EXPECT_EQ(strip->frame(), (Rect{(375 - 120) / 2.0, 7, 120, 30}));

    const auto pixels = renderWindow(*appWindow());
    const Point middle = strip->convertPoint({60, 15}, nullptr);
    // The strip's green of 0.8 renders as 0.8 * 255 = 204.
    EXPECT_EQ(pixels.pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)),
              (image::Bitmap::Pixel{0, 204, 0, 255}));
    qvtest::saveScreenshot(appWindow(), "navigation-bar-title-view");
}

TEST_F(NavigationBarTest, TheBarsBandIsDrawnFromTheStatusBarDownWithItsTitle) {
    const Color theme = Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0);
    // The background image is filled with the theme colour that the pixel checks expect as 234,
    // 67, 53.
    bar()->setBackgroundImage(Image::filled(theme));
    bar()->setTitleTextAttributes({Font::boldSystemFont(17), Color::white(), {}});
    pushDetail();
    const auto pixels = renderWindow(*appWindow());
    ASSERT_EQ(pixels.width(), 375);
    const image::Bitmap::Pixel red{234, 67, 53, 255};
    // Row 5 lies above the bar's own frame, so the band also covers the status bar area.
    EXPECT_EQ(pixels.pixel(200, 5), red) << "under the status bar";
    EXPECT_EQ(pixels.pixel(300, 40), red) << "the bar itself";
    EXPECT_EQ(pixels.pixel(300, 63), red) << "its last row";
    // The white title and the back button's text show on the red band.
    int white = 0;
    // Counts pixels with high green and blue in rows 20 to 63. The red band has green 67 and blue
    // 53, so only light text counts, and more than 40 such pixels means the titles were drawn.
    for (int y = 20; y < 64; ++y)
        for (int x = 0; x < 375; ++x)
            if (pixels.pixel(x, y).g > 200 && pixels.pixel(x, y).b > 200) ++white;
    EXPECT_GT(white, 40);

    // Without a background image the bar tint fills the band; hidden, nothing does.
    bar()->setBackgroundImage(nullptr);
    // With no image and translucency off, the tint colour fills the band.
    bar()->setBarTintColor(Color::rgb(0, 0, 1));
    bar()->setTranslucent(false);
    EXPECT_EQ(renderWindow(*appWindow()).pixel(300, 40), (image::Bitmap::Pixel{0, 0, 255, 255}));
    nav->setNavigationBarHidden(true);
    runUntilIdle();
    EXPECT_NE(renderWindow(*appWindow()).pixel(300, 40), (image::Bitmap::Pixel{0, 0, 255, 255}));
    // After hiding, the view hit at a point inside the bar is not part of the bar.
    EXPECT_EQ(TouchDriver::tapAt(appWindow(), bar()->convertPoint({20, 22}, nullptr))->isDescendantOf(bar().get()),
              false)
        << "a hidden bar takes no touches";
}

TEST_F(NavigationBarTest, ALongTitleFitsBetweenTheSideItems) {
    detail->setTitle("A title far too long to fit in the middle of any navigation bar");
    detail->navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle("Edit"));
    pushDetail();
    const Rect title = bar()->titleLabel()->frame();
    // The title starts at least kItemSpacing past the back button and ends kItemSpacing before the
    // first right view, and its text is marked truncated.
    EXPECT_GE(title.minX(), bar()->backButton()->frame().maxX() + NavigationBar::kItemSpacing);
    EXPECT_LE(title.maxX(), bar()->rightViews().front()->frame().minX() - NavigationBar::kItemSpacing);
    EXPECT_TRUE(bar()->titleLabel()->isTruncated());
}

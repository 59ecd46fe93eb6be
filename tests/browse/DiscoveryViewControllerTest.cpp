// The discovery tab: its parts, the banners (load, pull, failure, taps), the entries into the
// rank lists and the task hall (made together, reused, loading nothing before they show), the
// footer's unfinished entries with and without review mode, and the tab as seen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RankFixture.h"
#include "api/QVAPPSingleton.h"
#include "app/AppRegistration.h"
#include "browse/DiscoveryViewController.h"
#include "browse/RankListButton.h"
#include "browse/RankListViewController.h"
#include "foundation/ModelMapper.h"
#include "models/browse/DiscoverBanner.h"
#include "shell/ScreenRegistry.h"
#include "support/RefreshDriver.h"
#include "support/TouchDriver.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "webimage/BannerCarousel.h"
#include "webimage/FakeImageFetcher.h"

namespace {

using browse::DiscoverBanner;
using browse::DiscoveryViewController;
using browse::RankListViewController;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

// The server path of the banner list, used for both scripting replies and reading requests.
constexpr const char* kBannerPath = "/confined/getDiscoverBanner";

// Banner n gets distinct image, video and redirect URLs, so a fetched URL shows which field it
// came from.
DiscoverBanner banner(int n) {
    DiscoverBanner b;
    b.bannerImageUrl = "http://127.0.0.1/images/banner-" + std::to_string(n) + ".png";
    b.bannerVideoUrl = "http://127.0.0.1/video/banner-" + std::to_string(n) + ".mp4";
    b.redirectUrl = "http://127.0.0.1/go/" + std::to_string(n);
    return b;
}

// Builds the reply body {"dataList":[...]}, with commas between entries. No banners gives an empty
// list.
std::string bannersJson(const std::vector<DiscoverBanner>& banners) {
    std::string out = R"({"dataList":[)";
    for (std::size_t i = 0; i < banners.size(); ++i) {
        out += (i ? "," : "") + foundation::ModelMapper::toJsonText(banners[i]);
    }
    return out + "]}";
}

class DiscoveryTest : public ranktest::RankTest {
protected:
    void TearDown() override {
        // Review mode lives in the app singleton, so it is reset here for the next test.
        shell::QVAPPSingleton::instance().setIsInReview(false);
        RankTest::TearDown();
    }

    std::shared_ptr<DiscoveryViewController> open(const std::vector<DiscoverBanner>& banners) {
        server.replyOnce(api(kBannerPath), ok(bannersJson(banners)));
        auto screen = show(DiscoveryViewController::make());
        advance(0.01);
        // Waits until the tab's first request, the banner list, is answered.
        awaitOneMore(0);
        return screen;
    }
    void pull(const std::shared_ptr<DiscoveryViewController>& screen, const qvtest::FixtureServer::Reply& reply) {
        server.replyOnce(api(kBannerPath), reply);
        const auto before = server.requestCount();
        screen->tableView()->setContentOffset({0, 0});
        ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
        advance(0.05);
        awaitOneMore(before);
    }
    // The user's tap on rank button `index`, the push finished.
    void tapRankButton(const DiscoveryViewController& screen, std::size_t index) {
        // Returns to the tab before each tap, so the button is reachable and the stack starts at
        // 1.
        navigation()->popToRootViewController(false);
        settle();
        ASSERT_TRUE(TouchDriver::tap(screen.header()->rankButtons()->button(index)));
        settle();
    }
    std::vector<std::string> rankRequests() const {
        std::vector<std::string> paths;
        for (const auto& r : server.requests()) {
            // Keeps only rank-list calls and cuts each path to its last segment:
            // "/confined/popularRankList" becomes "/popularRankList".
            if (r.path.find("RankList") != std::string::npos) paths.push_back(r.path.substr(r.path.rfind('/')));
        }
        return paths;
    }
};

TEST_F(DiscoveryTest, TheTabsPartsAndItsFirstBannerLoad) {
    // The banners are given out of order (2, 1, 3) so the check below can show that reply order is
    // kept.
    auto screen = open({banner(2), banner(1), banner(3)});
    EXPECT_EQ(screen->navigationItem()->title(), "发现");
    EXPECT_FALSE(screen->navigationItem()->leftBarButtonItem()) << "a tab root has no back button";
    EXPECT_EQ(lastField(kBannerPath, "bType"), "1");

    const double width = ui::Screen::main().size().width;
    EXPECT_EQ(screen->header()->frame(), (ui::Rect{0, 0, width, 275}));
    EXPECT_EQ(screen->header()->adsView()->frame(), (ui::Rect{0, 0, width, 160}));
    EXPECT_EQ(screen->header()->rankButtons()->frame(), (ui::Rect{0, 170, width, 105}));
    EXPECT_EQ(screen->footer()->frame().size, (ui::Size{width, 330}));
    // The table is the screen height less 64, 49 and 10: on a 667-point screen that is 544.
    EXPECT_EQ(screen->tableView()->frame().size.height, ui::Screen::main().size().height - 64 - 49 - 10);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    for (std::size_t i = 0; i < 4; ++i) {
        // The four rank buttons carry tags 72501 to 72504, in order.
        EXPECT_EQ(screen->header()->rankButtons()->button(i)->tag(), 72501 + static_cast<long>(i));
    }

    // The pictures in reply order; only the pictures are ever fetched.
    const std::vector<std::string> urls = {*banner(2).bannerImageUrl, *banner(1).bannerImageUrl,
                                           *banner(3).bannerImageUrl};
    EXPECT_EQ(screen->header()->imageURLStringsGroup(), urls);
    EXPECT_EQ(screen->header()->adsView()->imageURLStringsGroup(), urls);
    EXPECT_EQ(screen->header()->adsView()->delegate().get(),
              static_cast<webimage::BannerCarouselDelegate*>(screen.get()));
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    // The loader looks in its caches off the main thread before it fetches.
    const auto fetchedAll = [this] {
        std::size_t pictures = 0;
        for (const auto& fetched : images().requests()) pictures += fetched.find("/images/banner-") != std::string::npos;
        return pictures >= 3;
    };
    EXPECT_TRUE(loop().runUntil(fetchedAll, kWait));
    // Seven seconds of fake time and an idle run let any later fetch be recorded before the URLs
    // are checked.
    advance(7);
    runUntilIdle();
    for (const auto& fetched : images().requests()) {
        EXPECT_EQ(fetched.find("/video/"), std::string::npos) << fetched;
        EXPECT_EQ(fetched.find("/go/"), std::string::npos) << fetched;
    }

    // A tap on a banner does nothing.
    server.clearRequests();
    ASSERT_TRUE(TouchDriver::tap(screen->header()->adsView()));
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DiscoveryTest, PullsReloadOnlyTheBannersAndAFailureKeepsThem) {
    auto screen = open({banner(1), banner(2)});
    const auto header = screen->header();
    const auto footer = screen->footer();

    // The pull replaces the pictures but keeps the same header and footer objects.
    pull(screen, ok(bannersJson({banner(5)})));
    EXPECT_EQ(screen->header()->imageURLStringsGroup(), std::vector<std::string>{*banner(5).bannerImageUrl});
    EXPECT_EQ(screen->header(), header);
    EXPECT_EQ(screen->footer(), footer);

    // A refused reply keeps the last pictures, stops the refresh header and shows the server's
    // message as a toast.
    pull(screen, refused("横幅加载失败"));
    EXPECT_EQ(screen->header()->adsView()->imageURLStringsGroup(), std::vector<std::string>{*banner(5).bannerImageUrl});
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"横幅加载失败"});
    advance(2.5);

    // An empty list leaves the carousel without pictures; the entries still work.
    pull(screen, ok(bannersJson({})));
    EXPECT_TRUE(screen->header()->adsView()->imageURLStringsGroup().empty());
    tapRankButton(*screen, 0);
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
}

TEST_F(DiscoveryTest, EachEntryPushesItsScreenAndTheSameOneAgainWithItsRows) {
    auto screen = open({banner(1)});
    EXPECT_TRUE(screen->jumpViewControllers().empty());
    struct Case {
        std::size_t button;
        const char* title;
        const char* path;
    };
    const std::vector<Case> cases = {
        {0, "人气榜", "/popularRankList"},
        {1, "红人榜", "/starRankList"},
        {2, "个性榜", "/characterRankList"},
        {3, "富豪榜", "/richRankList"},
    };
    std::vector<std::shared_ptr<ui::ViewController>> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        server.clearRequests();
        // Only the list for the button about to be tapped is scripted, at "/confined" plus its
        // path.
        scriptPage(std::string("/confined") + c.path, ranktest::rankEntries(1, 5));
        tapRankButton(*screen, c.button);
        // The first tap makes all five jump screens at once: the four rank lists and, at index 4,
        // the task hall.
        ASSERT_EQ(screen->jumpViewControllers().size(), 5u) << "all five made at the first tap";
        auto pushed = std::dynamic_pointer_cast<RankListViewController>(navigation()->topViewController());
        ASSERT_TRUE(pushed);
        EXPECT_EQ(pushed, screen->jumpViewControllers()[c.button]);
        EXPECT_EQ(pushed->navigationItem()->title(), c.title);
        advance(0.01);
        awaitOneMore(0);
        // Only the pushed list sends its request, even though all five screens were made.
        EXPECT_EQ(rankRequests(), std::vector<std::string>{c.path}) << "only the shown list loads";
        EXPECT_EQ(pushed->datas().size(), 5u);
    }
    // Back and again: the same screens, their rows kept, nothing asked again.
    server.clearRequests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        tapRankButton(*screen, c.button);
        auto pushed = std::dynamic_pointer_cast<RankListViewController>(navigation()->topViewController());
        EXPECT_EQ(pushed, screen->jumpViewControllers()[c.button]);
        EXPECT_EQ(pushed->datas().size(), 5u);
    }
    advance(0.5);
    EXPECT_TRUE(rankRequests().empty());
}

TEST_F(DiscoveryTest, TheFooterOpensTheTaskHallAndTheOthersDependOnReviewMode) {
    auto screen = open({banner(1)});
    struct Case {
        const char* what;
        long tag;
        bool inReview;
        std::vector<std::string> opened;
        std::vector<std::string> toasts;
    };
    const std::string notOpen = DiscoveryViewController::kNotOpenText;
    const std::vector<Case> cases = {
        {"the task hall", 0, false, {"TaskHallViewController"}, {}},
        {"the task hall in review", 0, true, {"TaskHallViewController"}, {}},
        {"the second picture", 1, false, {}, {notOpen}},
        {"the second picture in review", 1, true, {}, {}},
        {"the last picture", 2, false, {}, {notOpen}},
        {"the last picture in review", 2, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        navigation()->popToRootViewController(false);
        settle();
        // Each case starts with the clock moved on and the stack back at the tab.
        advance(3.5);
        shell::QVAPPSingleton::instance().setIsInReview(c.inReview);
        const auto& footer = *screen->footer();
        // Tag 0 is the first picture, 1 the second and anything else the last.
        const auto picture = c.tag == 0   ? footer.firstBannerImageView()
                             : c.tag == 1 ? footer.secondBannerImageView()
                                          : footer.lastBannerImageView();
        EXPECT_EQ(picture->tag(), c.tag);
        // Scrolls the footer into view so the tap lands on the picture.
        screen->tableView()->scrollRectToVisible(screen->footer()->frame(), false);
        settle();
        ASSERT_TRUE(TouchDriver::tap(picture));
        settle();
        // Only the task hall pushes a screen. The others show the not-open toast outside review
        // mode and nothing in review.
        EXPECT_EQ(navigation()->viewControllers().size(), c.opened.empty() ? 1u : 2u);
        EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), c.toasts);
    }
    // The task hall was made once, with the rank lists, and pushed again the second time.
    EXPECT_EQ(seams.calls(), std::vector<std::string>{"TaskHallViewController"});
    ASSERT_EQ(screen->jumpViewControllers().size(), 5u);
    EXPECT_EQ(screen->jumpViewControllers()[4]->className(), "TaskHallViewController");
}

TEST_F(DiscoveryTest, APictureTakesTouchesOnlyWhereItIsVisible) {
    auto screen = open({banner(1)});
    screen->tableView()->scrollRectToVisible(screen->footer()->frame(), false);
    settle();
    const auto picture = screen->footer()->firstBannerImageView();
    // The card's rounded corner is transparent: a tap there reaches no entry.
    const auto corner = picture->convertPoint({1, 1}, nullptr);
    TouchDriver::tapAt(appWindow(), corner);
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    ASSERT_TRUE(TouchDriver::tap(picture));
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
}

TEST_F(DiscoveryTest, TheRegistrationMakesItTheThirdTabsRoot) {
    auto registration = shell::AppRegistration::registerAll();
    // The discovery key of the screen registry yields a `DiscoveryViewController` once
    // registration has run.
    auto made = shell::ScreenRegistry::make(shell::ScreenRegistry::kDiscovery);
    EXPECT_TRUE(std::dynamic_pointer_cast<DiscoveryViewController>(made));
    shell::AppRegistration::resetAll();
}

TEST_F(DiscoveryTest, TheTabAsSeen) {
    auto screen = open({banner(1), banner(2)});
    advance(0.1);
    settle();
    // The rank buttons are drawn.
    expectSeen("browse/discovery_tab", screen->view(),
               {.picture = "browse-discovery", .drawnIn = {ui::Rect{0, 64 + 170, ui::Screen::main().size().width, 105}}});
}

}  // namespace

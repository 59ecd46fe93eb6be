// Settings: the cache line and its clearing sheet, the rows' screens, and the about page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "api/CacheHelper.h"
#include "profile/AboutOurViewController.h"
#include "profile/FeedBackViewController.h"
#include "profile/QVSettingCell.h"
#include "profile/SettingViewController.h"
#include "shell/ScreenRegistry.h"
#include "support/Golden.h"
#include "support/ListDriver.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/AlertPresenter.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ShapeLayer.h"
#include "ui/TableView.h"
#include "widgets/RLKAlertView.h"

namespace {

using profile::QVSettingCell;
using profile::SettingViewController;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

// Each helper reads the settings table by row; row 0 is the cache line and rows 1 to 3 push
// screens.
class SettingsTest : public profiletest::ProfileTest {
protected:
    std::shared_ptr<SettingViewController> openSettings() {
        showRoot();
        return push(SettingViewController::make());
    }
    // The cast gives null for a row that is not a QVSettingCell or not built. Callers dereference
    // the result, so r must be 0 to 3.
    static std::shared_ptr<QVSettingCell> row(const std::shared_ptr<SettingViewController>& screen, long r) {
        return std::dynamic_pointer_cast<QVSettingCell>(
            screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
    static std::string cacheText(const std::shared_ptr<SettingViewController>& screen) {
        // The cache size lives in row 0's sub label, for example "4.9 KB".
        return row(screen, 0)->subLabel()->text();
    }
    std::shared_ptr<widgets::RLKAlertView> sheet() {
        // Null once the sheet has closed, which the tests use to check that it went away.
        auto presenter = WidgetFinder::presentedSheet(*appWindow());
        return presenter ? std::dynamic_pointer_cast<widgets::RLKAlertView>(presenter->contentView()) : nullptr;
    }
    // Taps the cache line and then the sheet's label `title`.
    void clearWith(const std::shared_ptr<SettingViewController>& screen, const std::string& title) {
        ASSERT_TRUE(TouchDriver::tap(row(screen, 0)));
        settle();
        auto shown = sheet();
        ASSERT_TRUE(shown);
        // Every label whose text equals title is tapped; the loop does not stop at the first
        // match.
        for (const auto& label : shown->allLabels()) {
            if (label->text() == title) {
                ASSERT_TRUE(TouchDriver::tap(label));
            }
        }
    }
};

TEST_F(SettingsTest, TheRowsShowTheirTitlesAndTheCacheLineItsSize) {
    // 3000 bytes is 3000 / 1024 = 2.93 KB, shown as "2.9 KB".
    fillDiskCache(3000);
    auto screen = openSettings();
    EXPECT_EQ(screen->navigationItem()->title(), SettingViewController::kTitle);
    // A row's visible text joins its title and sub label, so only the cache row carries a size.
    EXPECT_EQ(qvtest::ListDriver::visibleTexts(screen->tableView()),
              (std::vector<std::string>{"清理缓存 2.9 KB", "黑名单", "关于我们", "意见反馈"}));
    // Only the cache line lacks the disclosure arrow; it opens a sheet instead of pushing a
    // screen.
    EXPECT_EQ(row(screen, 0)->accessoryType(), ui::TableViewCell::AccessoryType::None);
    for (long r = 1; r < 4; ++r) {
        EXPECT_EQ(row(screen, r)->accessoryType(), ui::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    EXPECT_EQ(row(screen, 0)->frame().height(), QVSettingCell::kHeight);
    EXPECT_EQ(QVSettingCell::reuseIdentifier(), "QVSettingCellId");
}

TEST_F(SettingsTest, ClearingAnEmptyCacheOnlyClosesTheSheet) {
    auto screen = openSettings();
    // The fixture starts with an empty disk cache, shown as "0 B".
    EXPECT_EQ(cacheText(screen), "0 B");
    clearWith(screen, SettingViewController::kConfirmTitle);
    // Read before settle: with nothing to clear, the waiting overlay is never shown at all.
    EXPECT_EQ(waitingText(screen), "");
    settle();
    EXPECT_FALSE(sheet()) << "the sheet closed";
    EXPECT_TRUE(WidgetFinder::toastTexts(screen->view()).empty());
}

TEST_F(SettingsTest, ClearingEmptiesTheDiskAndMemoryCachesAndShowsTheNewSize) {
    // 5000 / 1024 = 4.88, shown as "4.9 KB".
    fillDiskCache(5000);
    auto screen = openSettings();
    EXPECT_EQ(cacheText(screen), "4.9 KB");
    clearWith(screen, SettingViewController::kConfirmTitle);
    settle();
    EXPECT_FALSE(sheet());
    // The size is checked on disk itself, not only on the row.
    EXPECT_EQ(SettingViewController::diskCacheSize(), 0u);
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{SettingViewController::kClearedText});
    EXPECT_EQ(waitingText(screen), "") << "the overlay is gone again";
    // The row re-reads the size after clearing instead of keeping its old text.
    EXPECT_EQ(cacheText(screen), "0 B") << "the size read after the clearing";
}

TEST_F(SettingsTest, CancellingOrTappingBesideTheSheetClearsNothing) {
    fillDiskCache(2000);
    auto screen = openSettings();
    // First the cancel label, then a fresh sheet closed by a tap on its backdrop.
    clearWith(screen, SettingViewController::kCancelTitle);
    settle();
    EXPECT_FALSE(sheet());
    ASSERT_TRUE(TouchDriver::tap(row(screen, 0)));
    settle();
    auto presenter = WidgetFinder::presentedSheet(*appWindow());
    ASSERT_TRUE(presenter);
    // tapBackground reports whether the tap landed beside the sheet.
    EXPECT_TRUE(presenter->tapBackground());
    settle();
    EXPECT_FALSE(sheet());
    // All 2000 bytes are still there after both ways out.
    EXPECT_EQ(SettingViewController::diskCacheSize(), 2000u);
    EXPECT_TRUE(WidgetFinder::toastTexts(screen->view()).empty());
}

TEST_F(SettingsTest, ASecondConfirmWhileTheSheetClosesClearsOnce) {
    fillDiskCache(2000);
    auto screen = openSettings();
    clearWith(screen, SettingViewController::kConfirmTitle);
    // The sheet is on its way out; the second tap lands on it before it has gone.
    screen->enterClear();
    settle();
    EXPECT_FALSE(sheet());
    // One toast shows the clearing ran once despite two confirms.
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()).size(), 1u);
}

TEST_F(SettingsTest, TheOtherRowsPushTheirScreens) {
    auto screen = openSettings();
    struct Case {
        long row;
        std::string pushed;
    };
    const std::vector<Case> cases = {
        {1, shell::ScreenRegistry::kBlackList},
        {2, "AboutOurViewController"},
        {3, "FeedBackViewController"},
    };
    // The feedback screen asks for its options when opened; an empty list answers that request.
    server.reply(api("/confined/getOpinion"), ok(R"({"dataList":[]})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pushed);
        ASSERT_TRUE(TouchDriver::tap(row(screen, c.row)));
        settle();
        auto top = navigation()->topViewController();
        // The black list is matched by its registry key used as a class name, the other two by
        // their class names.
        EXPECT_TRUE(top->isKindOfClassNamed(c.pushed)) << top->className();
        // The tapped row is deselected once its screen is pushed.
        EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(), std::nullopt);
        // Returns to the settings without animation, ready for the next case.
        navigation()->popToViewController(screen.get(), false);
        settle();
    }
}

TEST_F(SettingsTest, TheAboutPageListsItsFourTitlesAndDoesNothingOnATap) {
    showRoot();
    auto about = push(profile::AboutOurViewController::make());
    EXPECT_EQ(about->navigationItem()->title(), profile::AboutOurViewController::kTitle);
    auto table = about->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(qvtest::ListDriver::visibleTexts(table),
              (std::vector<std::string>{"社会公约", "隐私政策", "服务条款", "联系我们"}));
    auto first = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(first->frame().height(), 40);
    EXPECT_EQ(first->accessoryType(), ui::TableViewCell::AccessoryType::DisclosureIndicator);
    ASSERT_TRUE(TouchDriver::tap(first));
    settle();
    // A tap on an about row pushes nothing, so the about page stays on top.
    EXPECT_EQ(navigation()->topViewController(), about);
    // Reloading (cells handed out again) keeps one line per row.
    table->reloadData();
    table->layoutIfNeeded();
    auto again = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    std::size_t lines = 0;
    // The cell's ShapeLayer sublayers are its drawn line. A reused cell must not gain a second one
    // on every reload.
    for (const auto& layer : again->layer()->sublayers()) lines += std::dynamic_pointer_cast<ui::ShapeLayer>(layer) ? 1 : 0;
    EXPECT_EQ(lines, 1u);
}

TEST_F(SettingsTest, SettingsAndAboutAsSeen) {
    // 3 × 1024 × 1024 bytes makes the cache line show a megabyte size in the compared picture.
    fillDiskCache(3 * 1024 * 1024);
    auto screen = openSettings();
    // The settings view is compared against the stored picture "profile/settings".
    expectSeen("profile/settings", screen->view());

    ASSERT_TRUE(TouchDriver::tap(row(screen, 0)));
    settle();
    // The clearing sheet is only saved as a screenshot, not compared.
    qvtest::saveScreenshot(appWindow(), "profile-settings-clear-sheet");
    // The sheet is closed by its backdrop so nothing covers the about page pushed next.
    ASSERT_TRUE(WidgetFinder::presentedSheet(*appWindow())->tapBackground());
    settle();

    auto about = push(profile::AboutOurViewController::make());
    expectSeen("profile/about", about->view());
}

}  // namespace

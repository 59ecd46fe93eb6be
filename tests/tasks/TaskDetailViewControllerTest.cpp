/*
 * Checks the want order's detail screen on top of the task detail fixture. It covers the nine rows
 * and how each value is shown, and the two cases a grab tap refuses before any request: the user's
 * own order and a guest. It also checks that a question asked and cancelled leaves nothing behind
 * across visits, and that a home list row opens the real detail. Each test opens the detail on the
 * home tab, drives it with taps or drags, then reads rows, alerts and recorded requests. Grab
 * requests are counted only after the clock has moved on, so a late request would still show up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TaskDetailFixture.h"
#include "api/QVAPPSingleton.h"
#include "browse/HomeFixture.h"
#include "shell/SignInPrompt.h"
#include "support/ListDriver.h"
#include "tasks/EditTaskCell.h"
#include "ui/BlockAlertView.h"
#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/ToastView.h"

using qvtest::ListDriver;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::EditTaskCell;
using tasks::TaskDetailViewController;
using tasktest::kGrabPath;

namespace {

class TaskDetailScreenTest : public tasktest::TaskDetailTest {
protected:
    // Lays the table out first so that cellForRowAtIndexPath returns the on-screen cell for row r
    // of section 0; the cast gives null when that cell is not an EditTaskCell.
    static std::shared_ptr<EditTaskCell> row(const TaskDetailViewController& screen, long r) {
        screen.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<EditTaskCell>(
            screen.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
};

}  // namespace

TEST_F(TaskDetailScreenTest, NineRowsShowTheOrderInATableThatDoesNotScroll) {
    auto screen = openDetail();
    EXPECT_EQ(screen->title(), "我来播");
    // The default order shows its tags as 户外 then 音乐, the reverse of how the order holds them, and
    // its gender code "0" as 女.
    EXPECT_EQ(rowTexts(*screen),
              (std::vector<std::string>{"奖励 50Q码", "门票 5Q码", "悬赏主题 想看主播在海边弹唱一首老歌",
                                        "详细内容 带上吉他，唱一首老歌", "标签 户外 音乐", "性别 女",
                                        "点播时间 2026-12-20 20:00", "所属频道 音乐", "用户1 发布人 浙江 杭州"}));
    // Every row is 44 high except the publisher row 8, at 63, and each row has its own reuse
    // identifier made of cellId0 and the row index, e.g. cellId03 for row 3.
    for (long r = 0; r < TaskDetailViewController::kRowCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(screen->tableView()->rectForRow(ui::IndexPath::forRow(r, 0)).height(), r == 8 ? 63 : 44);
        EXPECT_EQ(row(*screen, r)->reuseIdentifier(), "cellId0" + std::to_string(r));
        EXPECT_EQ(row(*screen, r)->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
    }
    EXPECT_EQ(row(*screen, 8)->nameLabel()->text(), "用户1");
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    // Scrolling is off, so a 200-point upward drag must leave the offset at the origin.
    ListDriver::drag(screen->tableView(), {0, -200});
    EXPECT_EQ(screen->tableView()->contentOffset(), (ui::Point{0, 0}));
}

TEST_F(TaskDetailScreenTest, ValuesFollowTheEmptyTextRuleAndTheVocabularyWhileTheOrderKeepsItsCodes) {
    struct Case {
        const char* name;
        std::function<void(tasks::TaskInfo&)> change;
        long row;
        std::string shown;
    };
    // Each case changes one field of the default order and names the row and right-hand text
    // expected: gender "1" is 男, "0" is 女, empty or any other code is 未知; a missing ticket or
    // reward leaves only the unit Q码, and a missing title leaves an empty value.
    const Case cases[] = {
        {"gender 1", [](tasks::TaskInfo& o) { o.gender = "1"; }, 5, "男"},
        {"gender 0", [](tasks::TaskInfo& o) { o.gender = "0"; }, 5, "女"},
        {"gender empty", [](tasks::TaskInfo& o) { o.gender = ""; }, 5, "未知"},
        {"gender 2", [](tasks::TaskInfo& o) { o.gender = "2"; }, 5, "未知"},
        {"no ticket", [](tasks::TaskInfo& o) { o.ticketAmt.reset(); }, 1, "Q码"},
        {"no reward", [](tasks::TaskInfo& o) { o.quenvoxAmt.reset(); }, 0, "Q码"},
        {"no title", [](tasks::TaskInfo& o) { o.taskTitle.reset(); }, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tasks::TaskInfo o = tasktest::order();
        c.change(o);
        // Twice, as leaving the detail and opening the same order again does.
        for (int visit = 0; visit < 2; ++visit) {
            auto screen = openDetail(o);
            EXPECT_EQ(row(*screen, c.row)->rightLabel()->text(), c.shown);
            // The word is derived for display only; the order held by the screen must still carry
            // the raw gender code.
            EXPECT_EQ(screen->taskInfo().gender, o.gender) << "the order keeps its code";
            backHome();
        }
    }

    // An empty location shows as 火星 in the publisher row, and the row's data (name, avatar URL,
    // place) holds 火星 too, while taskInfo keeps the empty string.
    tasks::TaskInfo nowhere = tasktest::order();
    nowhere.location = "";
    auto screen = openDetail(nowhere);
    EXPECT_EQ(row(*screen, 8)->localLabel()->text(), "火星");
    EXPECT_EQ(screen->taskInfo().location, "") << "the order keeps its empty location";
    EXPECT_EQ(screen->rightDatas()[8], (std::vector<std::string>{"用户1", *nowhere.savatar, "火星"}));
}

// The sender id is set to the signed-in viewer, so the tap is refused on the spot with a bottom
// toast of default duration. No question or alert controller appears, and one second later no grab
// request has gone out.
TEST_F(TaskDetailScreenTest, TheOwnOrderIsRefusedWithAToastAndNothingIsAsked) {
    tasks::TaskInfo own = tasktest::order();
    own.sendUserId = roomtest::kViewerId;
    auto screen = openDetail(own);
    tapGrab(*screen);
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"不能播自己发的单哦!"});
    const auto toast = WidgetFinder::lastToast(screen->view());
    EXPECT_EQ(toast->duration(), ui::ToastView::kDefaultDuration);
    EXPECT_EQ(toast->position(), ui::ToastView::Position::Bottom);
    EXPECT_FALSE(question());
    EXPECT_FALSE(screen->alertController());
    advance(1);
    EXPECT_TRUE(requestsTo(kGrabPath).empty());
}

// As a guest, the grab tap raises only the sign-in gate; no grab question is shown and no grab
// request follows within a second.
TEST_F(TaskDetailScreenTest, AGuestMeetsOnlyTheLoginGate) {
    continueAsGuest();
    auto screen = openDetail();
    tapGrab(*screen);
    auto gate = ui::BlockAlertView::currentAlert();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->title(), shell::SignInPrompt::kGateTitle);
    EXPECT_FALSE(question());
    advance(1);
    EXPECT_TRUE(requestsTo(kGrabPath).empty());
}

TEST_F(TaskDetailScreenTest, VisitsWithAQuestionAskedAndCancelledLeaveNothingBehind) {
    // Each visit opens the detail, asks the grab question, answers 取消 (button 0) and pops without
    // animation; the fixture's visit helper judges what remains afterwards.
    expectVisitsLeaveNothingBehind([this] {
        auto screen = openDetail();
        tapGrab(*screen);
        answer(0);
        homeNavigation()->popViewController(false);
        settle();
    });
}

namespace {

// The home tab's fixture with the app's own task screens behind their seams.
class HomeToDetailTest : public hometest::HomeTest {
protected:
    // With recordTaskScreens off, a row tap pushes the app's own detail screen, so the test can
    // cast the top screen and expect no recorded seam call.
    HomeToDetailTest() { recordTaskScreens = false; }
};

}  // namespace

// Three orders fill the home list and there are no hot lives; tapping row 1 must open the detail
// of t2, whose title row reads 想看的第2件事.
TEST_F(HomeToDetailTest, AHomeListRowOpensTheDetailOfItsOrderThroughTheFilledSeam) {
    scriptOrders(hometest::orders(1, 3));
    scriptHot(std::vector<live::LiveInfo>{});
    auto home = openHome();
    ASSERT_TRUE(TouchDriver::tap(rowCell(*home, 1)));
    settle();
    auto detail = std::dynamic_pointer_cast<TaskDetailViewController>(topScreen());
    ASSERT_TRUE(detail) << "on top: " << topScreen()->className();
    EXPECT_EQ(detail->taskInfo().taskId, "t2");
    EXPECT_TRUE(seams.calls().empty());
    detail->tableView()->layoutIfNeeded();
    EXPECT_EQ(ListDriver::visibleTexts(detail->tableView())[2], "悬赏主题 想看的第2件事");
}

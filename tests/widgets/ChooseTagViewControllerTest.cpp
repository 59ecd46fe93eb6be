/*
 * Tests for ChooseTagViewController, driven the way a user would drive it: the screen is pushed
 * onto the navigation stack while a fixture server answers either the system-tags path or the
 * set-tags path. The test then taps grid chips, the delete images on strip chips and the bar
 * items. The fixture signs in "u42" and records every list the return block delivers in
 * `returned`, so tests check both the screen's own state and what it hands back. The isTask flag
 * picks the loaded path, the titles and the header text. Layout frames, toasts, a failed load,
 * cancellation on destruction and a golden dump are covered as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "TagTestSupport.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "models/shell/UserInfo.h"
#include "shell/BaseNavigationViewController.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/ScreenTest.h"
#include "support/Screenshot.h"
#include "support/TouchDriver.h"
#include "support/ViewDump.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "ui/ShapeLayer.h"
#include "widgets/ChooseTagViewController.h"
#include "widgets/DeleteTagLabel.h"
#include "widgets/TagLabel.h"
#include "widgets/UserInfoViewModel.h"

using namespace ui;
using qvtest::FixtureServer;
using qvtest::Golden;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using widgets::ChooseTagViewController;
using widgets::DeleteTagLabel;
using widgets::TagLabel;
using widgets::TagRecords;

namespace {

// Want-order mode (isTask true) requests only this path and live-room mode only the next; tests
// check that the other path gets no request.
constexpr const char* kSystemTagsPath = "/confined/getSystemTags";
constexpr const char* kSettedTagsPath = "/confined/getSettedTags";

// Two categories holding "唱歌" each, as two records, around one without tags.
constexpr const char* kSystemTags = R"({"dataList":[
    {"tagCategoryName":"才艺","tagList":[{"tagId":"1","tagName":"唱歌"},{"tagId":"2","tagName":"跳舞"}]},
    {"tagCategoryName":"空","tagList":[]},
    {"tagCategoryName":"兴趣","tagList":[{"tagId":"3","tagName":"唱歌"},{"tagId":"4","tagName":"旅行"}]}]})";

// Builds a set-tags reply of `count` records with ids "0" to count-1 and names "标签" plus the
// index, so a test can size the grid freely.
std::string settedTags(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"tagId", std::to_string(i)}, {"tagName", "标签" + std::to_string(i)}});
    return nlohmann::json({{"dataList", list}}).dump();
}

class ChooseTagViewControllerTest : public ScreenTest {
protected:
    // The current login user must be "u42" because the live-room request body carries that id as
    // ownerId. The root probe gives later pushes a navigation stack to sit on.
    void SetUp() override {
        ScreenTest::SetUp();
        signIn("u42");
        shell::UserInfo me;
        me.userId = "u42";
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(me);
        show(probe("root"));
    }

    // A new chooser in the mode, whose return block records into `returned`.
    std::shared_ptr<ChooseTagViewController> chooser(bool isTask) {
        auto screen = ChooseTagViewController::make();
        screen->setIsTask(isTask);
        // Each delivery of the return block appends one entry, so the size of `returned` counts
        // how many times the screen handed a list back.
        screen->setReturnBlock(
            [this](TagRecords::List chosen) { returned.push_back(std::move(chosen)); });
        return screen;
    }
    // Pushes the screen and lets its load, if it starts one, finish.
    void open(const std::shared_ptr<ChooseTagViewController>& screen) {
        push(screen);
        // The HUD stays up while a load runs, so its removal marks the end of the load. If that
        // does not happen within kWait the test fails; runUntilIdle then lets the UI work queued
        // by the reply finish. On a second push with no load, the HUD is already absent.
        ASSERT_TRUE(loop().runUntil([&] { return screen->hudView() == nullptr; }, kWait));
        runUntilIdle();
    }
    std::shared_ptr<ChooseTagViewController> opened(bool isTask) {
        auto screen = chooser(isTask);
        open(screen);
        return screen;
    }
    // A tap on the navigation bar's view for the item, as a user's.
    bool tapBarItem(const std::shared_ptr<BarButtonItem>& item) {
        // Layout is forced first so the bar has a view for the item. A null item or a missing view
        // returns false, which lets callers ASSERT instead of crashing.
        appWindow()->layoutIfNeeded();
        auto view = item ? navigation()->navigationBar()->viewForItem(*item) : nullptr;
        return view && TouchDriver::tap(view);
    }
    bool tapConfirm(ChooseTagViewController& s) { return tapBarItem(s.navigationItem()->rightBarButtonItem()); }
    bool tapBack(ChooseTagViewController& s) { return tapBarItem(s.navigationItem()->leftBarButtonItem()); }

    // Returns no chips when a failed load left the screen without a grid.
    static std::vector<std::shared_ptr<TagLabel>> gridChips(const ChooseTagViewController& s) {
        return s.myTagView() ? tagtest::directSubviews<TagLabel>(*s.myTagView())
                             : std::vector<std::shared_ptr<TagLabel>>{};
    }
    static std::vector<std::shared_ptr<DeleteTagLabel>> stripChips(
        const ChooseTagViewController& s) {
        return tagtest::directSubviews<DeleteTagLabel>(*s.chooseTagView());
    }
    // The strip shows exactly one chip per chosen tag, in the order of choosing.
    static void expectOneChipPerTag(const ChooseTagViewController& s) {
        const auto chips = stripChips(s);
        // Chips are compared to records by pointer, so a match means the same record object, not
        // just equal text. Each chip's tag is 72800 plus its position in the strip.
        ASSERT_EQ(chips.size(), s.choosedTags().size());
        for (size_t i = 0; i < chips.size(); ++i) {
            EXPECT_EQ(chips[i]->tagModel(), s.choosedTags()[i]);
            EXPECT_EQ(chips[i]->tag(), 72800 + static_cast<long>(i));
        }
    }
    std::vector<std::string> toasts(const ChooseTagViewController& s) {
        // Toasts are read from the screen's already loaded view.
        return WidgetFinder::toastTexts(*s.viewIfLoaded());
    }

    std::vector<TagRecords::List> returned;
};

// The empty category adds no chip, and the two "唱歌" records stay as separate objects in category
// order.
TEST_F(ChooseTagViewControllerTest, WantOrderModeOffersEveryCategorysTagsInOrder) {
    server.reply(api(kSystemTagsPath), ok(kSystemTags));
    auto screen = opened(true);
    EXPECT_EQ(requestsTo(kSystemTagsPath).size(), 1u);
    EXPECT_TRUE(requestsTo(kSettedTagsPath).empty());

    EXPECT_EQ(screen->navigationItem()->title(), "选择标签");
    EXPECT_EQ(screen->titleLabel()->text(), "请选择想看标签(0/2)");
    // The grid starts at y 108, directly under the strip (10 + 98).
    EXPECT_EQ(screen->chooseTagView()->frame(), (Rect{0, 10, 375, 98}));
    EXPECT_EQ(screen->titleLabel()->frame(), (Rect{15, 15, 345, 20}));
    auto confirm = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), "确定");

    ASSERT_NE(screen->myTagView(), nullptr);
    // A height of 145 for four tags matches the two-row case in the table of
    // TheGridGrowsWithTheRowsItsTagsFill.
    EXPECT_EQ(screen->myTagView()->frame(), (Rect{0, 108, 375, 145}));
    EXPECT_FALSE(qvtest::ViewFinder::byText(screen->myTagView(), "请选择系统标签").empty());
    const auto chips = gridChips(*screen);
    std::vector<std::string> texts;
    for (const auto& chip : chips) texts.push_back(chip->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"唱歌", "跳舞", "唱歌", "旅行"}));
    EXPECT_NE(chips[0]->tagModel(), chips[2]->tagModel());
    EXPECT_EQ(chips[2]->tagModel()->tagId, "3");
}

TEST_F(ChooseTagViewControllerTest, LiveRoomModeAsksForTheSignedInUsersOwnTags) {
    server.reply(api(kSettedTagsPath), ok(settedTags(2)));
    auto screen = opened(false);
    const auto requests = requestsTo(kSettedTagsPath);
    ASSERT_EQ(requests.size(), 1u);
    // The body is exactly {"ownerId":"u42"}, taken from the user set in SetUp.
    EXPECT_EQ(nlohmann::json::parse(requests[0].body), nlohmann::json({{"ownerId", "u42"}}));
    EXPECT_TRUE(requestsTo(kSystemTagsPath).empty());

    EXPECT_EQ(screen->navigationItem()->title(), "我的标签");
    EXPECT_EQ(screen->titleLabel()->text(), "请选择直播间标签(0/2)");
    EXPECT_FALSE(qvtest::ViewFinder::byText(screen->myTagView(), "我的个性标签").empty());
    // The screen must keep the view model alive, because the grid's chips point at that model's
    // own records.
    ASSERT_NE(screen->viewModel(), nullptr) << "kept by the screen";
    const auto chips = gridChips(*screen);
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0]->tagModel(), screen->viewModel()->tagsList()[0])
        << "the view model's own records";
    EXPECT_EQ(chips[1]->tagModel(), screen->viewModel()->tagsList()[1]);
}

// Chips sit in three columns at x = 15 + col·120, each 105 by 30, and the row gap shrinks as rows
// are added. With 4 tags the grid is 145 high with row tops 55 and 105. With 10 tags it is 195
// high with tops 42.5, 80, 117.5 and 155, so chip 4 lands at {135, 80}. With 0 tags the grid is
// only 10 high.
TEST_F(ChooseTagViewControllerTest, TheGridGrowsWithTheRowsItsTagsFill) {
    struct Case {
        int count;
        double height;
        std::vector<double> rowTops;
    };
    const Case cases[] = {
        {0, 10, {}},
        {3, 120, {80}},
        {4, 145, {55, 105}},
        {10, 195, {42.5, 80, 117.5, 155}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Each case registers its own reply, because every pass pushes a new screen that loads
        // again.
        server.reply(api(kSettedTagsPath), ok(settedTags(c.count)));
        auto screen = opened(false);
        const auto& grid = *screen->myTagView();
        EXPECT_EQ(grid.frame(), (Rect{0, 108, 375, c.height}));
        const auto chips = gridChips(*screen);
        ASSERT_EQ(chips.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < chips.size(); ++i) {
            EXPECT_EQ(chips[i]->frame(),
                      (Rect{15 + static_cast<double>(i % 3) * 120, c.rowTops[i / 3], 105, 30}))
                << i;
            EXPECT_TRUE(chips[i]->isUserInteractionEnabled());
        }
        // The header keeps its place (below a 10-pt grid's edge when empty); the line lies on
        // the grid's last point.
        auto headers = qvtest::ViewFinder::byText(screen->myTagView(), "我的个性标签");
        ASSERT_EQ(headers.size(), 1u);
        EXPECT_EQ(headers[0]->frame(), (Rect{15, 15, 345, 20}));
        std::vector<double> lines;
        // Only ShapeLayer sublayers count as lines; exactly one must exist, at height − 1.
        for (const auto& layer : grid.layer()->sublayers()) {
            if (std::dynamic_pointer_cast<ShapeLayer>(layer))
                lines.push_back(layer->frame().minY());
        }
        EXPECT_EQ(lines, (std::vector<double>{c.height - 1}));
        // Popping back to the root and settling clears the stack, so the next case starts from the
        // same state.
        navigation()->popToRootViewController(false);
        settle();
    }
}

// Tapping a chip that is already chosen shows "此标签已经选过了", and a third choice shows "最多选择两个标签".
// Neither tap changes the choice. Strip chips are 165 wide at x 15 and 195.
TEST_F(ChooseTagViewControllerTest, ChoosingByRecordAtMostTwoAndRemovingMovesTheRestForward) {
    server.reply(api(kSystemTagsPath), ok(kSystemTags));
    auto screen = opened(true);
    const auto chips = gridChips(*screen);
    ASSERT_EQ(chips.size(), 4u);

    // One text in two records is two tags.
    ASSERT_TRUE(TouchDriver::tap(*chips[0]));
    expectOneChipPerTag(*screen);
    EXPECT_EQ(screen->titleLabel()->text(), "请选择想看标签(1/2)");
    ASSERT_TRUE(TouchDriver::tap(*chips[0]));
    EXPECT_EQ(toasts(*screen), (std::vector<std::string>{"此标签已经选过了"}));
    ASSERT_TRUE(TouchDriver::tap(*chips[2]));
    expectOneChipPerTag(*screen);
    EXPECT_EQ(screen->choosedTags(),
              (TagRecords::List{chips[0]->tagModel(), chips[2]->tagModel()}));
    EXPECT_EQ(screen->titleLabel()->text(), "请选择想看标签(2/2)");
    auto strip = stripChips(*screen);
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_EQ(strip[0]->frame(), (Rect{15, 51.5, 165, 30}));
    EXPECT_EQ(strip[1]->frame(), (Rect{195, 51.5, 165, 30}));
    EXPECT_EQ(strip[1]->currentTitle(), "唱歌");
    EXPECT_EQ(strip[1]->imageView()->image()->name(), "x-myTag");

    ASSERT_TRUE(TouchDriver::tap(*chips[1]));
    // The second toast takes the first one's place.
    EXPECT_EQ(toasts(*screen), (std::vector<std::string>{"最多选择两个标签"}));
    expectOneChipPerTag(*screen);
    EXPECT_EQ(screen->choosedTags().size(), 2u);

    // Removing the first: the second moves to x 15, the counter drops.
    ASSERT_TRUE(TouchDriver::tap(*strip[0]->imageView()));
    // Lets any queued relayout finish before frames are read again.
    runUntilIdle();
    expectOneChipPerTag(*screen);
    EXPECT_EQ(screen->choosedTags(), (TagRecords::List{chips[2]->tagModel()}));
    strip = stripChips(*screen);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0]->frame().origin.x, 15);
    EXPECT_EQ(screen->titleLabel()->text(), "请选择想看标签(1/2)");

    // A tap on a chip's body removes nothing.
    TouchDriver::tapAt(appWindow(), strip[0]->convertPoint({20, 15}, nullptr));
    EXPECT_EQ(screen->choosedTags().size(), 1u);
    ASSERT_TRUE(TouchDriver::tap(*chips[3]));
    expectOneChipPerTag(*screen);
    EXPECT_EQ(screen->choosedTags(),
              (TagRecords::List{chips[2]->tagModel(), chips[3]->tagModel()}));
}

// Confirm delivers the tags in the order they were chosen (chips[1], then chips[0]) and pops the
// screen. A second push of the same instance keeps the choice and sends no new request. A later
// edit left through the back button does not appear in the delivered list, so that list is not
// shared with choosedTags.
TEST_F(ChooseTagViewControllerTest,
       ConfirmHandsACopyOverAndGoesBackAndAReusedInstanceKeepsItsChoice) {
    server.reply(api(kSettedTagsPath), ok(settedTags(3)));
    auto screen = chooser(false);
    open(screen);
    auto chips = gridChips(*screen);
    ASSERT_TRUE(TouchDriver::tap(*chips[1]));
    ASSERT_TRUE(TouchDriver::tap(*chips[0]));

    ASSERT_TRUE(tapConfirm(*screen));
    settle();
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], (TagRecords::List{chips[1]->tagModel(), chips[0]->tagModel()}));
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);

    // Pushed again, the same instance shows its choice and loads nothing more.
    open(screen);
    EXPECT_EQ(screen->choosedTags().size(), 2u);
    expectOneChipPerTag(*screen);
    EXPECT_EQ(requestsTo(kSettedTagsPath).size(), 1u);

    // An edit left by the back button reaches neither the creator nor the list it holds.
    ASSERT_TRUE(TouchDriver::tap(*stripChips(*screen)[0]->imageView()));
    EXPECT_EQ(screen->choosedTags().size(), 1u);
    ASSERT_TRUE(tapBack(*screen));
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    ASSERT_EQ(returned.size(), 1u);
    // The list delivered earlier still holds both tags after the removal.
    EXPECT_EQ(returned[0].size(), 2u);

    // A new instance starts empty; "确定" with nothing chosen hands an empty list.
    auto fresh = chooser(false);
    open(fresh);
    EXPECT_TRUE(fresh->choosedTags().empty());
    EXPECT_EQ(fresh->titleLabel()->text(), "请选择直播间标签(0/2)");
    ASSERT_TRUE(tapConfirm(*fresh));
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_TRUE(returned[1].empty());
}

// When either path is refused, the server's message becomes the toast, no grid is created and the
// counter stays at 0/2. Confirm still delivers one empty list and pops the screen.
TEST_F(ChooseTagViewControllerTest, AFailedLoadShowsItsTextLeavesNoGridAndConfirmStillWorks) {
    for (bool isTask : {true, false}) {
        SCOPED_TRACE(isTask ? "want-order mode" : "live-room mode");
        // The loop reuses the fixture, so the first mode's delivery is cleared before the second
        // mode runs.
        returned.clear();
        server.reply(api(isTask ? kSystemTagsPath : kSettedTagsPath), refused("获取失败"));
        auto screen = opened(isTask);
        EXPECT_EQ(toasts(*screen), (std::vector<std::string>{"获取失败"}));
        EXPECT_EQ(screen->myTagView(), nullptr);
        EXPECT_EQ(screen->titleLabel()->text(),
                  isTask ? "请选择想看标签(0/2)" : "请选择直播间标签(0/2)");
        ASSERT_TRUE(tapConfirm(*screen));
        settle();
        EXPECT_EQ(returned, (std::vector<TagRecords::List>{{}}));
        EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    }
}

TEST_F(ChooseTagViewControllerTest, TheScreensDestructionCancelsItsLoad) {
    // The reply is held back for 30 seconds, so the load is still running when the screen is
    // popped.
    server.reply(api(kSettedTagsPath), FixtureServer::Reply{.delaySeconds = 30});
    std::weak_ptr<ChooseTagViewController> gone;
    std::weak_ptr<profile::UserInfoViewModel> model;
    {
        auto screen = chooser(false);
        push(screen);
        // Waiting until the request is actually sent makes sure there is a live task to cancel.
        ASSERT_TRUE(server.waitForRequestsFor(api(kSettedTagsPath), 1, kWait));
        gone = screen;
        model = screen->viewModel();
        ASSERT_FALSE(model.expired()) << "the load's view model outlives the call that started it";
        navigation()->popViewController(false);
        settle();
    }
    // Once the screen and its view model are freed, the client's task count must reach 0 long
    // before the delayed reply would arrive, which shows the load was cancelled rather than waited
    // out.
    runUntilIdle();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(model.expired());
    auto& client = api::WebClient::sharedClient();
    EXPECT_TRUE(loop().runUntil([&] { return client.taskCount() == 0; }, kWait))
        << "cancelled, not waited for";
}

TEST_F(ChooseTagViewControllerTest, TheChooserRendersAndDumps) {
    server.reply(api(kSystemTagsPath), ok(kSystemTags));
    auto screen = opened(true);
    const auto chips = gridChips(*screen);
    // Chips 1 and 3 are separate records, so both end up in the strip.
    ASSERT_TRUE(TouchDriver::tap(*chips[1]));
    ASSERT_TRUE(TouchDriver::tap(*chips[3]));
    advance(2.5);  // the toasts, if any, run out

    const Size windowSize = appWindow()->bounds().size;
    const auto png = ui::render(*appWindow());
    const Rect strip =
        screen->chooseTagView()->convertRect(screen->chooseTagView()->bounds(), nullptr);
    const Rect grid = screen->myTagView()->convertRect(screen->myTagView()->bounds(), nullptr);
    // Both the strip and the grid regions of the rendered window must show some content. The
    // screenshot is then saved and the view dump compared with the stored golden.
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, windowSize, strip));
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, windowSize, grid));
    qvtest::saveScreenshot(*appWindow(), "widgets_tag_chooser");
    EXPECT_TRUE(
        Golden::matches("widgets/tag_chooser", qvtest::ViewDump::dump(*screen->view())));
}

}  // namespace

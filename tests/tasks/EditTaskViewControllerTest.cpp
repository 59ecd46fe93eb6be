// The want-order form: its rows and what they mirror, the checks and their order, the request
// each button sends, answers and refusals, one request at a time, the host choice (the pick, the
// notice of another tab, "不限"), the channel kept across reloads, the publish menu's way in and
// a matching order accepted after the form has gone.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WantOrderFixture.h"
#include "api/NotificationNames.h"
#include "automation/ViewFinder.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/ScreenRegistry.h"
#include "support/ListDriver.h"
#include "tasks/SelectHostNotice.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LoadingHud.h"
#include "ui/SegmentedControl.h"
#include "ui/ToastView.h"
#include "widgets/RLKDownMenuView.h"

using qvtest::FixtureServer;
using qvtest::ListDriver;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::EditTaskViewController;
using tasks::EditTaskCell;
using namespace wantordertest;

namespace {

class EditTaskTest : public WantOrderTest {
protected:
    void TearDown() override {
        // The shared drop-down menu is hidden before the base teardown so an open menu does not
        // reach the next test.
        widgets::RLKDownMenuView::hiddenMenu();
        WantOrderTest::TearDown();
    }
    // What the rows show, top to bottom.
    static std::vector<std::string> rowTexts(const Form& form) {
        // Lays the table out first so every row has a cell to read.
        form.tableView()->layoutIfNeeded();
        return ListDriver::visibleTexts(form.tableView());
    }
    // A press whose order the server holds (the shipped `variant`) until releaseHeldReplies().
    void pressHeld(const std::shared_ptr<ui::Button>& button, const std::string& variant) {
        // Takes the fixture reply of the given variant, delays it 30 seconds, then waits for the
        // request to reach the server. The test can then act while the form is mid-request.
        FixtureServer::Reply held = fixtureReply(kCreatePath, variant);
        held.delaySeconds = 30;
        server.replyOnce(api(kCreatePath), held);
        press(button);
        ASSERT_TRUE(server.waitForRequestsFor(api(kCreatePath), 1, kWait));
    }
    // The channel menu of row 4 opened and row `index` of it tapped.
    void pickChannel(const Form& form, long index) {
        // Opens the channel row's menu, lays its table out, taps the row, then lets the pick's
        // effects run.
        auto cell = row(form, Form::kChannelRow);
        ASSERT_TRUE(TouchDriver::tap(cell->chooseButton()));
        auto table = widgets::RLKDownMenuView::sharedInstance()->tableView();
        table->layoutIfNeeded();
        ASSERT_TRUE(TouchDriver::tap(table->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0))));
        runUntilIdle();
    }
};

}  // namespace

TEST_F(EditTaskTest, ThePublishMenusRightPictureOpensTheFormOnTheSelectedTab) {
    // Both the publish button and the want-order picture are found by accessibility id across the
    // whole window.
    auto plus = automation::ViewFinder::byAccessibilityId(appWindow(), "publishButton");
    ASSERT_TRUE(plus);
    ASSERT_TRUE(TouchDriver::tap(plus));
    auto picture = automation::ViewFinder::byAccessibilityId(appWindow(), "publishWantOrder");
    ASSERT_TRUE(picture);
    ASSERT_TRUE(TouchDriver::tap(picture));
    settle();
    // A null cast means the entry opened some other screen.
    auto form = std::dynamic_pointer_cast<Form>(topScreen());
    ASSERT_TRUE(form) << "the registration fills the publish menu's want-order entry";
    EXPECT_EQ(stack().size(), 2u);
    answered();
}

TEST_F(EditTaskTest, EightRowsUnderATenPointHeaderEachEditMirroredIntoTheForm) {
    auto form = openForm();
    EXPECT_EQ(form->navigationItem()->title(), "想看订单");
    // The table is 362 points high and does not scroll.
    EXPECT_EQ(form->tableView()->frame(), (ui::Rect{0, 0, 375, 362}));
    EXPECT_FALSE(form->tableView()->isScrollEnabled());
    // Before any choice, the channel row shows the first channel and the host row shows "不限".
    EXPECT_EQ(rowTexts(*form),
              (std::vector<std::string>{"主播奖励 Q码", "门票 Q码", "Quenvox看主题", "详细内容", "所属频道 音乐",
                                        "Quenvox看主播 不限", "主播性别 男 | 女", "标签"}));
    for (long r = 0; r < Form::kRowCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(row(*form, r)->reuseIdentifier(), "cellId0" + std::to_string(r));
        EXPECT_EQ(row(*form, r)->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
    }
    // The first row starts at y 10, under the header.
    EXPECT_EQ(form->tableView()->rectForRow(ui::IndexPath::forRow(0, 0)).minY(), 10);
    // The buttons: side by side in the 140-point strip at the bottom.
    form->view()->layoutIfNeeded();
    const auto hall = form->hallButton()->convertRect(form->hallButton()->bounds(), form->view().get());
    const auto match = form->matchButton()->convertRect(form->matchButton()->bounds(), form->view().get());
    const double bottom = form->view()->bounds().height();
    // Two 165-point buttons with 15 points at each side and between: 15 + 165 + 15 = 195 is the
    // match button's x. Both sit 90 points above the bottom.
    EXPECT_EQ(hall, (ui::Rect{15, bottom - 90, 165, 40}));
    EXPECT_EQ(match, (ui::Rect{195, bottom - 90, 165, 40}));
    EXPECT_EQ(form->hallButton()->currentTitle(), "发布到想看大厅");
    EXPECT_EQ(form->matchButton()->currentTitle(), "开始匹配");

    // Defaults, then each edit in its value; digits rows take digits only.
    EXPECT_EQ(form->gender(), "1");
    EXPECT_EQ(form->channel()->channelId, "c1") << "the row reported the first channel";
    clearLog();
    // The digits rows filter "5a0." to "50" and keep the leading zero of "07". The title of two
    // spaces is kept untrimmed.
    fill(*form, "5a0.", "07", "  ", "带吉他");
    EXPECT_EQ(form->rewardAmt(), "50");
    EXPECT_EQ(form->ticketAmt(), "07");
    EXPECT_EQ(form->taskTitle(), "  ");
    EXPECT_EQ(form->content(), "带吉他");
    EXPECT_TRUE(logged("text : 50"));
    EXPECT_TRUE(logged("text : 带吉他"));
    const auto segment = row(*form, Form::kGenderRow)->rightSegment();
    // Tapping segment 1 sets gender "0", so segment index and gender value run opposite.
    TouchDriver::tapAt(appWindow(), segment->convertPoint(segment->rectForSegment(1).center(), nullptr));
    EXPECT_EQ(form->gender(), "0");
}

TEST_F(EditTaskTest, ChecksRunInTheirOrderOnUntrimmedTexts) {
    struct Case {
        const char* name;
        Form::Values values;
        std::optional<std::string> message;
    };
    // A null argument leaves the field unset, unlike an empty string, which is set but empty.
    const auto v = [](const char* reward, const char* ticket, const char* title, const char* content,
                      std::size_t tags) {
        Form::Values values;
        if (reward) values.rewardAmt = reward;
        if (ticket) values.ticketAmt = ticket;
        if (title) values.taskTitle = title;
        if (content) values.content = content;
        values.tagCount = tags;
        return values;
    };
    // The cases follow the check order: title, content, then the ticket's and the reward's
    // presence, two tags, then ticket format and reward format. "05" and an eleven-digit reward
    // fail while "0" passes. Blank titles pass because nothing is trimmed.
    const std::vector<Case> cases = {
        {"nothing", v(nullptr, nullptr, nullptr, nullptr, 0), "请输入一个标题"},
        {"empty title", v("1", "1", "", "c", 2), "请输入一个标题"},
        {"no content", v("1", "1", "t", nullptr, 2), "请输入内容"},
        {"both amounts empty: the ticket first", v("", "", "t", "c", 2), "请输入门票价格"},
        {"no reward", v(nullptr, "1", "t", "c", 2), "请输入主播奖励"},
        {"one tag, even with 05", v("05", "05", "t", "c", 1), "请选择两个标签"},
        {"no tags", v("1", "1", "t", "c", 0), "请选择两个标签"},
        {"05 as ticket", v("1", "05", "t", "c", 2), "请输入正确的门票价格"},
        {"ticket before reward", v("05", "05", "t", "c", 2), "请输入正确的门票价格"},
        {"05 as reward", v("05", "1", "t", "c", 2), "请输入正确的主播奖励"},
        {"an eleven-digit reward", v("12345678901", "1", "t", "c", 2), "请输入正确的主播奖励"},
        {"0 passes", v("0", "0", "t", "c", 2), std::nullopt},
        {"a blank title passes", v("10", "5", "   ", " ", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Form::validationMessage(c.values), c.message);
    }
}

TEST_F(EditTaskTest, AFaultIsABottomToastOfThreeSecondsAndNothingIsSent) {
    auto form = openForm();
    // Both buttons give the same first fault on an empty form.
    for (const auto& button : {form->hallButton(), form->matchButton()}) {
        press(button);
        auto toast = WidgetFinder::lastToast(form->view());
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->text(), "请输入一个标题");
        EXPECT_NEAR(toast->remainingTime(), 3.0, 1e-9);
        EXPECT_GT(toast->frame().minY(), form->view()->bounds().height() / 2) << "at the bottom";
        // 3.5 seconds lets the toast go before the next press.
        advance(3.5);
    }
    // The blank title passes, but both amounts are empty, so the ticket message comes first and no
    // request is sent.
    fill(*form, "", "", "   ", "c");
    chooseTags(*form, 1);
    press(form->hallButton());
    EXPECT_EQ(toasts(*form), std::vector<std::string>{"请输入门票价格"});
    EXPECT_TRUE(requestsTo(kCreatePath).empty());
}

TEST_F(EditTaskTest, EachButtonSendsItsOwnNewRequestAndOnlyMatchingNamesTheChosenHost) {
    auto form = filledForm();
    pickHost(*form);
    ASSERT_EQ(form->selectHost()->userId, kLiveHostId);

    press(form->hallButton());
    answered();
    EXPECT_EQ(waitingText(form), "");
    EXPECT_EQ(toasts(*form), std::vector<std::string>{"发布成功,已进入想看大厅"});
    const auto hallRequest = form->lastRequest();
    EXPECT_EQ(stack().size(), 2u) << "the form stays, with its values";
    EXPECT_EQ(form->taskTitle(), "海边弹唱");
    // Lets the success toast expire before the next press.
    advance(2.5);

    press(form->matchButton());
    answered();
    const auto sent = bodies(kCreatePath);
    ASSERT_EQ(sent.size(), 2u);
    const std::string common =
        R"("title":"海边弹唱","content":"带上吉他","rewardAmt":"50","ticketAmt":"5","channelId":"c1",)";
    const std::string tags =
        R"("tags":[{"tagId":"1","tagName":"唱歌","tagIndex":1},{"tagId":"2","tagName":"跳舞","tagIndex":2}],)";
    // The hall body has which "2" and no personId. The matching body adds the chosen host's
    // personId after channelId and has which "1".
    EXPECT_EQ(sent[0], "{" + common + tags + R"("gender":"1","which":"2","isTrysee":true})");
    EXPECT_EQ(sent[1], "{" + common + R"("personId":"20003",)" + tags + R"("gender":"1","which":"1","isTrysee":true})");

    auto screen = matching();
    ASSERT_TRUE(screen) << "matching pushed";
    EXPECT_EQ(screen->taskId(), kMatchingOrder);
    // The matching screen holds the very request object sent by the last press.
    EXPECT_EQ(screen->model(), form->lastRequest()) << "the very request object";
    EXPECT_NE(screen->model(), hallRequest) << "a new request per press";
    answered();
}

TEST_F(EditTaskTest, AnswersWithoutAnOrderAndRefusalsAreCentreToastsAndTheFormKeepsItsValues) {
    struct Case {
        const char* name;
        bool matching;
        const char* variant;
        std::string toast;
    };
    const std::vector<Case> cases = {
        {"hall without id", false, "noTaskId", "发布失败,请重试"},
        {"matching without id", true, "noTaskId", "匹配失败,请重试"},
        {"hall refused", false, "refused", "余额不足，请先充值"},
        {"matching refused", true, "refused", "余额不足，请先充值"},
    };
    auto form = filledForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce(api(kCreatePath), fixtureReply(kCreatePath, c.variant));
        press(c.matching ? form->matchButton() : form->hallButton());
        answered();
        EXPECT_EQ(toasts(*form), std::vector<std::string>{c.toast});
        auto toast = WidgetFinder::lastToast(form->view());
        // A centre toast has 2 seconds, against 3 for a validation toast.
        EXPECT_NEAR(toast->remainingTime(), 2.0, 1e-9) << "a centre toast";
        EXPECT_EQ(topScreen(), form) << "nothing pushed";
        EXPECT_EQ(form->rewardAmt(), "50");
        EXPECT_EQ(form->tags().size(), 2u);
        EXPECT_FALSE(form->isSending());
        advance(2.5);
    }
}

TEST_F(EditTaskTest, AnOrderSentWithoutAnAnswerIsUnknownAndItsAmountsGo) {
    for (const bool matching : {false, true}) {
        SCOPED_TRACE(matching ? "matching" : "hall");
        auto form = filledForm();
        // The connection drops with no answer, so whether the order exists is unknown.
        server.replyOnce(api(kCreatePath), {.dropConnection = true});
        press(matching ? form->matchButton() : form->hallButton());
        answered();
        EXPECT_EQ(toasts(*form), std::vector<std::string>{"下单结果未知，请查看我的订单"});
        EXPECT_EQ(topScreen(), form) << "nothing pushed";
        EXPECT_FALSE(form->isSending());
        // The order may exist: one more tap does not send it again.
        EXPECT_EQ(form->rewardAmt(), std::nullopt);
        EXPECT_EQ(form->ticketAmt(), std::nullopt);
        EXPECT_EQ(row(*form, Form::kRewardRow)->textField()->text(), "");
        EXPECT_EQ(row(*form, Form::kTicketRow)->textField()->text(), "");
        EXPECT_EQ(form->taskTitle(), "海边弹唱");
        EXPECT_EQ(form->tags().size(), 2u);
        advance(2.5);
        press(matching ? form->matchButton() : form->hallButton());
        EXPECT_EQ(toasts(*form), std::vector<std::string>{"请输入门票价格"});
        EXPECT_EQ(requestsTo(kCreatePath).size(), 1u);
        // Typed again, it goes.
        fill(*form, "50", "5", "", "");
        press(matching ? form->matchButton() : form->hallButton());
        answered();
        EXPECT_EQ(requestsTo(kCreatePath).size(), 2u);
        // Returns home so the next pass starts from a fresh form.
        backHome();
    }
}

TEST_F(EditTaskTest, AnAnswerAfterTheFormLeftIsToastedOnTheWindow) {
    struct Case {
        const char* name;
        bool matching;
        FixtureServer::Reply reply;
        std::string toast;
    };
    const std::vector<Case> cases = {
        {"hall published", false, fixtureReply(kCreatePath, "hall"), "发布成功,已进入想看大厅"},
        {"hall without id", false, fixtureReply(kCreatePath, "noTaskId"), "发布失败,请重试"},
        {"hall refused", false, fixtureReply(kCreatePath, "refused"), "余额不足，请先充值"},
        {"hall unanswered", false, {.dropConnection = true}, "下单结果未知，请查看我的订单"},
        {"matching without id", true, fixtureReply(kCreatePath, "noTaskId"), "匹配失败,请重试"},
        {"matching refused", true, fixtureReply(kCreatePath, "refused"), "余额不足，请先充值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = filledForm();
        server.replyOnce(api(kCreatePath), c.reply);
        // Holds the reply so the form can be popped and released before it arrives.
        holdReplies(kCreatePath);
        press(c.matching ? form->matchButton() : form->hallButton());
        ASSERT_TRUE(awaitHeld(kCreatePath, 1));
        homeNavigation()->popViewController(true);
        settle();
        // Dropping the test's reference lets the form go before the reply is released.
        form.reset();
        ASSERT_TRUE(releaseInOrder({held(kCreatePath, 1)}));
        answered();
        // With the form gone, each answer is toasted on the window.
        EXPECT_EQ(windowToastTexts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(stack().size(), 1u);
        backHome();
    }
}

TEST_F(EditTaskTest, ASecondPressDuringARequestSendsNothing) {
    auto form = filledForm();
    pressHeld(form->hallButton(), "hall");
    EXPECT_EQ(waitingText(form), "加载中");
    // The overlay takes a finger's taps; the form's own guard takes the rest.
    EXPECT_FALSE(TouchDriver::tap(form->hallButton())) << "covered by the waiting overlay";
    // Direct calls bypass the overlay; the form's sending flag must keep them from sending.
    form->releaseShareHall();
    form->startMatching();
    EXPECT_TRUE(form->isSending());
    server.releaseHeldReplies();
    answered();
    // Only the first press reached the server.
    EXPECT_EQ(requestsTo(kCreatePath).size(), 1u);
    EXPECT_EQ(toasts(*form), std::vector<std::string>{"发布成功,已进入想看大厅"});
    EXPECT_EQ(topScreen(), form);
}

TEST_F(EditTaskTest, APickComesBackToTheFormThroughItsNoticeAndAnyHostClearsIt) {
    auto form = filledForm();
    const auto before = stack();
    pickHost(*form);
    // The pick pops the options screen and the chooser together.
    EXPECT_EQ(stack(), before) << "the options screen left with the chooser";
    EXPECT_EQ(row(*form, Form::kHostRow)->rightLabel()->text(), kLiveHostName);
    EXPECT_EQ(form->selectHost()->name, kLiveHostName);

    // "不限": back on the form without a host.
    tapRow(*form, Form::kHostRow);
    ASSERT_EQ(topScreen(), form->hostOptions());
    // "不限" clears the host and returns to the form.
    tapOption(*form->hostOptions(), tasks::ChooseHostOptionsController::kAnyHostRow);
    EXPECT_EQ(stack(), before);
    EXPECT_FALSE(form->selectHost());
    EXPECT_EQ(row(*form, Form::kHostRow)->rightLabel()->text(), "不限");
    press(form->matchButton());
    answered();
    // Without a host, the matching body has no personId field.
    EXPECT_EQ(lastField(kCreatePath, "personId"), std::nullopt);
    answered();
}

TEST_F(EditTaskTest, OnlyAPickMadeInTheFormsOwnContainerCounts) {
    auto form = openForm();
    auto other = shell::BaseNavigationViewController::make(shell::BaseViewController::make());
    // A notice posted from another navigation container is ignored, and so is one whose payload is
    // a plain string.
    tasks::SelectHostNotice::post("别人的主播", "20099", other.get());
    foundation::NotificationCenter::defaultCenter().post(shell::SendTaskSelectHostSuccess,
                                                         std::make_shared<std::string>("no dictionary"));
    settle();
    EXPECT_FALSE(form->selectHost());
    EXPECT_EQ(row(*form, Form::kHostRow)->rightLabel()->text(), "不限");
    // A notice from the form's own container takes effect at once, with no settle.
    tasks::SelectHostNotice::post("唱歌的猫", "20003", homeNavigation().get());
    EXPECT_EQ(form->selectHost()->userId, "20003");
    EXPECT_EQ(row(*form, Form::kHostRow)->rightLabel()->text(), "唱歌的猫");
}

TEST_F(EditTaskTest, APickedChannelSurvivesHostAndTagChoices) {
    auto form = openForm();
    fill(*form, "50", "5", "海边弹唱", "带上吉他");
    // Picks the third channel, c3.
    pickChannel(*form, 2);
    ASSERT_EQ(form->channel()->channelId, "c3");
    chooseTags(*form, 2);
    pickHost(*form);
    EXPECT_EQ(row(*form, Form::kChannelRow)->chosenChannelText(), "游戏");
    // The host and tag screens do not make the channel row ask again.
    EXPECT_EQ(requestsTo(kChannelsPath).size(), 1u) << "one channel request per form";
    press(form->matchButton());
    answered();
    EXPECT_EQ(lastField(kCreatePath, "channelId"), "c3");
    answered();
}

TEST_F(EditTaskTest, TheOptionsScreenAndTheTagChooserAreMadeOnceAndKeepTheirState) {
    auto form = openForm();
    chooseTags(*form, 2);
    // The tag chooser is kept on the form and reused by later taps.
    const auto chooser = form->tagChooser();
    ASSERT_EQ(form->tags().size(), 2u);
    EXPECT_EQ(row(*form, Form::kTagsRow)->tagLabels().size(), 2u);
    // Back to the chooser: the same screen, its two choices still made; its back button keeps the form's tags.
    tapRow(*form, Form::kTagsRow);
    EXPECT_EQ(topScreen(), chooser);
    EXPECT_EQ(chooser->choosedTags().size(), 2u);
    // Leaving by the back button keeps the two tags already on the form.
    ASSERT_TRUE(tapBarItem(chooser->navigationItem()->leftBarButtonItem()));
    settle();
    EXPECT_EQ(form->tags().size(), 2u);

    tapRow(*form, Form::kHostRow);
    const auto options = form->hostOptions();
    // Leaving and tapping again must return the same options screen.
    ASSERT_TRUE(tapBarItem(options->navigationItem()->leftBarButtonItem()));
    settle();
    tapRow(*form, Form::kHostRow);
    EXPECT_EQ(topScreen(), options);
    EXPECT_EQ(options->navigationItem()->title(), "想看主播");
    EXPECT_EQ(options->datas(), (std::vector<std::string>{"不限", "我的关注"}));
}

TEST_F(EditTaskTest, AMatchingOrderAcceptedAfterTheFormLeftStillShowsItsWait) {
    auto form = filledForm();
    // Holds the matching reply so the form can be popped first.
    pressHeld(form->matchButton(), "matching");
    homeNavigation()->popViewController(true);
    settle();
    form.reset();
    server.releaseHeldReplies();
    answered();
    auto screen = matching();
    // The accepted order still pushes its matching screen after the form has gone.
    ASSERT_TRUE(screen) << "the order is matched: its wait shows on the tab";
    EXPECT_EQ(screen->taskId(), kMatchingOrder);
    // The stack is home and the matching screen.
    EXPECT_EQ(stack().size(), 2u);
}

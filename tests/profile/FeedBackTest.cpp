// The feedback form: its categories, the choice, what a submit sends and how each answer ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "profile/FeedBackOptionTableViewCell.h"
#include "profile/FeedBackViewController.h"
#include "shell/TextViewPlaceholder.h"
#include "support/ListDriver.h"
#include "support/ServerError.h"
#include "support/TextInputDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextView.h"
#include "net/JsonResponseSerializer.h"

namespace {

using profile::FeedBackOptionTableViewCell;
using profile::FeedBackViewController;
using qvtest::FixtureServer;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

// Each category load goes to kOpinionPath and each submit goes to kFeedbackPath; tests count
// requests per path through requestsTo.
constexpr const char* kOpinionPath = "/confined/getOpinion";
constexpr const char* kFeedbackPath = "/confined/feedback";
// Three rows whose optionIds run "1" to "3", so tapping row r is expected to set optionId to r + 1
// (row 1 gives "2").
const std::string kCategories =
    R"({"dataList":[{"optionId":"1","optionDescription":"直播卡顿"},{"optionId":"2","optionDescription":"充值问题"},)"
    R"({"optionId":"3","optionDescription":"功能建议"}]})";

// The helpers open the form on a queued category answer, reach its rows and check images, and
// drive a submit up to its reply.
class FeedBackTest : public profiletest::ProfileTest {
protected:
    // The form pushed, its categories answered with `categories`.
    std::shared_ptr<FeedBackViewController> openForm(const FixtureServer::Reply& categories) {
        // The answer is queued before the push so the form's load request finds it waiting;
        // awaitReplies(1) below then waits for exactly that reply.
        server.replyOnce(api(kOpinionPath), categories);
        showRoot();
        auto form = push(FeedBackViewController::make());
        // EXPECT rather than ASSERT, because gtest's ASSERT only compiles in functions returning
        // void; a missing reply still fails the test and the form is returned anyway.
        EXPECT_TRUE(awaitReplies(1));
        // Lets the table lay out the rows that arrived with the reply, so row() and checks() find
        // cells.
        settle();
        return form;
    }
    // Opens on the standard three-category answer used by most tests.
    std::shared_ptr<FeedBackViewController> openForm() { return openForm(ok(kCategories)); }

    static std::shared_ptr<FeedBackOptionTableViewCell> row(const std::shared_ptr<FeedBackViewController>& form,
                                                            long r) {
        // Null when the cell at that row is not a FeedBackOptionTableViewCell, so callers'
        // ASSERT_TRUE on a tap catches a missing row.
        return std::dynamic_pointer_cast<FeedBackOptionTableViewCell>(
            form->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
    // The check image of every visible row.
    static std::vector<std::string> checks(const std::shared_ptr<FeedBackViewController>& form) {
        std::vector<std::string> names;
        for (const auto& cell : qvtest::ListDriver::visibleCellsAs<FeedBackOptionTableViewCell>(form->tableView())) {
            // A row without an image reads "none" rather than dereferencing a null image, so a
            // lost check image shows up as a mismatch instead of a crash.
            names.push_back(cell->imgCheck()->image() ? cell->imgCheck()->image()->name() : "none");
        }
        return names;
    }
    // Taps "点击反馈" and waits for the request it sends (none when nothing is sent).
    void submit(const std::shared_ptr<FeedBackViewController>& form, bool sends = true) {
        // The count is taken before the tap so that awaiting before + 1 waits for this submit's
        // reply only, whatever earlier requests were made.
        const auto before = server.requestCount();
        ASSERT_TRUE(TouchDriver::tap(form->btnSubmit()));
        // With sends false the helper returns right after the tap; the caller then checks the
        // toast and that nothing reached kFeedbackPath.
        if (!sends) return;
        // An ASSERT failing inside this void helper returns from the helper only; the calling test
        // goes on and reports the failure.
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
    }
};

TEST_F(FeedBackTest, TheCategoriesLoadOnceAndOneIsChosenAtATime) {
    auto form = openForm();
    EXPECT_EQ(form->navigationItem()->title(), FeedBackViewController::kTitle);
    EXPECT_EQ(waitingText(form), "");
    EXPECT_EQ(qvtest::ListDriver::visibleTexts(form->tableView()),
              (std::vector<std::string>{"直播卡顿", "充值问题", "功能建议"}));
    // Before any tap, every row shows the unselected image.
    EXPECT_EQ(checks(form), (std::vector<std::string>(3, FeedBackOptionTableViewCell::kUnselectedImage)));

    ASSERT_TRUE(TouchDriver::tap(row(form, 1)));
    EXPECT_EQ(form->optionId(), "2");
    // Each tap leaves exactly one row selected, and optionId follows the tapped row.
    EXPECT_EQ(checks(form), (std::vector<std::string>{"FeedBackNoSelect", "FeedBackSelect", "FeedBackNoSelect"}));
    ASSERT_TRUE(TouchDriver::tap(row(form, 2)));
    EXPECT_EQ(form->optionId(), "3");
    EXPECT_EQ(checks(form), (std::vector<std::string>{"FeedBackNoSelect", "FeedBackNoSelect", "FeedBackSelect"}));
    // Choosing rows never reloads the categories: the single load request is the one made on open.
    EXPECT_EQ(requestsTo(kOpinionPath).size(), 1u);
    EXPECT_EQ(shell::TextViewPlaceholder::placeholder(*form->textView()), FeedBackViewController::kPlaceholder);
}

TEST_F(FeedBackTest, TheOverlayShowsWhileTheCategoriesOrASubmitAreOnTheirWay) {
    // A 30-second delay holds the answer until releaseHeldReplies, so the overlay can be looked at
    // while the load is pending.
    FixtureServer::Reply held = ok(kCategories);
    held.delaySeconds = 30;
    server.replyOnce(api(kOpinionPath), held);
    showRoot();
    auto form = push(FeedBackViewController::make());
    // This waits for the request to arrive, not for its reply, which is still held.
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    EXPECT_EQ(waitingText(form), "加载中");
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(waitingText(form), "");

    // A category is chosen first, since without one a submit sends nothing (see
    // WithoutACategoryNothingIsSent).
    ASSERT_TRUE(TouchDriver::tap(row(form, 0)));
    held = ok();
    held.delaySeconds = 30;
    server.replyOnce(api(kFeedbackPath), held);
    ASSERT_TRUE(TouchDriver::tap(form->btnSubmit()));
    // Two requests so far: the category load and this submit.
    ASSERT_TRUE(server.waitForRequests(2, kWait));
    EXPECT_EQ(waitingText(form), "加载中");
    // The overlay covers the button, so the tap does not reach it and no second feedback request
    // is made.
    EXPECT_FALSE(TouchDriver::tap(form->btnSubmit())) << "the overlay takes the taps meanwhile";
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(waitingText(form), "");
    EXPECT_EQ(requestsTo(kFeedbackPath).size(), 1u);
}

TEST_F(FeedBackTest, ARefusedOrFailedCategoryListToastsAndLeavesTheFormEmpty) {
    struct Case {
        const char* name;
        FixtureServer::Reply reply;
        std::vector<std::string> toasts;
    };
    // This refusal still carries a full category list, to show that rows inside a refused answer
    // are not taken.
    FixtureServer::Reply refusedWithRows = refused("暂不可反馈");
    refusedWithRows.body = R"({"success":false,"code":1,"msg":"暂不可反馈","data":)" + kCategories + "}";
    const std::vector<Case> cases = {
        {"refused with rows", refusedWithRows, {"暂不可反馈"}},
        {"refused bare", refused(""), {}},
        {"failed", FixtureServer::Reply::json("down", 500), {qvtest::ServerError::kText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no recorded requests, so openForm's awaitReplies(1) counts this
        // case's load only.
        server.clearRequests();
        {
            auto form = openForm(c.reply);
            EXPECT_EQ(waitingText(form), "");
            EXPECT_TRUE(form->opinions().empty()) << "a refusal is no list";
            EXPECT_EQ(WidgetFinder::toastTexts(form->view()), c.toasts);
        }
        releaseScreens();
    }
}

TEST_F(FeedBackTest, WithoutACategoryNothingIsSent) {
    auto form = openForm();
    // Text is typed so that the missing category is the only reason nothing is sent.
    qvtest::TextInputDriver::type(form->textView(), "卡");
    submit(form, false);
    EXPECT_EQ(WidgetFinder::toastTexts(form->view()), std::vector<std::string>{FeedBackViewController::kNoCategoryText});
    EXPECT_EQ(waitingText(form), "");
    // Lets any queued work run before confirming that no feedback request was made.
    runUntilIdle();
    EXPECT_TRUE(requestsTo(kFeedbackPath).empty());
}

// Every answer leaves the form as it was (open, choice and text kept), so the same feedback can
// go again.
TEST_F(FeedBackTest, EachAnswerEndsTheSubmitItsWayAndTheFormStays) {
    // Row 0 is chosen once, giving optionId "1", and every case checks that it is still chosen.
    auto form = openForm();
    ASSERT_TRUE(TouchDriver::tap(row(form, 0)));
    struct Case {
        const char* name;
        FixtureServer::Reply reply;
        std::vector<std::string> toasts;
    };
    // The closing "accepted again" case shows that a refusal or a failure does not stop a later
    // submit from going through.
    const std::vector<Case> cases = {
        {"accepted", ok(), {FeedBackViewController::kThanksText}},
        {"refused", refused("反馈过于频繁"), {}},
        {"failed", FixtureServer::Reply::json("down", 500), {qvtest::ServerError::kText}},
        {"accepted again", ok(), {FeedBackViewController::kThanksText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce(api(kFeedbackPath), c.reply);
        submit(form);
        EXPECT_EQ(waitingText(form), "");
        EXPECT_EQ(WidgetFinder::toastTexts(form->view()), c.toasts);
        // Even an accepted submit keeps the form on top of the navigation stack.
        EXPECT_EQ(navigation()->topViewController(), form);
        EXPECT_EQ(form->optionId(), "1");
        // Gives this case's toast time to go, so the next case sees only its own toasts.
        advance(3);
    }
    const auto sent = requestsTo(kFeedbackPath);
    // Four cases, four requests: no submit is dropped or merged.
    ASSERT_EQ(sent.size(), cases.size()) << "each submit sends again";
    // An empty text goes as it is.
    EXPECT_EQ(sent.back().body, R"({"optionId":"1","content":""})");

    // Typed text is sent as content alongside the same optionId.
    qvtest::TextInputDriver::type(form->textView(), "画面卡住了");
    server.replyOnce(api(kFeedbackPath), ok());
    submit(form);
    EXPECT_EQ(requestsTo(kFeedbackPath).back().body, R"({"optionId":"1","content":"画面卡住了"})");
    EXPECT_EQ(form->textView()->text(), "画面卡住了") << "the text stays";
}

TEST_F(FeedBackTest, TheFormAsSeen) {
    auto form = openForm();
    ASSERT_TRUE(TouchDriver::tap(row(form, 1)));
    settle();
    // The text view: a white box across the screen on the grey page, its text inside the text
    // view's margins, its placeholder showing while it is empty.
    const auto& text = form->textView();
    const double width = ui::Screen::main().size().width;
    // The text view sits 10 points below the top, spans the full screen width and is 150 tall.
    EXPECT_EQ(text->frame(), (ui::Rect{0, 10, width, 150}));
    EXPECT_EQ(text->backgroundColor(), ui::Color::white());
    EXPECT_NE(text->superview()->backgroundColor(), ui::Color::white());
    // The text is inset 5 on each side (width - 10) and 8 at top and bottom: 150 - 8 - 8 = 134.
    EXPECT_EQ(text->textRect(), (ui::Rect{5, 8, width - 10, 134}));
    const auto& placeholder = shell::TextViewPlaceholder::placeholderLabel(*text);
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(placeholder->isHidden());
    EXPECT_EQ(placeholder->frame().minX(), 10);
    const auto size = ui::Screen::main().size();
    // The submit button is drawn.
    expectSeen("profile/feedback", form->view(), {.drawnIn = {ui::Rect{15, size.height - 59, size.width - 30, 44}}});
}

}  // namespace

// The hint dialog: what each type builds, how its buttons dispatch, the star score and the text
// limit.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Utf16.h"
#include "shell/ColorHex.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "support/ViewDump.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TextView.h"
#include "widgets/HintAlertView.h"
#include "widgets/QFStarRateView.h"

namespace {

using live::HintAlertInfo;
using live::HintAlertView;

// Every field here is one that some type case looks for: the title and content appear in
// kTaskCancel, and the amount shows as "50Q码" or as the red "50".
tasks::TaskInfo aTask() {
    tasks::TaskInfo task;
    task.taskTitle = "唱一首歌";
    task.taskContent = "晚风";
    task.quenvoxAmt = "50";
    task.sname = "小明";
    // No address: a plain UI test has no image fetcher standing in for the network.
    task.savatar = "";
    return task;
}

// Every type gets the same info and only the button titles vary. Each type picks the fields it
// shows, e.g. kQuestion the title, kMessage the content and kTicket the ticket.
HintAlertInfo infoWith(std::vector<std::string> titles) {
    HintAlertInfo info;
    info.titles = std::move(titles);
    info.title = "确定结束观看吗?";
    info.content = "目前您在点播中";
    info.ticket = "20";
    info.taskInfo = aTask();
    return info;
}

// Taken from the dialog's own hex constants, so the checks follow them if they change.
ui::Color red() { return shell::ColorHex::hexStringToColor(HintAlertView::kThemeRed); }
ui::Color dark() { return shell::ColorHex::hexStringToColor(HintAlertView::kDarkText); }

// The text of the ranges of `label` drawn in the theme red.
std::vector<std::string> redParts(const ui::Label& label) {
    std::vector<std::string> parts;
    // A label with only plain text has no runs, so it yields no parts.
    if (!label.attributedText()) return parts;
    const auto& text = *label.attributedText();
    for (const auto& run : text.runs()) {
        // Run ranges are in UTF-16 units, which is why the text is cut with Utf16::substring and
        // not by byte offsets.
        if (run.attributes.color == red()) parts.push_back(foundation::Utf16::substring(text.string(), run.range));
    }
    return parts;
}

class HintAlertViewTest : public UiTest {
protected:
    // The dialog is built at its own size and moved to (20, 100) with that size kept. It is then
    // added to the window, and the run until idle lets layout finish before any check.
    std::shared_ptr<HintAlertView> show(const HintAlertInfo& info, int type, HintAlertView::Block cancel = {},
                                        HintAlertView::Block enter = {}) {
        auto dialog = HintAlertView::hintAlertWithInfo(info, type, std::move(cancel), std::move(enter));
        dialog->setFrame({{20, 100}, dialog->bounds().size});
        window()->addSubview(dialog);
        runUntilIdle();
        return dialog;
    }
};

TEST_F(HintAlertViewTest, EachTypeHasItsSizeAndItsBody) {
    struct Case {
        int type;
        ui::Size size;
        std::vector<std::string> texts;
    };
    // Every type is 280 wide except kEvaluation at 285 x 345. The body texts are listed in the
    // order bodyLabels returns them.
    const Case cases[] = {
        {HintAlertView::kQuestion, {280, 130}, {"确定结束观看吗?"}},
        {HintAlertView::kMessage, {280, 175}, {"目前您在点播中"}},
        {HintAlertView::kTicket, {280, 200}, {"确定结束观看吗?", "请购买门票继续观看", "门票:20"}},
        {HintAlertView::kTaskNotice, {280, 205}, {"小明", "奖励：50Q码", "内容：晚风"}},
        {HintAlertView::kEvaluation, {285, 345}, {"您的直播奖励：50Q码", "请评价本次直播", "直播内容：", "发表评价：", "0/200"}},
        {HintAlertView::kTaskCancel, {280, 210}, {"点播取消", "主题", "唱一首歌", "内容", "晚风", "奖励", "50Q码"}},
        {HintAlertView::kReport, {280, 175}, {"0/200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        auto dialog = show(infoWith({"取消", "确定"}), c.type);
        EXPECT_EQ(dialog->bounds().size, c.size);
        std::vector<std::string> texts;
        for (const auto& label : dialog->bodyLabels()) texts.push_back(label->text());
        EXPECT_EQ(texts, c.texts);
        // Each optional part belongs to exactly one type: the title label only to kMessage, the
        // stars and assess text view only to kEvaluation, the plain text view only to kReport.
        EXPECT_EQ(dialog->titleLabel() != nullptr, c.type == HintAlertView::kMessage);
        EXPECT_EQ(dialog->starView() != nullptr, c.type == HintAlertView::kEvaluation);
        EXPECT_EQ(dialog->assessTextView() != nullptr, c.type == HintAlertView::kEvaluation);
        EXPECT_EQ(dialog->textView() != nullptr, c.type == HintAlertView::kReport);
        // Every type rounds its corners by 5 and clips its contents to them.
        EXPECT_DOUBLE_EQ(dialog->layer()->cornerRadius(), 5);
        EXPECT_TRUE(dialog->clipsToBounds());
        // Removed so the next case's dialog is alone in the window.
        dialog->removeFromSuperview();
    }
}

TEST_F(HintAlertViewTest, TheEvaluationLaysItsTextViewToEnd85AboveTheBottom) {
    auto dialog = show(infoWith({"发表评价"}), HintAlertView::kEvaluation);
    const auto text = dialog->assessTextView()->frame();
    // The text view ends 85 above the 345-point bottom, at 260, and spans the width less 15 on
    // each side: x 15, width 255.
    EXPECT_DOUBLE_EQ(text.maxY(), 345 - 85);
    EXPECT_DOUBLE_EQ(text.minX(), 15);
    EXPECT_DOUBLE_EQ(text.width(), 285 - 30);
    const auto counter = dialog->textLenghLabel()->frame();
    // The counter label starts 5 below the text view.
    EXPECT_DOUBLE_EQ(counter.minY(), text.maxY() + 5);
    const auto stars = dialog->starView()->frame();
    // The stars end 15 from the right edge and are 22 tall.
    EXPECT_DOUBLE_EQ(stars.maxX(), 285 - 15);
    EXPECT_DOUBLE_EQ(stars.height(), 22);
    // The stars start full, and partial stars are allowed.
    EXPECT_DOUBLE_EQ(dialog->starView()->scorePercent(), 1.0);
    EXPECT_TRUE(dialog->starView()->allowIncompleteStar());
}

TEST_F(HintAlertViewTest, ButtonsShareTheRowEvenly) {
    struct Case {
        std::vector<std::string> titles;
        std::vector<ui::Rect> frames;
    };
    // Of the 280 width, 80 is padding (20 at each end and 20 between neighbours). With three
    // buttons this leaves 200 / 3 ≈ 66.67 each; with two buttons it leaves 110 each, and with one
    // button 240.
    const double three = (280 - 80) / 3.0;
    const Case cases[] = {
        {{}, {}},
        {{"发表评价"}, {{20, 75, 240, 35}}},
        {{"取消", "确定"}, {{20, 75, 110, 35}, {150, 75, 110, 35}}},
        {{"考虑一下", "确定接受", "拒绝"},
         {{20, 75, three, 35}, {40 + three, 75, three, 35}, {60 + 2 * three, 75, three, 35}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.titles.size() << " titles");
        auto dialog = show(infoWith(c.titles), HintAlertView::kQuestion);
        ASSERT_EQ(dialog->buttons().size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const auto& button = dialog->buttons()[i];
            const auto frame = button->frame();
            // The widths come from a division by 3, so x and width are compared within 1e-9; y and
            // height are whole numbers and are compared exactly.
            EXPECT_NEAR(frame.origin.x, c.frames[i].origin.x, 1e-9);
            EXPECT_NEAR(frame.size.width, c.frames[i].size.width, 1e-9);
            EXPECT_EQ(frame.origin.y, c.frames[i].origin.y);
            EXPECT_EQ(frame.size.height, c.frames[i].size.height);
            // Tags count up from 100 in title order.
            EXPECT_EQ(button->tag(), 100 + static_cast<long>(i));
            EXPECT_EQ(button->currentTitle(), c.titles[i]);
            EXPECT_EQ(button->layer()->borderColor(), dark());
            EXPECT_DOUBLE_EQ(button->layer()->borderWidth(), 1);
        }
        dialog->removeFromSuperview();
    }
}

TEST_F(HintAlertViewTest, TapsRunTheirCallbacksInOrderWithTheirArguments) {
    std::vector<std::string> calls;
    // record returns a callback that appends its label, so the order of the entries shows the
    // order in which the callbacks ran.
    auto record = [&calls](std::string what) { return [&calls, what] { calls.push_back(what); }; };
    // wire sets the three callbacks that can be set after construction; the cancel and enter
    // blocks come in through show.
    auto wire = [&](HintAlertView& dialog) {
        dialog.setAssessAction([&calls](const std::string& score, const std::optional<std::string>& text) {
            calls.push_back("assess " + score + " " + text.value_or("<none>"));
        });
        dialog.setFeedbackBlock([&calls](const std::optional<std::string>& text) {
            calls.push_back("feedback " + text.value_or("<none>"));
        });
        dialog.setLiveTaskNotiBlock(record("task"));
    };
    const std::vector<std::string> titles = {"一", "二", "三"};

    struct Case {
        int type;
        std::size_t button;
        std::vector<std::string> calls;
    };
    // The block given at construction runs before the type's own callback: cancel then assess,
    // enter then feedback. kEvaluation's second button passes an empty optional, while kReport
    // passes an empty string. kTaskNotice's third button runs only the task callback.
    const Case cases[] = {
        // Untouched stars score "100"; nothing typed passes no text.
        {HintAlertView::kEvaluation, 0, {"cancel", "assess 100 <none>"}},
        {HintAlertView::kEvaluation, 1, {"enter", "feedback <none>"}},
        {HintAlertView::kReport, 1, {"enter", "feedback "}},
        {HintAlertView::kTaskNotice, 2, {"task"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " button " << c.button);
        calls.clear();
        auto dialog = show(infoWith(titles), c.type, record("cancel"), record("enter"));
        wire(*dialog);
        // A failed tap stops this case, since the recorded calls would then mean nothing.
        ASSERT_TRUE(qvtest::TouchDriver::tap(dialog->buttons()[c.button]));
        EXPECT_EQ(calls, c.calls);
        dialog->removeFromSuperview();
    }

    // Scored and typed: the first button passes both.
    calls.clear();
    // With a single title, button 0 is the only button.
    auto dialog = show(infoWith({"发表评价"}), HintAlertView::kEvaluation, record("cancel"));
    wire(*dialog);
    // 0.2 of the stars scores 40, and the typed text is passed on as it is.
    dialog->starView()->setScorePercent(0.2);
    ASSERT_TRUE(qvtest::TextInputDriver::type(dialog->assessTextView(), "很好"));
    ASSERT_TRUE(qvtest::TouchDriver::tap(dialog->buttons()[0]));
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "assess 40 很好"}));
    EXPECT_FALSE(dialog->assessTextView()->isEditing()) << "a tap ends editing";

    // Without callbacks a tap does nothing.
    auto bare = show(infoWith(titles), HintAlertView::kQuestion);
    for (const auto& button : bare->buttons()) EXPECT_TRUE(qvtest::TouchDriver::tap(button));
}

TEST_F(HintAlertViewTest, StarsScoreTwiceTheirShareUpToAHundred) {
    // The score is the share times 200, capped at 100: 0.2 gives 40, 0.25 gives 50, 0.5 and 1.0
    // both give 100, and 0 gives 0.
    const std::pair<double, const char*> cases[] = {{0.2, "40"}, {0.25, "50"}, {0.5, "100"}, {1.0, "100"}, {0, "0"}};
    auto dialog = show(infoWith({"发表评价"}), HintAlertView::kEvaluation);
    // starCount holds nothing until the stars change, even though the assess callback reports
    // untouched stars as 100.
    EXPECT_FALSE(dialog->starCount());
    for (const auto& [share, score] : cases) {
        SCOPED_TRACE(share);
        // Setting 0.77 first makes every case a real change, so a share equal to the previous one
        // still updates the count.
        dialog->starView()->setScorePercent(0.77);
        dialog->starView()->setScorePercent(share);
        EXPECT_EQ(dialog->starCount(), score);
    }
}

TEST_F(HintAlertViewTest, TextIsCutAt200UnitsWithoutSplittingACharacter) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    // These sit one unit under and exactly at the 200-unit limit.
    const std::string a199(199, 'a');
    const std::string a200(200, 'a');
    // An extra letter past 200 is dropped, and so is the two-unit emoji. The single CJK character
    // is one unit and fits as the 200th.
    const Case cases[] = {
        {a200 + "b", a200},
        // The emoji takes units 200 and 201: it does not fit and goes whole.
        {a199 + "😀", a199},
        {a199 + "好", a199 + "好"},
    };
    for (int type : {HintAlertView::kEvaluation, HintAlertView::kReport}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " kept " << c.kept.size() << " bytes");
            auto dialog = show(infoWith({"取消", "提交"}), type);
            // kReport takes input in textView and kEvaluation in assessTextView. Both share the
            // limit, assessContent and the counter.
            auto input = type == HintAlertView::kReport ? dialog->textView() : dialog->assessTextView();
            ASSERT_TRUE(qvtest::TextInputDriver::paste(input, c.typed));
            EXPECT_EQ(input->text(), c.kept);
            EXPECT_EQ(dialog->assessContent(), c.kept);
            // The counter shows the kept length in UTF-16 units, e.g. 200 for a199 plus the
            // one-unit character.
            EXPECT_EQ(dialog->textLenghLabel()->text(),
                      std::to_string(foundation::Utf16::length(c.kept)) + "/200");
            dialog->removeFromSuperview();
        }
    }
}

TEST_F(HintAlertViewTest, AmountsAreColouredWhereTheyFirstOccur) {
    auto ticket = show(infoWith({}), HintAlertView::kTicket);
    // The last body label of kTicket is the price line.
    const auto& price = *ticket->bodyLabels().back();
    EXPECT_EQ(redParts(price), (std::vector<std::string>{"20"}));
    // Outside the amount the text is dark at 13 points. The amount is 15 points; index 3 is the
    // first digit after the three-unit prefix.
    EXPECT_EQ(price.attributedText()->attributesAt(0).color, dark());
    EXPECT_EQ(price.attributedText()->attributesAt(0).font->pointSize(), 13);
    EXPECT_EQ(price.attributedText()->attributesAt(3).font->pointSize(), 15);

    auto notice = show(infoWith({}), HintAlertView::kTaskNotice);
    // Only the first place the amount appears is red: body label 1 for kTaskNotice and label 0 for
    // kEvaluation.
    EXPECT_EQ(redParts(*notice->bodyLabels()[1]), (std::vector<std::string>{"50"}));
    auto evaluation = show(infoWith({}), HintAlertView::kEvaluation);
    EXPECT_EQ(redParts(*evaluation->bodyLabels()[0]), (std::vector<std::string>{"50"}));

    // An empty amount colours nothing.
    auto info = infoWith({});
    // With both amounts empty, no label of any of the three types may carry a red run.
    info.taskInfo->quenvoxAmt = "";
    info.ticket = "";
    for (int type : {HintAlertView::kTicket, HintAlertView::kTaskNotice, HintAlertView::kEvaluation}) {
        SCOPED_TRACE(type);
        auto dialog = show(info, type);
        for (const auto& label : dialog->bodyLabels()) EXPECT_TRUE(redParts(*label).empty()) << label->text();
    }
}

TEST_F(HintAlertViewTest, SetUpContentOnlyChangesTheMessageType) {
    auto message = show(infoWith({}), HintAlertView::kMessage);
    // The height is taken first to show that setUpContent replaces the text without resizing the
    // label, even for a longer line.
    const double height = message->titleLabel()->frame().height();
    message->setUpContent("确认接单吗？请做好准备，即将为TA开始直播");
    EXPECT_EQ(message->titleLabel()->text(), "确认接单吗？请做好准备，即将为TA开始直播");
    EXPECT_DOUBLE_EQ(message->titleLabel()->frame().height(), height);

    auto question = show(infoWith({}), HintAlertView::kQuestion);
    // For any type other than kMessage the call leaves the body as it was.
    question->setUpContent("另一句");
    EXPECT_EQ(question->bodyLabels()[0]->text(), "确定结束观看吗?");
}

}  // namespace

namespace {

// Each type as it is seen: a rendered picture and its view tree.
TEST_F(HintAlertViewTest, EveryTypeIsSeen) {
    // For every type, the PNG must have the dialog's frame size and must not be blank. A
    // screenshot is then saved under a per-type name, and the view dump must match the golden
    // under live/.
    for (int type : {HintAlertView::kQuestion, HintAlertView::kMessage, HintAlertView::kTicket,
                     HintAlertView::kTaskNotice, HintAlertView::kEvaluation, HintAlertView::kTaskCancel,
                     HintAlertView::kReport}) {
        SCOPED_TRACE(type);
        auto dialog = show(infoWith({"取消", "确定"}), type);
        const auto frame = dialog->frame();
        const auto png = ui::Renderer::renderPng(*dialog);
        EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, frame.size));
        // Names carry the type's number, so the goldens follow the values of the type constants.
        const std::string name = "hint_alert_type_" + std::to_string(type);
        qvtest::saveScreenshot(*dialog, name);
        EXPECT_TRUE(qvtest::Golden::matches("live/" + name, qvtest::ViewDump::dump(dialog)));
        dialog->removeFromSuperview();
    }
}

}  // namespace

// The viewer's in-room task card (MyTaskAlert) and request form (SendTaskAlert) on their own,
// presented as the room presents them: what the card shows and reports for each status, and the
// form's checks, in order, on the texts as typed.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TaskListAlertFixture.h"
#include "models/tasks/RoomTaskInfo.h"
#include "models/tasks/SendTaskInRoom.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "support/ScreenTest.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "tasks/MyTaskAlert.h"
#include "tasks/SendTaskAlert.h"
#include "tasks/TaskScreens.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/TextField.h"

using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::MyTaskAlert;
using tasks::SendTaskAlert;

namespace {

// Uses listtest::TaskListAlertTest for present, presenter, settle, advance and runUntilIdle.
class TaskCardAndFormTest : public listtest::TaskListAlertTest {
protected:
    // Every field is fixed except status, so each case differs only in the status the card reads.
    static tasks::RoomTaskInfo task(const std::optional<std::string>& status) {
        tasks::RoomTaskInfo t;
        t.taskId = "t5001";
        t.title = "唱一首晴天";
        t.content = "副歌部分要清唱";
        t.rewardAmt = "50";
        t.status = status;
        return t;
    }
    // The form's three fields typed as given (an empty text is left untouched).
    static void fill(const SendTaskAlert& form, const std::string& title,
                     const std::string& content, const std::string& reward) {
        const std::pair<std::shared_ptr<ui::TextField>, std::string> fields[] = {
            {form.titleTextField(), title},
            {form.contentTextField(), content},
            {form.rewardTextField(), reward}};
        for (const auto& [field, text] : fields) {
            field->setText("");
            if (!text.empty()) { EXPECT_TRUE(TextInputDriver::type(field, text)); }
        }
    }
};

}  // namespace

TEST_F(TaskCardAndFormTest, TheCardShowsTheTaskAndItsButtonPassesTheStatusReadAsANumber) {
    struct Case {
        std::optional<std::string> status;
        std::string state;
        std::string button;
        std::int64_t passed;
    };
    // The status is parsed as a number. "abc" and a missing status read as 0, and " 2" reads as 2
    // despite its leading space. Only 1 shows the waiting state with the cancel title, 2 shows
    // live, and every other value shows ended.
    const Case cases[] = {
        {"1", "等待中", "取消订单", 1},          {"2", "直播中", "确认奖励", 2},
        {"3", "已结束", "确认奖励", 3},          {"0", "已结束", "确认奖励", 0},
        {"abc", "已结束", "确认奖励", 0},        {" 2", "直播中", "确认奖励", 2},
        {std::nullopt, "已结束", "确认奖励", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.value_or("none"));
        auto card = MyTaskAlert::load();
        ASSERT_TRUE(card);
        card->setTaskInfo(task(c.status));
        std::vector<std::int64_t> passed;
        // Collects every status the button passes, so each case can check for exactly one call.
        card->setEnterAction([&](std::int64_t status) { passed.push_back(status); });
        present(card, {375, 161});

        EXPECT_EQ(card->titleLabel()->text(), "唱一首晴天");
        // The reward label is rewardAmt "50" with a fixed suffix.
        EXPECT_EQ(card->rewardLabel()->text(), "50Q码");
        EXPECT_EQ(card->contentLabel()->text(), "副歌部分要清唱");
        EXPECT_EQ(card->stateLabel()->text(), c.state);
        EXPECT_EQ(card->enterButton()->currentTitle(), c.button);
        ASSERT_TRUE(TouchDriver::tap(card->enterButton()));
        EXPECT_EQ(passed, std::vector<std::int64_t>{c.passed});
        EXPECT_TRUE(presenter->presentingViewController()) << "the card does not close itself";
        // Each card is dismissed before the next case presents a fresh one.
        presenter->dismiss(false);
        settle();
    }
    // The button's styling is checked on a freshly loaded card, outside the loop.
    auto card = MyTaskAlert::load();
    EXPECT_EQ(card->enterButton()->layer()->cornerRadius(), 5);
    EXPECT_EQ(card->enterButton()->layer()->borderWidth(), 1);
    EXPECT_EQ(card->enterButton()->layer()->borderColor(),
              shell::ColorHex::hexStringToColor("282828"));
}

TEST_F(TaskCardAndFormTest, TheFormChecksInOrderOnTheTextsAsTypedAndHandsOverAnUnplacedRequest) {
    auto form = SendTaskAlert::load();
    ASSERT_TRUE(form);
    std::vector<std::string> sent;
    form->setEnterAction([&](const tasks::SendTaskInRoom& request) {
        // The form never sets roomId; it hands over the request for the room to fill.
        EXPECT_FALSE(request.roomId) << "the room fills it";
        // Joins the three fields with "|", using "-" for an absent one, so a case can compare one
        // string.
        sent.push_back(request.title.value_or("-") + "|" + request.content.value_or("-") + "|" +
                       request.rewardAmt.value_or("-"));
    });
    present(form, {345, 230});
    EXPECT_EQ(form->rewardTextField()->keyboardType(), ui::TextInput::KeyboardType::DecimalPad);

    struct Case {
        std::string title, content, reward;
        std::optional<std::string> fault;
    };
    // Checks run in order: title, then content, then reward, then the amount's format. An empty
    // title wins even with content typed. Accepted amounts are whole numbers without a leading
    // zero (0 itself allowed) with at most two decimals. A leading zero, a trailing dot, three
    // decimals, 11 digits, a leading space or fullwidth digits are refused.
    const Case cases[] = {
        {"", "", "", "请输入点播标题"},
        {"", "内容", "", "请输入点播标题"},
        {"标题", "", "", "请输入点播内容"},
        {"标题", "内容", "", "请输入奖励金额"},
        {"标题", "内容", "0", std::nullopt},
        {"标题", "内容", "12", std::nullopt},
        {"标题", "内容", "12.5", std::nullopt},
        {"标题", "内容", "0.05", std::nullopt},
        {"标题", "内容", "012", "请输入正确的金额格式"},
        {"标题", "内容", "12.", "请输入正确的金额格式"},
        {"标题", "内容", "1.234", "请输入正确的金额格式"},
        {"标题", "内容", "12345678901", "请输入正确的金额格式"},
        {"标题", "内容", " 1", "请输入正确的金额格式"},
        {"标题", "内容", "１２", "请输入正确的金额格式"},
        {"   ", " 内容 ", "8", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + "|" + c.content + "|" + c.reward);
        sent.clear();
        fill(*form, c.title, c.content, c.reward);
        ASSERT_TRUE(TouchDriver::tap(form->enterButton()));
        runUntilIdle();
        if (c.fault) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(WidgetFinder::toastTexts(presenter->view()),
                      std::vector<std::string>{*c.fault});
        } else {
            EXPECT_EQ(sent, std::vector<std::string>{c.title + "|" + c.content + "|" + c.reward})
                << "untrimmed";
            EXPECT_TRUE(WidgetFinder::toastTexts(presenter->view()).empty());
        }
        // 3.5 s lets each toast run out so the next case's toast check starts empty.
        advance(3.5);
    }
    EXPECT_TRUE(presenter->presentingViewController()) << "the form does not close itself";
}

TEST_F(TaskCardAndFormTest, TheFormsAmountIsItsPlaceholderAndCancelOnlyReports) {
    auto form = SendTaskAlert::load();
    // The amount set becomes the reward field's placeholder; nullopt clears it to an empty string.
    form->setAmtCount("50");
    EXPECT_EQ(form->rewardTextField()->placeholder(), "50");
    form->setAmtCount(std::nullopt);
    EXPECT_EQ(form->rewardTextField()->placeholder(), "");
    int cancelled = 0;
    form->setCancelAction([&] { ++cancelled; });
    present(form, {345, 230});
    // Cancel calls the action exactly once and leaves the form presented.
    ASSERT_TRUE(TouchDriver::tap(form->cancelButton()));
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(presenter->presentingViewController());
    for (const auto& button : {form->cancelButton(), form->enterButton()}) {
        EXPECT_EQ(button->layer()->cornerRadius(), 5);
        EXPECT_EQ(button->layer()->borderWidth(), 1);
    }
    EXPECT_EQ(form->layer()->cornerRadius(), 5);
}

TEST_F(TaskCardAndFormTest, AFormOnNoScreenToastsOnTheWindow) {
    auto form = SendTaskAlert::load();
    // With the form loaded but never presented, the check falls back to a toast on the window, and
    // exactly one appears.
    form->enterButtonClick();
    EXPECT_EQ(qvtest::WidgetFinder::windowToasts().size(), 1u);
}

/*
 * Tests for AlertController. One test fills text fields configured through a callback, and its
 * action only runs once the dismissing transition has removed the alert. Another shows that action
 * sheets refuse fields and that actions on an alert never presented run at once. A third checks
 * that two buttons switch from side by side to stacked when a title is long. Each test gets a root
 * probe already on screen, and TransitionDriver::finishAll ends the animations so the deferred
 * steps can be checked.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertController.h"

using namespace ui;
using qvtest::TransitionDriver;
using qvtest::WidgetFinder;

namespace {
class AlertControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        root = showRoot("root");
    }
    std::shared_ptr<qvtest::ControllerProbe> root;
};
}  // namespace

TEST_F(AlertControllerTest, FieldsAreConfiguredFilledAndReadByTheActionAfterTheAlertHasGone) {
    auto alert = AlertController::make("请输入密码", std::nullopt);
    alert->addTextField([](TextField& f) {
        f.setPlaceholder("房间密码");
        f.setSecureTextEntry(true);
        f.setKeyboardType(TextInput::KeyboardType::NumbersAndPunctuation);
    });
    std::vector<std::string> log;
    // The handler holds only a weak pointer, because capturing alert itself would make the alert
    // own an action that owns the alert.
    std::weak_ptr<AlertController> weakAlert = alert;
    alert->addAction(AlertAction::make("取消", AlertAction::Style::Cancel, [&](AlertAction&) { log.push_back("cancel"); }));
    alert->addAction(AlertAction::make("确定", AlertAction::Style::Default, [&](AlertAction& a) {
        log.push_back(a.title() + ":" + weakAlert.lock()->textFields()[0]->text());
        EXPECT_EQ(root->presentedViewController(), nullptr);  // gone before the handler runs
    }));
    root->presentViewController(alert, true);
    TransitionDriver::finishAll();

    ASSERT_EQ(WidgetFinder::presentedAlertController(*appWindow()), alert);
    const auto& field = alert->textFields().at(0);
    EXPECT_EQ(field->placeholder(), "房间密码");
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->keyboardType(), TextInput::KeyboardType::NumbersAndPunctuation);
    EXPECT_TRUE(WidgetFinder::fillAlertField(*appWindow(), 0, "123456"));
    // Only one field exists, so index 1 finds nothing to fill.
    EXPECT_FALSE(WidgetFinder::fillAlertField(*appWindow(), 1, "x"));
    EXPECT_EQ(field->text(), "123456");

    EXPECT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), "确定"));
    // The tap starts the dismissal, but the handler waits for the transition to end, so nothing is
    // logged yet.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(alert->tapAction(0));  // already going
    TransitionDriver::finishAll();
    EXPECT_EQ(log, std::vector<std::string>{"确定:123456"});
    EXPECT_EQ(WidgetFinder::presentedAlertController(*appWindow()), nullptr);
    // rfind at position 0 is a prefix test, so this fails on any recorded event that starts with
    // root.
    for (const auto& e : events()) EXPECT_NE(e.rfind("root.", 0), 0u) << e;
}

TEST_F(AlertControllerTest, SheetsTakeNoFieldsAndUnpresentedAlertsRunTheirActionsAtOnce) {
    auto sheet = AlertController::make(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
    // An action sheet ignores the field and logs the message checked below.
    sheet->addTextField();
    EXPECT_TRUE(sheet->textFields().empty());
    EXPECT_TRUE(logged("Text fields can only be added to an alert"));

    int runs = 0;
    auto alert = AlertController::make("t", "m");
    auto off = AlertAction::make("off", AlertAction::Style::Default, [&](AlertAction&) { ++runs; });
    off->setEnabled(false);
    alert->addAction(off);
    alert->addAction(AlertAction::make("on", AlertAction::Style::Destructive, [&](AlertAction&) { ++runs; }));
    // Without presentation, a disabled action and an unknown title both report false and run
    // nothing; only the enabled action runs, and it runs straight away.
    EXPECT_FALSE(alert->tapActionTitled("off"));
    EXPECT_FALSE(alert->tapActionTitled("missing"));
    EXPECT_TRUE(alert->tapActionTitled("on"));
    EXPECT_EQ(runs, 1);
}

TEST_F(AlertControllerTest, TwoActionsWhoseTitlesDoNotFitHalfTheAlertStack) {
    // The same alert is built once with a short second title and once with a long one, and it is
    // dismissed before the next pass.
    for (const bool longTitle : {false, true}) {
        SCOPED_TRACE(longTitle);
        auto alert = AlertController::make("请输入直播间密码", std::nullopt);
        auto cancel = AlertAction::make("取消", AlertAction::Style::Cancel, [](AlertAction&) {});
        auto other = AlertAction::make(longTitle ? "发布到Quenvox大厅" : "确定", AlertAction::Style::Default,
                                       [](AlertAction&) {});
        alert->addAction(cancel);
        alert->addAction(other);
        root->presentViewController(alert, false);
        TransitionDriver::finishAll();
        alert->view()->layoutIfNeeded();
        const Rect first = alert->buttonForAction(*cancel)->frame();
        const Rect second = alert->buttonForAction(*other)->frame();
        if (longTitle) {
            // Long title: both buttons take the same width, and the second sits at x 0 directly
            // under the first.
            EXPECT_EQ(first.width(), second.width());
            EXPECT_EQ(second.minX(), 0);
            EXPECT_EQ(second.minY(), first.maxY());
        } else {
            // Short titles: the second button starts where the first ends, on the same row.
            EXPECT_EQ(second.minX(), first.maxX());
            EXPECT_EQ(second.minY(), first.minY());
        }
        alert->dismissViewController(false);
        TransitionDriver::finishAll();
    }
}

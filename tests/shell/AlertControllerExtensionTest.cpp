/*
 * Checks the helper that builds an alert or action sheet from a title, a message, a cancel title
 * and a list of action titles. The helper puts the cancel action first, then one default action
 * per title. Its callback reports which non-cancel action was tapped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/AlertControllerExtension.h"
#include "support/UiTest.h"
#include "ui/AlertAction.h"

namespace {

using shell::AlertControllerExtension;
using ui::AlertAction;
using ui::AlertController;

class AlertControllerExtensionTest : public UiTest {};

TEST_F(AlertControllerExtensionTest, CancelFirstThenOneActionPerTitleReportingItsIndex) {
    std::vector<int> tapped;
    // Right after the call the alert has no presenting controller, as checked below, so the test
    // taps its actions directly.
    auto alert = AlertControllerExtension::rlk_showAlertViewWithTitle(
        "提示", AlertController::Style::ActionSheet, "选择操作", "取消", {"拍照", "从相册选择"},
        [&](int index) { tapped.push_back(index); });

    EXPECT_EQ(alert->alertTitle(), "提示");
    EXPECT_EQ(alert->message(), "选择操作");
    EXPECT_EQ(alert->preferredStyle(), AlertController::Style::ActionSheet);
    EXPECT_EQ(alert->presentingViewController(), nullptr);
    ASSERT_EQ(alert->actions().size(), 3u);
    EXPECT_EQ(alert->actions()[0]->title(), "取消");
    EXPECT_EQ(alert->actions()[0]->style(), AlertAction::Style::Cancel);
    EXPECT_EQ(alert->actions()[1]->title(), "拍照");
    EXPECT_EQ(alert->actions()[1]->style(), AlertAction::Style::Default);
    EXPECT_EQ(alert->actions()[2]->title(), "从相册选择");

    // The third action reports index 1. Indexes count within the title list, so the cancel action
    // at position 0 shifts each position by one.
    EXPECT_TRUE(alert->tapActionTitled("从相册选择"));
    EXPECT_EQ(tapped, std::vector<int>{1});

    // The cancel action reports nothing.
    auto again = AlertControllerExtension::rlk_showAlertViewWithTitle(
        std::nullopt, AlertController::Style::Alert, std::nullopt, "取消", {"确定"},
        [&](int index) { tapped.push_back(index); });
    // Position 0 is the cancel action even when the title and message are nullopt, so the recorded
    // indexes stay {1}.
    EXPECT_TRUE(again->tapAction(0));
    EXPECT_EQ(tapped, std::vector<int>{1});
}

}  // namespace

/*
 * Tests the alert widget in its sheet and card forms. Titles become labels whose frames, fonts,
 * borders and row lines are checked. A user info pairs a target with one name per label, and a
 * tapped label runs the target's action of that name. Only those actions close the presentation.
 * The fixture shows an owner screen as root and presents each alert over it, finishing the
 * transition before any tap.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/ShapeLayer.h"
#include "widgets/RLKAlertView.h"

using namespace ui;
using qvtest::TouchDriver;
using qvtest::TransitionDriver;
using qvtest::WidgetFinder;
using widgets::RLKAlertTarget;
using widgets::RLKAlertView;

namespace {

// An owner screen's table: each operation notes its name and may close the presentation.
class Owner : public RLKAlertTarget {
public:
    // Each name maps to an action that records it and, once presenter is set, dismisses it with
    // animation; until then a tap only records.
    explicit Owner(std::vector<std::string> names) {
        for (const auto& name : names) {
            actions_[name] = [this, name] {
                called.push_back(name);
                if (presenter) presenter->dismiss(true);
            };
        }
    }
    const Actions& alertActions() const override { return actions_; }

    std::vector<std::string> called;
    std::shared_ptr<AlertPresenter> presenter;

private:
    Actions actions_;
};

class RLKAlertViewTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        root_ = showRoot("owner");
    }
    // Presents the alert as its owners do and lets the presentation finish.
    std::shared_ptr<AlertPresenter> present(const std::shared_ptr<RLKAlertView>& alert, AlertPresenter::Style style) {
        auto presenter = AlertPresenter::make(alert, style, style == AlertPresenter::Style::ActionSheet);
        presenter->present(root_, true);
        // Runs the present transition to its end so that taps see the alert in place.
        TransitionDriver::finishAll();
        return presenter;
    }

    // The root controller shown in SetUp; every alert is presented over it.
    std::shared_ptr<qvtest::ControllerProbe> root_;
};

TEST_F(RLKAlertViewTest, SheetRowsAreFortyPointsWithAGapBeforeTheLastOnAScreenWideSheet) {
    auto owner = std::make_shared<Owner>(std::vector<std::string>{"takePhoto", "getPhotoLib", "cancel"});
    auto sheet = RLKAlertView::alertViewWithTitles({"拍照", "从相册中选择", "取消"},
                                                   {owner, {"takePhoto", "getPhotoLib", "cancel"}});
    EXPECT_EQ(sheet->type(), RLKAlertView::kSheet);
    // The sheet spans the 375-point width; its 125-point height is the last row's y of 85 plus 40,
    // and 542 + 125 = 667 puts its bottom there.
    EXPECT_EQ(sheet->frame(), (Rect{0, 542, 375, 125}));
    EXPECT_EQ(sheet->backgroundColor(), RLKAlertView::separatorColor());
    ASSERT_EQ(sheet->allLabels().size(), 3u);
    // Rows are 40 points apart, with 5 more before the last: 80 to 85 leaves a gap where the
    // separator-coloured background shows.
    const double rows[] = {0, 40, 85};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& label = sheet->allLabels()[i];
        EXPECT_EQ(label->frame(), (Rect{0, rows[i], 375, 40}));
        EXPECT_EQ(label->font(), Font::systemFont(15));
        EXPECT_EQ(label->textAlignment(), TextAlignment::Center);
        EXPECT_EQ(label->backgroundColor(), Color::rgb(0.9098, 0.9137, 0.9098));
        EXPECT_TRUE(label->isUserInteractionEnabled());
        ASSERT_EQ(label->layer()->sublayers().size(), 1u);
        auto line = std::dynamic_pointer_cast<ShapeLayer>(label->layer()->sublayers()[0]);
        ASSERT_NE(line, nullptr);
        // The row line lies on the last half point of the 40-point row.
        EXPECT_EQ(line->frame().origin, (Point{0, 39.5}));
        EXPECT_EQ(line->frame().width(), 375);
        EXPECT_EQ(line->strokeColor(), RLKAlertView::separatorColor());
    }
    EXPECT_EQ(sheet->allLabels()[1]->text(), "从相册中选择");
}

TEST_F(RLKAlertViewTest, CardHasAHeaderLineAndTwoBorderedButtonsSideBySide) {
    auto owner = std::make_shared<Owner>(std::vector<std::string>{"cancel", "enterDelete"});
    auto card = RLKAlertView::alertViewWithTitles({"是否确定解除拉黑?", "取消", "解除拉黑"},
                                                  {owner, {"", "cancel", "enterDelete"}}, RLKAlertView::kCard);
    // 48 + 279 + 48 = 375 centres the card; 105 is the 50-point header, the 40-point buttons and
    // 15 points below them.
    EXPECT_EQ(card->frame(), (Rect{48, 281, 279, 105}));
    EXPECT_EQ(card->layer()->cornerRadius(), 5);
    EXPECT_TRUE(card->clipsToBounds());
    const auto& labels = card->allLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->frame(), (Rect{0, 0, 279, 50}));
    EXPECT_EQ(labels[0]->font(), Font::systemFont(12));
    EXPECT_FALSE(labels[0]->isUserInteractionEnabled());
    EXPECT_EQ(labels[0]->layer()->borderWidth(), 0);
    EXPECT_EQ(labels[0]->layer()->cornerRadius(), 0);
    // Buttons are 124.5 wide: 10 + 124.5 = 134.5, a 10-point gap to 144.5, and 144.5 + 124.5 = 269
    // leaves 10 on the right of 279.
    const double xs[] = {10, 144.5};
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i]->frame(), (Rect{xs[i - 1], 50, 124.5, 40}));
        EXPECT_EQ(labels[i]->font(), Font::systemFont(15));
        EXPECT_EQ(labels[i]->backgroundColor(), Color::clear());
        EXPECT_EQ(labels[i]->layer()->borderWidth(), 1);
        EXPECT_EQ(labels[i]->layer()->borderColor(), Color::black());
        EXPECT_EQ(labels[i]->layer()->cornerRadius(), 4);
        EXPECT_TRUE(labels[i]->layer()->sublayers().empty()) << "no row lines on a card";
    }

    // The black list's confirmation: the header does nothing, "解除拉黑" runs and closes.
    owner->presenter = present(card, AlertPresenter::Style::Alert);
    EXPECT_FALSE(TouchDriver::tap(*labels[0])) << "the header takes no touches: the card gets them";
    EXPECT_TRUE(owner->called.empty());
    EXPECT_TRUE(TouchDriver::tap(*labels[2]));
    EXPECT_EQ(owner->called, (std::vector<std::string>{"enterDelete"}));
    TransitionDriver::finishAll();
    EXPECT_EQ(WidgetFinder::presentedAlert(*appWindow()), nullptr);
}

TEST_F(RLKAlertViewTest, OnlyNamesInTheTargetsTableAct) {
    const std::vector<std::string> titles = {"拍照", "空", "未知", "取消", "多出"};
    // In the first case the empty name, the name missing from the owner's table and the fifth
    // label without any name do nothing. In the second case no target is set, so no label acts
    // even though its names match.
    const struct {
        const char* name;
        bool withTarget;
        std::vector<std::string> names;
        std::vector<bool> acts;
        std::vector<std::string> called;
    } cases[] = {
        {"empty, unknown and missing names", true, {"takePhoto", "", "deleteEverything", "cancel"},
         {true, false, false, true, false}, {"takePhoto", "cancel"}},
        {"a user info without an entry", false, {"takePhoto", "", "", "cancel", "cancel"},
         {false, false, false, false, false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_shared<Owner>(std::vector<std::string>{"takePhoto", "cancel"});
        RLKAlertView::UserInfo info;
        if (c.withTarget) info.target = owner;
        info.names = c.names;
        auto sheet = RLKAlertView::alertViewWithTitles(titles, info);
        auto presenter = present(sheet, AlertPresenter::Style::ActionSheet);
        for (size_t i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(sheet->labelHasAction(i), c.acts[i]) << titles[i];
            // Every label takes the tap, whether it acts or not.
            EXPECT_TRUE(TouchDriver::tap(*sheet->allLabels()[i])) << titles[i];
        }
        EXPECT_EQ(owner->called, c.called);
        EXPECT_TRUE(WidgetFinder::presentedSheet(*appWindow())) << "the alert never closes itself";
        // The owner's presenter is never set here, so the test closes the sheet itself before the
        // next case.
        presenter->dismiss(false);
        TransitionDriver::finishAll();
    }

    // A target gone before the tap: the label does nothing.
    auto owner = std::make_shared<Owner>(std::vector<std::string>{"cancel"});
    auto sheet = RLKAlertView::alertViewWithTitles({"取消"}, {owner, {"cancel"}});
    present(sheet, AlertPresenter::Style::ActionSheet);
    // The test drops its owner reference before tapping; the label still takes the tap.
    owner.reset();
    EXPECT_TRUE(TouchDriver::tap(*sheet->allLabels()[0]));
}

}  // namespace

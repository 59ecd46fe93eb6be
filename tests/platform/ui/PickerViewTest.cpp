/*
 * Tests the multi-wheel picker against a data source that serves titles from nested vectors and
 * logs every selection report. The picker caches each wheel's row count and re-reads it only on
 * reloadComponent or reloadAllComponents, clamping the kept selection to the new range. Selections
 * made in code stay silent, while moveWheel reports to the delegate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/UiTest.h"
#include "ui/PickerView.h"

using namespace ui;

namespace {

// Serves as both data source and delegate: rows[c][r] is the title of row r in component c, log
// gathers "component:row" reports, and countQuestions counts row-count queries.
class Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> log;
    int countQuestions = 0;

    int numberOfComponentsInPickerView(PickerView&) override { return static_cast<int>(rows.size()); }
    int numberOfRowsInComponent(PickerView&, int c) override {
        ++countQuestions;
        return static_cast<int>(rows[static_cast<size_t>(c)].size());
    }
    // The arguments come row first, then component.
    std::string titleForRow(PickerView&, int row, int c) override {
        return rows[static_cast<size_t>(c)][static_cast<size_t>(row)];
    }
    void didSelectRow(PickerView&, int row, int c) override {
        log.push_back(std::to_string(c) + ":" + std::to_string(row));
    }
};

class PickerViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        wheels = std::make_shared<Wheels>();
        picker = PickerView::make({{0, 0}, {320, PickerView::kDefaultHeight}});
        picker->setDataSource(wheels);
        picker->setDelegate(wheels);
        window()->addSubview(picker);
    }
    std::shared_ptr<Wheels> wheels;
    std::shared_ptr<PickerView> picker;
};

TEST_F(PickerViewTest, AnEmptyWheelSelectsMinusOneAndGainsRowZeroWhenFilled) {
    wheels->rows = {{}};
    EXPECT_EQ(picker->numberOfComponents(), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 0);
    // With no rows the selection is -1, and selectRow on that wheel is ignored.
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    picker->selectRow(0, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    picker->moveWheel(0, 0);
    EXPECT_TRUE(wheels->log.empty());
    EXPECT_EQ(picker->titleForRow(0, 0), "");

    wheels->rows = {{"Bank A", "Bank B"}};
    EXPECT_EQ(picker->selectedRowInComponent(0), -1) << "counts are only re-read on reload";
    picker->reloadComponent(0);
    // Reloading a wheel that has gained rows selects row 0.
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->titleForRow(1, 0), "Bank B");

    wheels->rows = {{}};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    // Out-of-range components answer like empty ones.
    EXPECT_EQ(picker->selectedRowInComponent(3), -1);
    EXPECT_EQ(picker->numberOfRowsInComponent(-1), 0);
}

TEST_F(PickerViewTest, CodeSelectionIsSilentWhileAMovedWheelReports) {
    wheels->rows = {{"a", "b", "c"}, {"x", "y"}};
    picker->selectRow(2, 0, true);
    EXPECT_TRUE(picker->lastSelectionAnimated());
    picker->selectRow(1, 1);
    EXPECT_FALSE(picker->lastSelectionAnimated());
    picker->selectRow(5, 1);  // out of range: ignored
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
    EXPECT_TRUE(wheels->log.empty());

    picker->moveWheel(0, 1);
    picker->moveWheel(1, 9);  // a flick past the end settles on the last row
    picker->moveWheel(1, 1);  // settling where it was still reports
    // Each moveWheel reports once, the clamped row included: row 9 on a two-row wheel becomes 1.
    EXPECT_EQ(wheels->log, (std::vector<std::string>{"0:1", "1:1", "1:1"}));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
}

TEST_F(PickerViewTest, ReloadKeepsOrClampsTheSelectionPerComponent) {
    wheels->rows = {{"a", "b", "c"}, {"x", "y", "z"}};
    picker->selectRow(2, 0);
    picker->selectRow(2, 1);
    wheels->rows = {{"a", "b"}, {"x"}};
    const int before = wheels->countQuestions;
    // Component 1 now has one row, so its selected row 2 clamps to 0. Component 0 keeps its cached
    // 3 rows until the full reload.
    picker->reloadComponent(1);
    EXPECT_EQ(wheels->countQuestions, before + 1) << "only the reloaded wheel is asked";
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 2);
    // The full reload gives component 0 two rows, pulling its selection from 2 to 1.
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);

    // A picker without a data source has no wheels.
    auto bare = PickerView::make();
    EXPECT_EQ(bare->numberOfComponents(), 0);
    EXPECT_EQ(bare->selectedRowInComponent(0), -1);
}

}  // namespace

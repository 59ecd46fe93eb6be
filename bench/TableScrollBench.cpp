// A 10,000-row table scrolled from top to bottom, one screen-refresh step
// at a time: the cells it builds must stay at what one screen shows plus a
// small constant, and the work per scrolled frame far below a 16.7 ms frame.
// Prints the cells built, the heights asked and the time per frame.
//
// Growth: a layout pass and a one-row reload of the 10,000-row table, each
// against the same step on a 20-row table measured in the same run (the
// baseline). Neither should grow with the number of rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "ui/TableView.h"

namespace {

class TenThousandRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit TenThousandRows(long rows = 10000) : rows_(rows) {}
    long numberOfRowsInSection(ui::TableView&, long) override { return rows_; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
        auto cell = t.dequeueReusableCell("RowCellId", p);
        cell->textLabel()->setText("Row " + std::to_string(p.row));
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
        return p.row % 3 == 0 ? 60.0 : 44.0;
    }

private:
    long rows_;
};

// A screen-sized table over `rows`, loaded and laid out.
std::shared_ptr<ui::TableView> loadedTable(const std::shared_ptr<TenThousandRows>& rows, double estimate = 0) {
    auto table = ui::TableView::make({0, 0, 375, 667});
    table->setEstimatedRowHeight(estimate);
    table->registerClass<ui::TableViewCell>("RowCellId");
    table->setDataSource(rows);
    table->setTableDelegate(rows);
    table->reloadData();
    table->layoutIfNeeded();
    return table;
}

void BM_TableScrollTopToBottom(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    auto& loop = foundation::RunLoop::main();
    constexpr double kStep = 12;  // points per frame: a brisk fling
    long cellsBuilt = 0;
    long heights = 0;
    long frames = 0;
    double worstMs = 0;
    double totalMs = 0;
    for (auto _ : state) {
        auto rows = std::make_shared<TenThousandRows>();
        auto table = loadedTable(rows, static_cast<double>(state.range(0)));
        for (double y = 0; y < table->maximumContentOffset().y; y += kStep) {
            const auto start = std::chrono::steady_clock::now();
            table->setContentOffset({0, y});
            loop.runUntilIdle();  // the frame's turn ends: removed cells go
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++frames;
        }
        cellsBuilt = table->cellsBuilt();
        heights = table->heightRequests();
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
    const double perFrame = frames ? totalMs / static_cast<double>(frames) : 0;
    state.counters["cells_built"] = static_cast<double>(cellsBuilt);
    state.counters["heights_asked"] = static_cast<double>(heights);
    state.counters["ms_per_frame"] = perFrame;
    state.counters["worst_ms"] = worstMs;
    std::printf("table scroll (%s): %ld cells built (a screen shows at most %d rows), %ld heights asked, "
                "%.4f ms per frame on average, %.4f ms worst, over %ld frames\n",
                state.range(0) > 0 ? "estimated heights, asked as rows show" : "heights asked at reload", cellsBuilt,
                static_cast<int>(667 / 44) + 1, heights, perFrame, worstMs, frames);
}
// Argument: the estimated row height (0: none).
BENCHMARK(BM_TableScrollTopToBottom)->Arg(0)->Arg(44)->Iterations(1)->Unit(benchmark::kMillisecond);

// A shown table of `rows` rows, scrolled to its middle.
std::shared_ptr<ui::TableView> shownTable(const std::shared_ptr<TenThousandRows>& rows, long count) {
    auto table = loadedTable(rows);
    table->scrollToRow({0, count / 2}, ui::TableView::ScrollPosition::Top, false);
    table->layoutIfNeeded();
    foundation::RunLoop::main().runUntilIdle();
    return table;
}

// Microseconds per run of `step` on a table of `count` rows.
template <class Step>
double microsecondsPerStep(long count, int runs, Step step) {
    auto rows = std::make_shared<TenThousandRows>(count);
    auto table = shownTable(rows, count);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) step(*table, count);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / runs;
}

void growth(benchmark::State& state, const char* label, void (*step)(ui::TableView&, long)) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    constexpr int kRuns = 200;
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small = microsecondsPerStep(20, kRuns, step);
        large = microsecondsPerStep(10000, kRuns, step);
    }
    state.counters["us_20_rows"] = small;
    state.counters["us_10000_rows"] = large;
    state.counters["ratio"] = small > 0 ? large / small : 0;
    std::printf("table %s: %.2f us at 10,000 rows, %.2f us at 20 rows (ratio %.1f)\n", label, large, small,
                small > 0 ? large / small : 0);
}

void layoutPass(ui::TableView& table, long) {
    table.setNeedsLayout();
    table.layoutIfNeeded();
}

void oneRowReload(ui::TableView& table, long count) {
    table.reloadRows({{0, count / 2}});
    table.layoutIfNeeded();
}

void BM_TableLayoutPassGrowth(benchmark::State& state) { growth(state, "layout pass", layoutPass); }
BENCHMARK(BM_TableLayoutPassGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TableOneRowReloadGrowth(benchmark::State& state) { growth(state, "one-row reload", oneRowReload); }
BENCHMARK(BM_TableOneRowReloadGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

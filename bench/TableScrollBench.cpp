// A 10,000-row table scrolled from top to bottom, one screen-refresh step
// at a time: the cells it builds must stay at what one screen shows plus a
// small constant, and the work per scrolled frame far below a 16.7 ms frame.
// Prints the cells built, the heights asked and the time per frame.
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
    long numberOfRowsInSection(ui::TableView&, long) override { return 10000; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
        auto cell = t.dequeueReusableCell("RowCellId", p);
        cell->textLabel()->setText("Row " + std::to_string(p.row));
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
        return p.row % 3 == 0 ? 60.0 : 44.0;
    }
};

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
        auto table = ui::TableView::make({0, 0, 375, 667});
        table->registerClass<ui::TableViewCell>("RowCellId");
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        table->reloadData();
        table->layoutIfNeeded();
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
    std::printf("table scroll: %ld cells built (a screen shows at most %d rows), %ld heights asked, "
                "%.4f ms per frame on average, %.4f ms worst, over %ld frames\n",
                cellsBuilt, static_cast<int>(667 / 44) + 1, heights, perFrame, worstMs, frames);
}
BENCHMARK(BM_TableScrollTopToBottom)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

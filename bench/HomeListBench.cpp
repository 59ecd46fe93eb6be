// The home tab's want-order list scrolled from top to bottom through 1,000 orders with two tags
// each, the rows configured as the home tab configures them (HotWantSeeCell, 125 pt). Prints the
// rows built (about the number that fit on the screen, since the table reuses them), the tag
// chips made (a row remakes its chips for every order it shows) and the time per row
// configuration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "browse/HotWantSeeCell.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "models/tasks/TaskInfo.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace {

class OrderList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<tasks::TaskInfo> orders;
    std::set<const ui::TableViewCell*> cells;
    long configured = 0;
    double configureMs = 0;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(orders.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        const auto start = std::chrono::steady_clock::now();
        auto cell = browse::HotWantSeeCell::cellWithTableView(table);
        cell->setHotSee(orders[static_cast<std::size_t>(path.row)]);
        cell->reservationBlock = [] {};
        configureMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++configured;
        cells.insert(cell.get());
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 125; }
};

tasks::TaskInfo order(int n) {
    tasks::TaskInfo o;
    o.taskId = "t" + std::to_string(n);
    o.taskTitle = "想看的第" + std::to_string(n) + "件事，请主播带大家一起看看";
    o.savatar = "";  // no fetch: the placeholder shows
    o.taskBeginDate = "2026-12-20 20:00";
    o.quenvoxAmt = "50";
    o.ticketAmt = "5";
    o.expectTicketIncome = "250";
    o.reservationCount = n;
    o.reservationed = n % 3 == 0;
    for (const char* name : {"音乐", "户外"}) {
        shell::TagModel tag;
        tag.tagName = name;
        o.tags.push_back(tag);
    }
    return o;
}

void BM_HomeListScrollsThrough1000Orders(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    constexpr int kOrders = 1000;
    long cellsBuilt = 0;
    long chips = 0;
    double perRowUs = 0;
    for (auto _ : state) {
        auto list = std::make_shared<OrderList>();
        for (int i = 0; i < kOrders; ++i) list->orders.push_back(order(i));
        auto table = ui::TableView::make({0, 0, 375, 603}, ui::TableView::Style::Grouped);
        table->setDataSource(list);
        table->setTableDelegate(list);
        const long chipsBefore = browse::HotWantSeeCell::chipsMade();
        table->reloadData();
        table->layoutIfNeeded();
        for (double y = 0; y + 603 < table->contentSize().height; y += 60) {
            table->setContentOffset({0, y});
            table->layoutIfNeeded();
        }
        cellsBuilt = static_cast<long>(list->cells.size());
        chips = browse::HotWantSeeCell::chipsMade() - chipsBefore;
        perRowUs = list->configured ? list->configureMs * 1000 / static_cast<double>(list->configured) : 0;
        benchmark::DoNotOptimize(list->configured);
    }
    state.counters["rows_built"] = static_cast<double>(cellsBuilt);
    state.counters["chips_made"] = static_cast<double>(chips);
    state.counters["us_per_row_configuration"] = perRowUs;
    std::printf("home list: %d orders, %ld rows built, %ld chips made, %.1f us per row configuration\n", kOrders,
                cellsBuilt, chips, perRowUs);
}
BENCHMARK(BM_HomeListScrollsThrough1000Orders)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A host's order list growing page by page to 5,000 orders and scrolled to its end, as the
// host's order screen shows it: one section per order holding one HostCell card (from its
// layout, 92 high, heights asked as cards come into view), a 45-point header on section 0 and
// 10-point gaps after; each page of 20 orders is mapped from its reply's JSON, appended, the
// table reloaded and scrolled to the end (where the footer asks the next page). Prints the
// cards built (about what fits on the screen: the table reuses them) and the time per page over
// the first and the last 10 pages: it should stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PageReply.h"
#include "foundation/Json.h"
#include "foundation/ModelMapper.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "models/tasks/HroomTaskOutroom.h"
#include "tasks/HostCell.h"
#include "tasks/HostViewController.h"
#include "ui/LayoutRegistry.h"
#include "ui/TableView.h"

namespace {

using tasks::HostCell;
using tasks::HostViewController;

// The table shape of the host's lists: a section per order.
class HostCards : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::shared_ptr<const tasks::HroomTaskOutroom>> orders;

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(orders.size()); }
    long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCell(HostViewController::kNoSeeCellId, path);
        if (auto card = std::dynamic_pointer_cast<HostCell>(cell)) {
            card->setTaskInfo(*orders[static_cast<std::size_t>(path.section)]);
        }
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return HostCell::kHeight;
    }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override {
        return section == 0 ? HostViewController::kFirstHeaderHeight : HostViewController::kGapHeight;
    }
};

// The JSON of one page of 20 orders, numbered from `first`.
std::string hostOrdersPageJson(int first) {
    std::string out = "{\"dataList\":[";
    for (int i = 0; i < 20; ++i) {
        const int n = first + i;
        tasks::HroomTaskOutroom o;
        o.sendUserId = std::to_string(20000 + n);
        o.sname = "观众" + std::to_string(n);
        o.savatar = "";  // no fetch: the placeholder shows
        o.taskId = "h" + std::to_string(n);
        o.content = "想看主播在海边弹唱第" + std::to_string(n) + "首老歌";
        o.rewardAmt = std::to_string(100 + n % 50);
        o.ticketAmt = std::to_string(n % 10);
        o.oStatus = std::to_string(n % 4);
        o.time = "2026-05-20 20:00";
        out += (i ? "," : "") + foundation::ModelMapper::toJsonText(o);
    }
    return out + "]}";
}

void BM_HostListGrowsTo5000Orders(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    if (!ui::LayoutRegistry::shared().contains(HostCell::kLayoutName)) HostCell::registerLayout();
    constexpr int kPages = 250;
    double firstMs = 0;
    double lastMs = 0;
    long built = 0;
    for (auto _ : state) {
        auto cards = std::make_shared<HostCards>();
        auto table = ui::TableView::make({0, 0, 375, 563});
        table->registerLayout(HostCell::kLayoutName, HostViewController::kNoSeeCellId);
        table->setEstimatedRowHeight(HostCell::kHeight);  // as the screen sets it
        table->setDataSource(cards);
        table->setTableDelegate(cards);
        const auto times = qvbench::timePages(kPages, [&](int p) {
            foundation::Json reply;
            foundation::parseJsonObject(hostOrdersPageJson(p * 20), reply);
            for (const auto& record : reply["dataList"]) {
                if (auto order = foundation::ModelMapper::fromJson<tasks::HroomTaskOutroom>(record)) {
                    cards->orders.push_back(std::make_shared<const tasks::HroomTaskOutroom>(std::move(*order)));
                }
            }
            table->reloadData();
            table->layoutIfNeeded();
            table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().size.height)});
            table->layoutIfNeeded();
        });
        firstMs = times.firstMs;
        lastMs = times.lastMs;
        built = table->cellsBuilt();
        benchmark::DoNotOptimize(cards->orders.size());
    }
    state.counters["cards_built"] = static_cast<double>(built);
    state.counters["first10_ms_per_page"] = firstMs;
    state.counters["last10_ms_per_page"] = lastMs;
    std::printf("host list: %ld cards built; %.3f ms per page over the first 10 pages, %.3f ms over the last 10 "
                "(5,000 orders)\n",
                built, firstMs, lastMs);
}
BENCHMARK(BM_HostListGrowsTo5000Orders)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

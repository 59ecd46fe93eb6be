// A spending list of the prepaid account growing by 50 pages to 1,000 rows, as the account grows
// it: each page's reply is mapped from its JSON and appended through the list's paging
// (widgets::PagedRequest, as the wallet's view models keep it, answered at once instead of by a
// server), then the table of
// QVQMoneyTableViewCell rows (60 high, gift, ticket and reward rows mixed) is reloaded and laid
// out at the end of the list. Prints the time per page for the append and for the reload, over
// the last 10 pages (800 to 1,000 rows) beside the same over the first 10 (20 to 220 rows), the
// baseline in the same run: both should stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LogLevel.h"
#include "ProcessMeasures.h"
#include "foundation/Json.h"
#include "foundation/ModelMapper.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "models/wallet/ConsumeRecord.h"
#include "ui/LayoutRegistry.h"
#include "ui/TableView.h"
#include "widgets/PagedRequest.h"
#include "wallet/QVQMoneyTableViewCell.h"

namespace {

using Records = widgets::PagedRequest<wallet::ConsumeRecord>;

class SpendingRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit SpendingRows(std::shared_ptr<Records> records) : records_(std::move(records)) {}

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(records_->rows().size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCell(wallet::QVQMoneyTableViewCell::getCellReuseIdentifier(), path);
        if (auto row = std::dynamic_pointer_cast<wallet::QVQMoneyTableViewCell>(cell)) {
            row->setConsume(records_->rows()[static_cast<std::size_t>(path.row)]);
        }
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 60; }

private:
    std::shared_ptr<Records> records_;
};

// The JSON of one page of 20 spending records numbered from `first`: gifts without a picture path
// (nothing is fetched), tickets and on-demand rewards.
std::string recordsPageJson(int first, bool more) {
    std::string out = "{\"dataList\":[";
    for (int i = 0; i < 20; ++i) {
        const int n = first + i;
        wallet::ConsumeRecord c;
        c.dateStr = "2026-12-" + std::to_string(1 + n % 28) + " 20:" + std::to_string(10 + n % 50);
        c.amt = 1.5 * (n % 97 + 1);
        c.typeId = n % 3;
        c.typeName = "消费";
        if (c.typeId == 0) c.giftCount = std::to_string(n % 9 + 1);
        out += (i ? "," : "") + foundation::ModelMapper::toJsonText(c);
    }
    return out + "],\"hasNextPage\":" + (more ? "true" : "false") + "}";
}

void BM_SpendingListGrowsTo1000Rows(benchmark::State& state) {
    const qvbench::LogLevelScope level;
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    auto& layouts = ui::LayoutRegistry::shared();
    if (!layouts.contains(wallet::QVQMoneyTableViewCell::kLayoutName)) wallet::QVQMoneyTableViewCell::registerLayout();
    constexpr int kPages = 50;
    struct Times {
        double first = 0;
        double last = 0;
    } append, reload;
    auto add = [&](Times& times, int page, double ms) {
        if (page < 10) times.first += ms / 10;
        if (page >= kPages - 10) times.last += ms / 10;
    };
    for (auto _ : state) {
        append = {};
        reload = {};
        auto records = std::make_shared<Records>();
        auto rows = std::make_shared<SpendingRows>(records);
        auto table = ui::TableView::make({0, 0, 375, 373});
        table->registerLayout(wallet::QVQMoneyTableViewCell::kLayoutName,
                              wallet::QVQMoneyTableViewCell::getCellReuseIdentifier());
        table->setRowHeight(60);
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        for (int p = 0; p < kPages; ++p) {
            const std::string reply = recordsPageJson(p * 20, p + 1 < kPages);
            auto start = std::chrono::steady_clock::now();
            // The page's reply, mapped as the client maps it, answered at once.
            const auto ticket = p == 0 ? std::optional(records->refresh()) : records->loadMore();
            foundation::Json page;
            foundation::parseJsonObject(reply, page);
            const auto list = foundation::ModelMapper::arrayFromJson<wallet::ConsumeRecord>(page["dataList"]);
            if (ticket) records->arrived(*ticket, list, page.value("hasNextPage", false));
            add(append, p, qvbench::msSince(start));
            start = std::chrono::steady_clock::now();
            table->reloadData();
            table->layoutIfNeeded();
            table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().size.height)});
            table->layoutIfNeeded();
            add(reload, p, qvbench::msSince(start));
        }
        benchmark::DoNotOptimize(records->rows().size());
        if (records->rows().size() != 1000) state.SkipWithError("the list did not grow to 1,000 rows");
    }
    state.counters["append_first10_ms_per_page"] = append.first;
    state.counters["append_last10_ms_per_page"] = append.last;
    state.counters["reload_first10_ms_per_page"] = reload.first;
    state.counters["reload_last10_ms_per_page"] = reload.last;
    const auto ratio = [](const Times& t) { return t.first > 0 ? t.last / t.first : 0; };
    state.counters["append_ratio"] = ratio(append);
    state.counters["reload_ratio"] = ratio(reload);
    std::printf("spending list, 50 pages to 1,000 rows: append %.3f ms per page over the last 10 pages against %.3f "
                "over the first 10 (ratio %.2f); reload %.3f against %.3f (ratio %.2f)\n",
                append.last, append.first, ratio(append), reload.last, reload.first, ratio(reload));
}
BENCHMARK(BM_SpendingListGrowsTo1000Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

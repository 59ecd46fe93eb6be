// A rank list growing page by page to 5,000 entries, as the rank list screen grows it: each page
// of 20 entries is mapped from its reply's JSON and appended, the podium is rebuilt from the
// first three entries (its items loaded from their layout), and the table of the further entries
// (rows from the row layout, 63 high) is reloaded and laid out at the end of the list. Prints
// the time per page over the first and the last 10 pages: it should stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PageReply.h"
#include "browse/RankListCell.h"
#include "browse/RankListHeaderView.h"
#include "browse/RankListItem.h"
#include "foundation/Json.h"
#include "foundation/ModelMapper.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "models/browse/RichRankInfo.h"
#include "ui/LayoutRegistry.h"
#include "ui/TableView.h"

namespace {

class RankRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<browse::RichRankInfo> entries;

    long numberOfRowsInSection(ui::TableView&, long) override {
        return entries.size() > 3 ? static_cast<long>(entries.size() - 3) : 0;
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCell(browse::RankListCell::kReuseIdentifier, path);
        if (auto row = std::dynamic_pointer_cast<browse::RankListCell>(cell)) {
            row->setType(3);
            row->setRichRankInfo(entries[3 + static_cast<std::size_t>(path.row)]);
        }
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return browse::RankListCell::kHeight;
    }
};

// The JSON of one page of 20 entries, numbered from `first`.
std::string rankPageJson(int first) {
    std::string out = "{\"dataList\":[";
    for (int i = 0; i < 20; ++i) {
        browse::RichRankInfo e;
        const int n = first + i;
        e.userId = std::to_string(20000 + n);
        e.name = "用户" + std::to_string(n);
        e.avatar = "";  // no fetch: the stand-in shows
        e.gender = "1";
        e.rankValue = n + 1;
        e.popularityValue = 1000000 - n;
        e.isFollowed = n % 3 == 0;
        out += (i ? "," : "") + foundation::ModelMapper::toJsonText(e);
    }
    return out + "],\"hasNextPage\":true}";
}

void BM_RankListGrowsTo5000Entries(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    auto& layouts = ui::LayoutRegistry::shared();
    if (!layouts.contains(browse::RankListCell::kLayoutName)) browse::RankListCell::registerLayout();
    if (!layouts.contains(browse::RankListItem::kLayoutName)) browse::RankListItem::registerLayout();
    constexpr int kPages = 250;
    double firstMs = 0;
    double lastMs = 0;
    for (auto _ : state) {
        auto rows = std::make_shared<RankRows>();
        auto table = ui::TableView::make({0, 0, 375, 603});
        table->registerLayout(browse::RankListCell::kLayoutName, browse::RankListCell::kReuseIdentifier);
        table->setEstimatedRowHeight(browse::RankListCell::kHeight);  // as the screen sets it
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        auto podium = browse::RankListHeaderView::make({0, 0, 375, browse::RankListHeaderView::kHeight});
        podium->setType(3);
        table->setTableHeaderView(podium);
        const auto times = qvbench::timePages(kPages, [&](int p) {
            foundation::Json reply;
            foundation::parseJsonObject(rankPageJson(p * 20), reply);
            for (const auto& record : reply["dataList"]) {
                if (auto entry = foundation::ModelMapper::fromJson<browse::RichRankInfo>(record)) {
                    rows->entries.push_back(*entry);
                }
            }
            podium->setDatas({rows->entries.begin(), rows->entries.begin() + 3});
            table->reloadData();
            table->layoutIfNeeded();
            table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().size.height)});
            table->layoutIfNeeded();
        });
        firstMs = times.firstMs;
        lastMs = times.lastMs;
        benchmark::DoNotOptimize(rows->entries.size());
    }
    state.counters["first10_ms_per_page"] = firstMs;
    state.counters["last10_ms_per_page"] = lastMs;
    std::printf("rank list: %.3f ms per page over the first 10 pages, %.3f ms over the last 10 (5,000 entries)\n",
                firstMs, lastMs);
}
BENCHMARK(BM_RankListGrowsTo5000Entries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A channel's room grid growing page by page to 5,000 rooms, as the channel page grows it: each
// page of 20 rooms is mapped from its reply's JSON, appended, and the grid (the waterfall layout,
// two columns of 200-pt tiles, room cells from their layout) reloaded and laid out at the end of
// the list. Prints the time per page over the first and the last 10 pages: it should stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PageReply.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "foundation/Json.h"
#include "foundation/ModelMapper.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "models/live/LiveInfo.h"
#include "ui/CollectionView.h"
#include "ui/LayoutRegistry.h"
#include "widgets/RLKCollectionViewLayout.h"

namespace {

class RoomGrid : public ui::CollectionViewDataSource, public widgets::RLKCollectionViewLayoutDataSourse {
public:
    std::vector<live::LiveInfo> rooms;

    long numberOfItemsInSection(ui::CollectionView&, long) override { return static_cast<long>(rooms.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& path) override {
        auto cell = view.dequeueReusableCell(browse::SearchRoomCollectionViewCell::cellWithReuseIdentifier(), path);
        if (auto room = std::dynamic_pointer_cast<browse::SearchRoomCollectionViewCell>(cell)) {
            room->showRoom(rooms[static_cast<std::size_t>(path.row)]);
        }
        return cell;
    }
    double heightForItemAtIndex(widgets::RLKCollectionViewLayout&, unsigned long, double) override { return 200; }
    std::optional<double> columnCountInLayout(widgets::RLKCollectionViewLayout&) override { return 2; }
    std::optional<double> columnMarginInLayout(widgets::RLKCollectionViewLayout&) override { return 1; }
    std::optional<double> rowMarginInLayout(widgets::RLKCollectionViewLayout&) override { return 1; }
};

// The JSON of one page of 20 rooms, numbered from `first`.
std::string channelPageJson(int first) {
    std::string out = "{\"dataList\":[";
    for (int i = 0; i < 20; ++i) {
        live::LiveInfo room;
        room.roomId = std::to_string(first + i);
        room.groupId = "room-" + *room.roomId;
        room.name = "主播" + *room.roomId;
        room.coverUrl = "";  // no fetch: the stand-in shows
        room.viewerCount = first + i;
        out += (i ? "," : "") + foundation::ModelMapper::toJsonText(room);
    }
    return out + "],\"hasNextPage\":true}";
}

void BM_ChannelGridGrowsTo5000Rooms(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    if (!ui::LayoutRegistry::shared().contains(browse::SearchRoomCollectionViewCell::kLayoutName)) {
        browse::SearchRoomCollectionViewCell::registerLayout();
    }
    constexpr int kPages = 250;
    double firstMs = 0;
    double lastMs = 0;
    for (auto _ : state) {
        auto grid = std::make_shared<RoomGrid>();
        auto layout = widgets::RLKCollectionViewLayout::make();
        layout->setDataSourse(grid);
        auto view = ui::CollectionView::make({0, 0, 375, 559}, layout);
        view->registerLayout(browse::SearchRoomCollectionViewCell::kLayoutName,
                             browse::SearchRoomCollectionViewCell::cellWithReuseIdentifier());
        view->setDataSource(grid);
        const auto times = qvbench::timePages(kPages, [&](int p) {
            foundation::Json reply;
            foundation::parseJsonObject(channelPageJson(p * 20), reply);
            for (const auto& record : reply["dataList"]) {
                if (auto room = foundation::ModelMapper::fromJson<live::LiveInfo>(record)) grid->rooms.push_back(*room);
            }
            view->reloadData();
            view->layoutIfNeeded();
            view->setContentOffset({0, std::max(0.0, view->contentSize().height - view->bounds().size.height)});
            view->layoutIfNeeded();
        });
        firstMs = times.firstMs;
        lastMs = times.lastMs;
        benchmark::DoNotOptimize(grid->rooms.size());
    }
    state.counters["first10_ms_per_page"] = firstMs;
    state.counters["last10_ms_per_page"] = lastMs;
    std::printf("channel grid: %.3f ms per page over the first 10 pages, %.3f ms over the last 10 (5,000 rooms)\n",
                firstMs, lastMs);
}
BENCHMARK(BM_ChannelGridGrowsTo5000Rooms)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Shared widgets under load:
// - the waterfall layout preparing 1,000 and 5,000 items and answering one screen's rectangle
//   (the channel page prepares again after every page of 20 rooms, so a long session's grid
//   is prepared over and over);
// - the area picker made over the shipped area file (read and parsed in full per picker).
// Both should stay far below a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "ui/CollectionView.h"
#include "widgets/QJAreaPickerView.h"
#include "widgets/RLKCollectionViewLayout.h"

namespace {

class Rooms : public ui::CollectionViewDataSource, public widgets::RLKCollectionViewLayoutDataSourse {
public:
    explicit Rooms(long count) : count_(count) {}
    long numberOfItemsInSection(ui::CollectionView&, long) override { return count_; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& cv,
                                                                   const ui::IndexPath& p) override {
        return cv.dequeueReusableCell("room", p);
    }
    double heightForItemAtIndex(widgets::RLKCollectionViewLayout&, unsigned long index, double) override {
        return 180 + static_cast<double>(index % 5) * 10;
    }
    std::optional<double> columnCountInLayout(widgets::RLKCollectionViewLayout&) override { return 2; }
    std::optional<double> columnMarginInLayout(widgets::RLKCollectionViewLayout&) override { return 1; }
    std::optional<double> rowMarginInLayout(widgets::RLKCollectionViewLayout&) override { return 1; }

private:
    long count_;
};

void BM_WaterfallPrepareAndQuery(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    const long items = state.range(0);
    auto rooms = std::make_shared<Rooms>(items);
    auto layout = widgets::RLKCollectionViewLayout::make();
    layout->setDataSourse(rooms);
    auto grid = ui::CollectionView::make({0, 44, 375, 623}, layout);
    grid->setDataSource(rooms);
    size_t met = 0;
    for (auto _ : state) {
        layout->invalidateLayout();
        layout->prepareIfNeeded();
        // One screen in the middle of the content.
        const double middle = layout->collectionViewContentSize().height / 2;
        met = layout->layoutAttributesForElementsInRect({0, middle, 375, 623}).size();
        benchmark::DoNotOptimize(met);
    }
    state.counters["items_in_screen"] = static_cast<double>(met);
}
BENCHMARK(BM_WaterfallPrepareAndQuery)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_WaterfallScreenQuery(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    auto rooms = std::make_shared<Rooms>(state.range(0));
    auto layout = widgets::RLKCollectionViewLayout::make();
    layout->setDataSourse(rooms);
    auto grid = ui::CollectionView::make({0, 44, 375, 623}, layout);
    grid->setDataSource(rooms);
    layout->prepareIfNeeded();
    const double height = layout->collectionViewContentSize().height;
    double y = 0;
    for (auto _ : state) {
        // What a scrolled frame asks: the visible rectangle.
        benchmark::DoNotOptimize(layout->layoutAttributesForElementsInRect({0, y, 375, 623}).size());
        y = y + 12 < height ? y + 12 : 0;
    }
}
BENCHMARK(BM_WaterfallScreenQuery)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_AreaPickerCreation(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    for (auto _ : state) {
        auto picker = widgets::QJAreaPickerView::initWithStyle(
            widgets::QJAreaPickerView::kStyleProvinceCityDistrict, {}, {});
        benchmark::DoNotOptimize(picker->locateCode()->district);
    }
}
BENCHMARK(BM_AreaPickerCreation)->Unit(benchmark::kMillisecond);

}  // namespace

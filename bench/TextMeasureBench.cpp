// A room chat row's sizes, as the chat list takes them for every new row (LiveMessage::
// computeSizes): its text wrapped to the chat band's width in the regular face (the row's
// height) and on one line in the bold face (the bubble's width), and the name and level on one
// line. 2,000 rows of the room benchmarks' chat (1 to 100 UTF-16 units of ASCII, CJK and now and
// then an emoji), the same on every run; the time is per row.
//
// Figures (RelWithDebInfo, one pinned core of the shared 8-core machine, six alternating runs):
// 4.2-4.3 us per row while every glyph was asked whether a line may break before it and plain
// text was measured as attributed text, 2.6-2.7 us once a break is looked for only when a line
// runs over (the one-line measures never do) and plain text goes the one-text way.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ChatText.h"
#include "live/LiveMessage.h"

namespace {

std::vector<live::LiveMessage> chatRows() {
    std::mt19937 random(7);
    std::vector<live::LiveMessage> rows;
    for (int i = 0; i < 2000; ++i) {
        live::LiveMessage row;
        row.messageType = live::LiveMessage::kChat;
        row.name = "观众" + std::to_string(i % 300);
        row.level = live::LiveMessage::levelText(1 + i % 30);
        row.content = qvbench::chatText(random, 1 + static_cast<int>(random() % 100));
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_ChatLineMeasures(benchmark::State& state) {
    auto rows = chatRows();
    constexpr double kScreenWidth = 375;
    std::size_t next = 0;
    for (auto _ : state) {
        rows[next].computeSizes(kScreenWidth);
        benchmark::DoNotOptimize(rows[next].cellHeight);
        next = (next + 1) % rows.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatLineMeasures)->Unit(benchmark::kMicrosecond);

}  // namespace

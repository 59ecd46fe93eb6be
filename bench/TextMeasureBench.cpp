// A room chat line's two measures, as the chat list takes them for every new row: the text
// wrapped to the chat band's width in the regular face (the row's height), and on one line in the
// bold face (the bubble's width). 2,000 lines of 1 to 100 characters, mixed CJK and ASCII with
// spaces, the same on every run; the time is per line, both measures together.
//
// Figures (RelWithDebInfo, one pinned core of the shared 8-core machine, best of seven rounds):
// 3.07-3.19 us per line while every glyph was asked whether a line may break before it, 1.96-2.17
// us once a break is looked for only when a line runs over (the one-line measure never does).

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ui/Font.h"
#include "ui/TextMeasurer.h"

namespace {

std::vector<std::string> chatLines() {
    static const char* const kCjk[] = {"你", "好", "主", "播", "今", "天", "真", "棒", "哈", "啊"};
    std::mt19937 random(7);
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        const int characters = 1 + static_cast<int>(random() % 100);
        for (int k = 0; k < characters; ++k) {
            const auto pick = random() % 20;
            if (pick < 10) {
                text += kCjk[random() % 10];
            } else if (pick < 12) {
                text += ' ';
            } else {
                text += static_cast<char>('a' + random() % 26);
            }
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

void BM_ChatLineMeasures(benchmark::State& state) {
    const auto lines = chatLines();
    ui::TextMeasurer::LayoutOptions wrapped;
    wrapped.maxWidth = 200;
    wrapped.maxHeight = 1e9;
    wrapped.usesFontLeading = true;
    const std::vector<ui::TextMeasurer::Measure> measures = {
        {ui::Font::systemFont(14), wrapped},
        {ui::Font::systemFont(14, 0.3), ui::TextMeasurer::LayoutOptions{}},
    };
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui::TextMeasurer::sizes(lines[next], measures));
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatLineMeasures)->Unit(benchmark::kMicrosecond);

}  // namespace

// The console's `type`: N characters typed key by key into a text field through its edit path,
// as a script types a long text. The time per character must not grow with N (linear typing);
// the complexity line printed for each case shows it (O(N) expected; O(N^2) was 11.6 s for 32k
// characters).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "automation/TextInputDriver.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace {

// Latin letters with a Chinese character and an emoji now and then: the mixes a script types.
std::string textOf(std::size_t characters) {
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) {
        if (i % 50 == 49) {
            text += "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
        } else if (i % 10 == 9) {
            text += "\xE5\xA5\xBD";  // U+597D
        } else {
            text += static_cast<char>('a' + i % 26);
        }
    }
    return text;
}

template <class Input>
void typeInto(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    auto window = ui::Window::make({0, 0, 375, 667});
    window->makeKeyAndVisible();
    const std::string text = textOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto input = Input::make({20, 100, 300, 30});
        window->addSubview(input);
        state.ResumeTiming();
        automation::TextInputDriver::type(input, text);
        state.PauseTiming();
        benchmark::DoNotOptimize(input->text().size());
        input->removeFromSuperview();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TypeIntoTextField(benchmark::State& state) { typeInto<ui::TextField>(state); }
BENCHMARK(BM_TypeIntoTextField)->RangeMultiplier(4)->Range(2048, 32768)->Complexity()->Unit(benchmark::kMillisecond);

void BM_TypeIntoTextView(benchmark::State& state) { typeInto<ui::TextView>(state); }
BENCHMARK(BM_TypeIntoTextView)->RangeMultiplier(4)->Range(2048, 32768)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

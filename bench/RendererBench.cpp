// The renderer's last step: turning Cairo's premultiplied pixels into the
// straight RGBA bitmap that the PNG encoder and the tests read. A screenshot
// of a phone screen at 2x is 750 x 1334 pixels, nearly all of them opaque.
// The baseline, measured in the same run, is a plain copy of the same bytes:
// the least any conversion can cost. Prints the conversion's time and its
// ratio to the copy, for an opaque screen and for a half-transparent one
// (which still takes the dividing path).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ui/CairoContext.h"
#include "ui/Color.h"

namespace {

constexpr int kWidth = 750;
constexpr int kHeight = 1334;

// A screen-like picture: a background, a bar and rows of text-coloured
// blocks; `alpha` is the background's opacity.
void paint(ui::CairoContext& cx, double alpha) {
    cx.setFillColor(ui::Color::rgb(0.95, 0.95, 0.95, alpha));
    cx.fillRect({0, 0, kWidth, kHeight});
    cx.setFillColor(ui::Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
    cx.fillRect({0, 0, kWidth, 128});
    cx.setFillColor(ui::Color::rgb(0.2, 0.2, 0.2));
    for (int row = 0; row < 20; ++row) cx.fillRect({30, 150.0 + row * 58, 400, 24});
}

double millisecondsOf(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void convert(benchmark::State& state, double alpha, const char* label) {
    ui::CairoContext cx(kWidth, kHeight);
    paint(cx, alpha);
    const std::vector<uint8_t> bytes(static_cast<size_t>(kWidth) * kHeight * 4, 0x7f);
    std::vector<uint8_t> copy(bytes.size());
    double convertMs = 0;
    double copyMs = 0;
    long runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto bitmap = cx.toBitmap();
        benchmark::DoNotOptimize(bitmap.rgba().data());
        convertMs += millisecondsOf(start);
        start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copyMs += millisecondsOf(start);
        ++runs;
    }
    const double perConvert = runs ? convertMs / static_cast<double>(runs) : 0;
    const double perCopy = runs ? copyMs / static_cast<double>(runs) : 0;
    state.counters["convert_ms"] = perConvert;
    state.counters["copy_ms"] = perCopy;
    state.counters["ratio"] = perCopy > 0 ? perConvert / perCopy : 0;
    std::printf("bitmap conversion, %s %dx%d: %.3f ms (a plain copy of the bytes: %.3f ms, ratio %.1f)\n", label,
                kWidth, kHeight, perConvert, perCopy, perCopy > 0 ? perConvert / perCopy : 0);
}

void BM_BitmapFromOpaqueScreen(benchmark::State& state) { convert(state, 1.0, "opaque"); }
BENCHMARK(BM_BitmapFromOpaqueScreen)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_BitmapFromTranslucentScreen(benchmark::State& state) { convert(state, 0.5, "translucent background"); }
BENCHMARK(BM_BitmapFromTranslucentScreen)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

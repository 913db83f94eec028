// Making a crossword of a size and level: the median and the slowest over
// seeds 1–50 (each seed its own crossword), and how many pictures were
// begun on average before one reached the level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "solver/PuzzleGenerator.h"

namespace {

void BM_Generate(benchmark::State& state)
{
    PuzzleGenerator::Options o;
    o.width = o.height = int(state.range(0));
    o.level = int(state.range(1));
    o.colours = int(state.range(2));
    constexpr int kSeeds = 50;
    for (auto _ : state) {
        std::vector<double> ms;
        double pictures = 0;
        int failed = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            o.seed = uint64_t(seed);
            const auto start = std::chrono::steady_clock::now();
            const PuzzleGenerator::Result made = PuzzleGenerator().Make(o);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            pictures += made.pictures + 1;
            failed += !made.ok;
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = (ms[kSeeds / 2 - 1] + ms[kSeeds / 2]) / 2;
        state.counters["max_ms"] = ms.back();
        state.counters["pictures"] = pictures / kSeeds;
        state.counters["failed"] = failed;
    }
}

} // namespace

BENCHMARK(BM_Generate)
    ->ArgsProduct({{15, 30, 50}, {1, 2, 3}, {1}})
    ->Args({15, 2, 3})
    ->Args({30, 2, 3})
    ->ArgNames({"size", "level", "colours"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

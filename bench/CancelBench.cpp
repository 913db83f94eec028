// How long a solve takes to stop once Cancel is pressed, on a random
// 255 x 255 puzzle given by its clues (the largest a reader may add): the
// press comes at several moments, from line logic to deep in the SAT back
// end; the counters are the median and the slowest stop in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "solver/NonogramSolver.h"

namespace {

PuzzleClues Random255(unsigned seed)
{
    const int n = 255;
    std::mt19937 rng(seed);
    std::vector<uint8_t> cells(size_t(n) * n);
    for (uint8_t& c : cells) c = uint8_t(rng() & 1);
    PuzzleClues clues;
    clues.width = clues.height = n;
    auto line = [&](size_t first, size_t step) {
        PuzzleClues::Line blocks;
        int run = 0;
        for (int i = 0; i <= n; ++i) {
            if (i < n && cells[first + size_t(i) * step]) ++run;
            else if (run) blocks.push_back({run, 1, false}), run = 0;
        }
        return blocks;
    };
    for (int y = 0; y < n; ++y) clues.rows.push_back(line(size_t(y) * n, 1));
    for (int x = 0; x < n; ++x) clues.columns.push_back(line(size_t(x), size_t(n)));
    clues.mixedRows.assign(size_t(n), 0);
    clues.mixedColumns.assign(size_t(n), 0);
    return clues;
}

void BM_CancelA255Solve(benchmark::State& state)
{
    const PuzzleClues clues = Random255(7);
    std::vector<double> stops;
    for (auto _ : state) {
        stops.clear();
        for (int pressAt : {200, 1000, 2500, 4000, 5000, 5500, 6000}) {
            NonogramSolver solver;
            std::atomic<bool> cancel{false};
            std::chrono::steady_clock::time_point pressed;
            std::thread user([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(pressAt));
                pressed = std::chrono::steady_clock::now();
                cancel = true;
            });
            NonogramSolver::Limits limits;
            // The program's own budget: past it the solve ends by itself.
            solver.Solve(clues, &cancel, {}, limits);
            const auto back = std::chrono::steady_clock::now();
            user.join();
            stops.push_back(cancel ? std::chrono::duration<double, std::milli>(back - pressed).count() : 0);
            state.counters["stop_ms_at_" + std::to_string(pressAt)] = stops.back();
        }
    }
    std::sort(stops.begin(), stops.end());
    state.counters["median_stop_ms"] = (stops[(stops.size() - 1) / 2] + stops[stops.size() / 2]) / 2;
    state.counters["slowest_stop_ms"] = stops.back();
}
BENCHMARK(BM_CancelA255Solve)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

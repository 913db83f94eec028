// The complete solver with its uniqueness proof on random puzzles: 100 of
// each kind per iteration, each timed alone, reporting the median, the
// slowest and how many needed search or probing.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

#include "solver/NonogramSolver.h"

namespace {

std::vector<PuzzleClues> RandomSet(int size, int colours, int percent, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<PuzzleClues> set;
    for (int i = 0; i < 100; ++i) {
        std::vector<uint8_t> p(size_t(size) * size);
        for (uint8_t& c : p) c = int(rng() % 100) < percent ? uint8_t(1 + rng() % colours) : 0;
        set.push_back(PuzzleClues::FromPicture(p, size, size));
    }
    return set;
}

void SolveSet(benchmark::State& state, const std::vector<PuzzleClues>& set)
{
    std::vector<double> ms;
    int search = 0, probing = 0, unique = 0;
    uint64_t nodes = 0;
    for (auto _ : state) {
        ms.clear();
        search = probing = unique = 0;
        nodes = 0;
        for (const PuzzleClues& clues : set) {
            NonogramSolver solver;
            const auto start = std::chrono::steady_clock::now();
            const NonogramSolver::Result r = solver.Solve(clues);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            search += r.method == NonogramSolver::Method::Search;
            probing += r.method == NonogramSolver::Method::Probing;
            unique += r.outcome == NonogramSolver::Outcome::Unique;
            nodes = std::max(nodes, r.nodes);
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = (ms[49] + ms[50]) / 2;
    state.counters["slowest_ms"] = ms.back();
    state.counters["search"] = search;
    state.counters["probing"] = probing;
    state.counters["unique"] = unique;
    state.counters["max_nodes"] = double(nodes);
}

void BM_Random30x30BlackWhite(benchmark::State& state)
{
    static const std::vector<PuzzleClues> set = RandomSet(30, 1, 50, 30);
    SolveSet(state, set);
}
BENCHMARK(BM_Random30x30BlackWhite)->Unit(benchmark::kMillisecond);

void BM_Random25x25FourColours(benchmark::State& state)
{
    static const std::vector<PuzzleClues> set = RandomSet(25, 4, 50, 25);
    SolveSet(state, set);
}
BENCHMARK(BM_Random25x25FourColours)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

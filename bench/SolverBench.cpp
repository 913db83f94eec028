// The complete solver with its uniqueness proof on random puzzles: 100 or
// 300 of each kind per iteration, each timed alone, reporting the median, the
// slowest and how many needed search or probing.
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

#include "model/NonPuzzle.h"
#include "solver/NonogramSolver.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<PuzzleClues> RandomSet(int size, int colours, int percent, uint32_t seed, int count = 100)
{
    std::mt19937 rng(seed);
    std::vector<PuzzleClues> set;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> p(size_t(size) * size);
        for (uint8_t& c : p) c = int(rng() % 100) < percent ? uint8_t(1 + rng() % colours) : 0;
        set.push_back(PuzzleClues::FromPicture(p, size, size));
    }
    return set;
}

// A solve is stopped after a minute so that one pathological puzzle cannot
// hang the run; it then counts as unfinished.
void SolveSet(benchmark::State& state, const std::vector<PuzzleClues>& set)
{
    std::vector<double> ms;
    int search = 0, probing = 0, unique = 0, several = 0, unfinished = 0;
    uint64_t nodes = 0;
    for (auto _ : state) {
        ms.clear();
        search = probing = unique = several = unfinished = 0;
        nodes = 0;
        for (const PuzzleClues& clues : set) {
            NonogramSolver solver;
            std::atomic<bool> stop{false};
            const auto start = std::chrono::steady_clock::now();
            const NonogramSolver::Result r = solver.Solve(clues, &stop, [&](uint64_t) {
                if (std::chrono::steady_clock::now() - start > std::chrono::minutes(1)) stop = true;
            });
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            search += r.method == NonogramSolver::Method::Search;
            probing += r.method == NonogramSolver::Method::Probing;
            unique += r.outcome == NonogramSolver::Outcome::Unique;
            several += r.outcome == NonogramSolver::Outcome::Several;
            unfinished += r.outcome == NonogramSolver::Outcome::Cancelled ||
                          r.outcome == NonogramSolver::Outcome::TimedOut ||
                          r.outcome == NonogramSolver::Outcome::OutOfMemory;
            nodes = std::max(nodes, r.nodes);
        }
    }
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    state.counters["median_ms"] = (ms[(n - 1) / 2] + ms[n / 2]) / 2;
    state.counters["p90_ms"] = ms[n * 9 / 10];
    state.counters["slowest_ms"] = ms.back();
    state.counters["search"] = search;
    state.counters["probing"] = probing;
    state.counters["unique"] = unique;
    state.counters["several"] = several;
    state.counters["unfinished"] = unfinished;
    state.counters["max_nodes"] = double(nodes);
}

// Three seeds of 100: the slowest of 300 is the figure that matters.
void BM_Random30x30BlackWhite(benchmark::State& state)
{
    static const std::vector<PuzzleClues> set = [] {
        std::vector<PuzzleClues> all;
        for (uint32_t seed : {30u, 31u, 32u})
            for (PuzzleClues& c : RandomSet(30, 1, 50, seed)) all.push_back(std::move(c));
        return all;
    }();
    SolveSet(state, set);
}
BENCHMARK(BM_Random30x30BlackWhite)->Unit(benchmark::kMillisecond);

void BM_Random25x25FourColours(benchmark::State& state)
{
    static const std::vector<PuzzleClues> set = RandomSet(25, 4, 50, 25);
    SolveSet(state, set);
}
BENCHMARK(BM_Random25x25FourColours)->Unit(benchmark::kMillisecond);

// One line of 30 cells (the solver's inner step) on the word path and on
// the tables every longer line takes.
void LineBench(benchmark::State& state, bool words)
{
    std::mt19937 rng(3);
    std::vector<std::pair<PuzzleClues::Line, std::vector<uint16_t>>> lines;
    for (int i = 0; i < 256; ++i) {
        std::vector<uint8_t> p(30);
        for (uint8_t& c : p) c = rng() % 2;
        std::vector<uint16_t> cells(30, 3);
        for (int k = 0; k < 30; ++k)
            if (rng() % 4 == 0) cells[size_t(k)] = uint16_t(1u << p[size_t(k)]);
        lines.push_back({PuzzleClues::FromPicture(p, 30, 1).rows[0], cells});
    }
    LineDeduction deduction;
    size_t at = 0;
    for (auto _ : state) {
        auto& [blocks, cells] = lines[at++ & 255];
        std::vector<uint16_t> copy = cells;
        benchmark::DoNotOptimize(words ? deduction.Narrow(blocks, copy.data(), 30)
                                       : deduction.NarrowByTables(blocks, copy.data(), 30));
    }
}
void BM_Line30Words(benchmark::State& state) { LineBench(state, true); }
void BM_Line30Tables(benchmark::State& state) { LineBench(state, false); }
BENCHMARK(BM_Line30Words);
BENCHMARK(BM_Line30Tables);

// What a live check of the editor answers for a drawn picture: blobby
// 50 × 50 pictures (as people draw), those line logic settles, each solved
// with its uniqueness proof; the slowest is the figure.
void BM_EditorCheck50x50(benchmark::State& state)
{
    static const std::vector<PuzzleClues> set = [] {
        std::mt19937 rng(50);
        std::vector<PuzzleClues> all;
        while (all.size() < 40) {
            std::vector<uint8_t> p(2500, 0);
            for (int blob = 0; blob < 90; ++blob) {
                const int x0 = int(rng() % 50), y0 = int(rng() % 50), w = 2 + int(rng() % 9), h = 2 + int(rng() % 7);
                const uint8_t colour = rng() % 4 == 0 ? 0 : 1;
                for (int y = y0; y < std::min(50, y0 + h); ++y)
                    for (int x = x0; x < std::min(50, x0 + w); ++x) p[size_t(y) * 50 + x] = colour;
            }
            PuzzleClues clues = PuzzleClues::FromPicture(p, 50, 50);
            NonogramSolver solver;
            if (solver.Solve(clues).method == NonogramSolver::Method::LineLogic) all.push_back(std::move(clues));
        }
        return all;
    }();
    SolveSet(state, set);
}
BENCHMARK(BM_EditorCheck50x50)->Unit(benchmark::kMillisecond);

// The survey's puzzles that may be shared, one benchmark each, a minute at most.
void SurveyPuzzle(benchmark::State& state, const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    NonPuzzle puzzle;
    wxString why;
    if (!NonPuzzle::Parse(text.str(), puzzle, why)) {
        state.SkipWithError("unreadable puzzle");
        return;
    }
    SolveSet(state, {puzzle.Clues()});
}

const bool kSurveyRegistered = [] {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(NG_SURVEY_DIR))
        if (entry.path().extension() == ".non") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        benchmark::RegisterBenchmark(("BM_Survey/" + file.stem().string()).c_str(), SurveyPuzzle, file.string())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

} // namespace

BENCHMARK_MAIN();

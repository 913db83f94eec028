// Speed of the hint engine: after one stroke, over a whole board, and one
// line examination against a plain dynamic-programming line solver.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "model/NGPage.h"
#include "model/NonPuzzle.h"
#include "solver/LineLogic.h"
#include "solver/NGCalc.h"

namespace {

NGPage PageFrom(const std::string& xml)
{
    wxLogNull quiet;
    wxMemoryInputStream in(xml.data(), xml.size());
    wxXmlDocument doc;
    NGPage page;
    if (doc.Load(in, "UTF-8") && doc.GetRoot()) page.ReadElement(*doc.GetRoot(), 1);
    page.PrepareForPlay();
    return page;
}

NGPage Largest()
{
    std::string best;
    size_t bestCells = 0;
    for (auto& e : std::filesystem::directory_iterator(NG_PUZZLES_DIR)) {
        if (e.path().extension() != ".non") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        NonPuzzle p;
        wxString why;
        if (NonPuzzle::Parse(ss.str(), p, why) && size_t(p.width) * p.height > bestCells) {
            bestCells = size_t(p.width) * p.height;
            best = p.PageElement();
        }
    }
    return PageFrom(best);
}

// 150 x 150 in four colours, drawn as blobs so that lines hold real runs.
NGPage Generated()
{
    std::mt19937 rng(150);
    const int n = 150;
    std::vector<int> cells(n * n, 0);
    for (int blob = 0; blob < n * n / 14; ++blob) {
        const int x0 = rng() % n, y0 = rng() % n, w = 1 + rng() % 7, h = 1 + rng() % 5;
        const int colour = rng() % 5 == 0 ? 0 : 1 + rng() % 4;
        for (int y = y0; y < std::min(n, y0 + h); ++y)
            for (int x = x0; x < std::min(n, x0 + w); ++x) cells[y * n + x] = colour;
    }
    std::string text;
    for (int v : cells) text += char('0' + v);
    return PageFrom("<page sizex=\"150\" sizey=\"150\" usedcolcount=\"4\">" + text + "</page>");
}

NGPage& Puzzle(int which, bool halfSolved)
{
    static NGPage pages[4] = {Largest(), Largest(), Generated(), Generated()};
    static bool ready = false;
    if (!ready) {
        for (int i : {1, 3}) { // half-solved: every other row filled, then hints
            NGPage& p = pages[i];
            for (int y = 0; y < p.height; y += 2)
                for (int x = 0; x < p.width; ++x)
                    if (p.solution.At(x, y) > 0) p.board.grid.At(x, y) = p.solution.At(x, y);
            p.HoldCommits();
            NGCalc(p).Run(nullptr, 3);
            p.ReleaseCommits();
            p.board.undoStack.clear();
        }
        ready = true;
    }
    return pages[which * 2 + (halfSolved ? 1 : 0)];
}

// One stroke: the solution cells of a short segment of an odd row, then the
// hints over the stroke's rectangle; undone afterwards outside the timing.
void BM_StrokeHints(benchmark::State& state)
{
    NGPage& page = Puzzle(int(state.range(0)), state.range(1) != 0);
    std::mt19937 rng(7);
    for (auto _ : state) {
        state.PauseTiming();
        const int y = 1 + 2 * int(rng() % (page.height / 2)), x0 = int(rng() % (page.width - 8));
        state.ResumeTiming();
        page.HoldCommits();
        CellRect rect;
        for (int x = x0; x < x0 + 8; ++x)
            if (page.solution.At(x, y) > 0) {
                page.board.ApplyCell(x, y, page.solution.At(x, y));
                rect.Include(x, y);
            }
        if (!rect.IsEmpty()) NGCalc(page).Run(&rect, 3);
        page.ReleaseCommits();
        state.PauseTiming();
        page.Undo();
        page.board.redoStack.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StrokeHints)
    ->ArgNames({"generated", "half"})
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_WholeBoard(benchmark::State& state)
{
    NGPage& page = Puzzle(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        page.HoldCommits();
        NGCalc(page).Run(nullptr, 3);
        page.ReleaseCommits();
        state.PauseTiming();
        page.Undo();
        page.board.redoStack.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeBoard)
    ->ArgNames({"generated", "half"})
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A 150-cell line with 40 numbers, partly filled.
struct BenchLine {
    std::vector<int8_t> cells;
    std::vector<LineLogic::Block> blocks;
    BenchLine()
    {
        std::mt19937 rng(3);
        int at = 0;
        for (int b = 0; b < 40; ++b) {
            const int len = 1 + rng() % 2;
            blocks.push_back({len, 1, false});
            for (int i = 0; i < len; ++i) cells.push_back(rng() % 3 == 0 ? 1 : 0);
            cells.push_back(0);
            at += len + 1;
        }
        cells.resize(150, 0);
    }
};

void BM_LineExamination(benchmark::State& state)
{
    BenchLine line;
    LineLogic logic;
    for (auto _ : state) benchmark::DoNotOptimize(logic.Examine(line.cells, line.blocks, false, false, 3));
    state.SetItemsProcessed(state.iterations() * int64_t(line.cells.size()));
}
BENCHMARK(BM_LineExamination);

// The reference: which cells can be filled or empty, by one forward and one
// backward pass over blocks x cells.
void PlainLineSolver(const std::vector<int8_t>& cells, const std::vector<int>& lengths, std::vector<uint8_t>& can)
{
    const int n = int(cells.size()), k = int(lengths.size());
    std::vector<uint8_t> f((k + 1) * (n + 2), 0), g((k + 1) * (n + 2), 0);
    auto F = [&](int j, int i) -> uint8_t& { return f[j * (n + 2) + i]; };
    auto G = [&](int j, int i) -> uint8_t& { return g[j * (n + 2) + i]; };
    std::vector<int> marks(n + 1, 0);
    for (int i = 0; i < n; ++i) marks[i + 1] = marks[i] + (cells[i] < 0);
    F(0, 0) = 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= k; ++j) {
            if (!F(j, i)) continue;
            if (cells[i] <= 0) F(j, i + 1) = 1;
            if (j < k && i + lengths[j] <= n && marks[i + lengths[j]] == marks[i] &&
                (i + lengths[j] == n || cells[i + lengths[j]] <= 0))
                F(j + 1, std::min(n, i + lengths[j] + 1)) = 1;
        }
    G(k, n) = G(k, n + 1) = 1;
    for (int i = n - 1; i >= 0; --i)
        for (int j = k; j >= 0; --j) {
            uint8_t v = cells[i] <= 0 && G(j, i + 1);
            if (j < k && i + lengths[j] <= n && marks[i + lengths[j]] == marks[i] &&
                (i + lengths[j] == n || cells[i + lengths[j]] <= 0))
                v |= G(j + 1, std::min(n + 1, i + lengths[j] + 1));
            G(j, i) = v;
        }
    can.assign(n, 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= k; ++j)
            if (F(j, i) && cells[i] <= 0 && G(j, i + 1)) can[i] |= 1;
}

void BM_PlainDpLine(benchmark::State& state)
{
    BenchLine line;
    std::vector<int> lengths;
    for (auto& b : line.blocks) lengths.push_back(b.length);
    std::vector<uint8_t> can;
    for (auto _ : state) {
        PlainLineSolver(line.cells, lengths, can);
        benchmark::DoNotOptimize(can.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(line.cells.size()));
}
BENCHMARK(BM_PlainDpLine);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Speed of the hint engine: after one stroke, over a whole board, and one
// line examination against a plain dynamic-programming line solver.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <wx/init.h>
#include <wx/log.h>

#include "base/XmlReader.h"
#include "model/PlayKit.h"

#include "model/NGPage.h"
#include "model/NonPuzzle.h"
#include "solver/LineLogic.h"
#include "solver/NGCalc.h"

namespace {

NGPage PageFrom(const std::string& xml)
{
    pugi::xml_document doc;
    NGPage page;
    if (XmlReader::Parse(xml, doc) && doc.document_element()) page.ReadElement(doc.document_element(), 1);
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

// 150 x 150 noise: every cell filled at 70 % in one of the colours, so
// lines hold many short blocks (of different colours, often touching).
NGPage Noise(int colours)
{
    std::mt19937 rng(1500 + colours);
    const int n = 150;
    std::string text;
    for (int i = 0; i < n * n; ++i) {
        const char c = rng() % 10 < 7 ? char('0' + 1 + rng() % colours) : '0'; // colours above 9 follow '9'
        text += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
    }
    return PageFrom("<page sizex=\"150\" sizey=\"150\" usedcolcount=\"" + std::to_string(colours) + "\">" + text +
                    "</page>");
}

// 0 the largest shared puzzle, 1 the blob page, 2-4 noise in 1, 4 and 15
// colours; each empty and half-solved.
NGPage& Puzzle(int which, bool halfSolved)
{
    static NGPage pages[10] = {Largest(), Largest(), Generated(), Generated(), Noise(1),
                               Noise(1),  Noise(4),  Noise(4),    Noise(15),   Noise(15)};
    static bool ready = false;
    if (!ready) {
        for (int i : {1, 3, 5, 7, 9}) { // half-solved: every other row filled, then hints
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
    ->ArgNames({"page", "half"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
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
    ->ArgNames({"page", "half"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A line of the given length from a random picture at 55 % density; its
// board is empty (0), half known (1: every other cell shown) or fully known
// (2: the solved line, as on a dense page).
struct BenchLine {
    std::vector<int8_t> cells;
    std::vector<LineLogic::Block> blocks;
    std::vector<int> lengths;
    BenchLine(int n, int known)
    {
        std::mt19937 rng(unsigned(n * 10 + known));
        std::vector<int8_t> picture(n);
        for (auto& v : picture) v = rng() % 100 < 55 ? 1 : 0;
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && picture[j] == picture[i]) ++j;
            if (picture[i]) blocks.push_back({j - i, 1, false}), lengths.push_back(j - i);
            i = j;
        }
        cells.assign(n, 0);
        for (int i = 0; i < n; ++i)
            if (known == 2 || (known == 1 && rng() % 2)) cells[i] = picture[i] ? 1 : -1;
    }
};

void LineArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"cells", "known"})->ArgsProduct({{25, 50, 100, 150}, {0, 1, 2}});
}

void BM_LineExamination(benchmark::State& state)
{
    BenchLine line(int(state.range(0)), int(state.range(1)));
    LineLogic logic;
    for (auto _ : state) benchmark::DoNotOptimize(logic.Examine(line.cells, line.blocks, false, false, 3));
}
BENCHMARK(BM_LineExamination)->Apply(LineArgs);

// Reference 1: which cells can be filled or empty, by one forward and one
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
    BenchLine line(int(state.range(0)), int(state.range(1)));
    std::vector<uint8_t> can;
    for (auto _ : state) {
        PlainLineSolver(line.cells, line.lengths, can);
        benchmark::DoNotOptimize(can.data());
    }
}
BENCHMARK(BM_PlainDpLine)->Apply(LineArgs);

// Reference 2: a left-to-right recursive line solver that places each block
// at every start it can take, skips known cells, prunes on the room the
// remaining blocks need and remembers the (block, cell) states it has seen.
// It records which cells can be filled (bit 1) and empty (bit 0).
class PruningLineSolver {
public:
    void Solve(const std::vector<int8_t>& cells, const std::vector<int>& lengths, std::vector<uint8_t>& can)
    {
        m_cells = cells.data();
        m_lengths = lengths.data();
        m_n = int(cells.size());
        m_k = int(lengths.size());
        m_need.assign(m_k + 1, 0);
        for (int b = m_k - 1; b >= 0; --b) m_need[b] = m_need[b + 1] + lengths[b] + (b + 1 < m_k ? 1 : 0);
        m_seen.assign(size_t(m_k + 1) * (m_n + 2), 0);
        m_can = &can;
        can.assign(m_n, 0);
        Place(0, 0);
    }

private:
    bool Place(int b, int from)
    {
        uint8_t& seen = m_seen[size_t(b) * (m_n + 2) + from];
        if (seen) return seen == 2; // its cells are recorded already
        bool any = false;
        if (b == m_k) {
            for (int i = from; i < m_n; ++i)
                if (m_cells[i] > 0) return seen = 1, false;
            for (int i = from; i < m_n; ++i) (*m_can)[i] |= 1;
            return seen = 2, true;
        }
        const int L = m_lengths[b];
        for (int s = from; s + m_need[b] <= m_n; ++s) {
            bool fits = s + L == m_n || m_cells[s + L] <= 0;
            for (int i = s; fits && i < s + L; ++i) fits = m_cells[i] >= 0;
            if (fits && Place(b + 1, std::min(m_n, s + L + 1))) {
                any = true;
                for (int i = from; i < s; ++i) (*m_can)[i] |= 1;
                for (int i = s; i < s + L; ++i) (*m_can)[i] |= 2;
                if (s + L < m_n) (*m_can)[s + L] |= 1;
            }
            if (m_cells[s] > 0) break; // a filled cell may not be left uncovered
        }
        seen = any ? 2 : 1;
        return any;
    }

    const int8_t* m_cells = nullptr;
    const int* m_lengths = nullptr;
    int m_n = 0, m_k = 0;
    std::vector<int> m_need;
    std::vector<uint8_t> m_seen; // 1 failed, 2 placed
    std::vector<uint8_t>* m_can = nullptr;
};

void BM_PruningLine(benchmark::State& state)
{
    BenchLine line(int(state.range(0)), int(state.range(1)));
    PruningLineSolver solver;
    std::vector<uint8_t> can;
    for (auto _ : state) {
        solver.Solve(line.cells, line.lengths, can);
        benchmark::DoNotOptimize(can.data());
    }
}
BENCHMARK(BM_PruningLine)->Apply(LineArgs);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

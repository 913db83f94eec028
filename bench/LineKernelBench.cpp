// The line step of the hints (LineLogic) and of the solver (LineDeduction)
// beside two classic line solvers, on the same black-and-white line states:
// empty, half known, nearly solved and solved lines of 10 to 254 cells (the
// longest line the bit path takes). The baselines:
// - left-right overlap: the leftmost and the rightmost placement that fit
//   the known cells; a cell is filled when the same block covers it in
//   both, empty when no block's range reaches it (fast, incomplete);
// - pruning recursion: the placements block by block, cut where a block
//   cannot fit, each rest tried once from a cell (complete).
// Each iteration examines 64 different lines of the kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "solver/LineDeduction.h"
#include "solver/LineLogic.h"

namespace {

struct Line {
    std::vector<int> blocks;
    std::vector<int8_t> cells; // 1 filled, -1 empty, 0 unknown
};

// A random picture line at half density; `known` of every 100 cells revealed.
std::vector<Line> Lines(int n, int known, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<Line> lines;
    for (int i = 0; i < 64; ++i) {
        Line line;
        std::vector<int> picture(static_cast<size_t>(n));
        for (int& c : picture) c = int(rng() % 2);
        for (int x = 0; x < n;) {
            int z = x;
            while (z < n && picture[z] == picture[x]) ++z;
            if (picture[x]) line.blocks.push_back(z - x);
            x = z;
        }
        line.cells.assign(static_cast<size_t>(n), 0);
        for (int x = 0; x < n; ++x)
            if (int(rng() % 100) < known) line.cells[x] = picture[x] ? 1 : -1;
        lines.push_back(std::move(line));
    }
    return lines;
}

// ---- Left-right overlap --------------------------------------------------------

// The leftmost placement of blocks from `b` on in cells [x, n) that covers
// every filled cell, by backtracking; starts in `at`.
bool Leftmost(const Line& line, size_t b, int x, std::vector<int>& at)
{
    const int n = int(line.cells.size());
    if (b == line.blocks.size()) {
        for (int i = x; i < n; ++i)
            if (line.cells[i] > 0) return false;
        return true;
    }
    const int len = line.blocks[b];
    for (int s = x; s + len <= n; ++s) {
        bool fits = true;
        for (int i = s; i < s + len && fits; ++i) fits = line.cells[i] >= 0;
        if (fits && (s + len == n || line.cells[s + len] <= 0)) {
            at[b] = s;
            if (Leftmost(line, b + 1, s + len + 1, at)) return true;
        }
        if (line.cells[s] > 0) return false; // a filled cell cannot be left behind
    }
    return false;
}

bool Overlap(const Line& line, std::vector<int8_t>& out)
{
    const size_t k = line.blocks.size();
    const int n = int(line.cells.size());
    std::vector<int> left(k), right(k);
    if (!Leftmost(line, 0, 0, left)) return false;
    Line mirrored{std::vector<int>(line.blocks.rbegin(), line.blocks.rend()),
                  std::vector<int8_t>(line.cells.rbegin(), line.cells.rend())};
    if (!Leftmost(mirrored, 0, 0, right)) return false;
    out = line.cells;
    std::vector<uint8_t> reach(static_cast<size_t>(n), 0);
    for (size_t b = 0; b < k; ++b) {
        const int len = line.blocks[b];
        const int l = left[b], r = n - right[k - 1 - b] - len;
        for (int i = r; i < l + len; ++i) out[i] = 1;
        for (int i = l; i < r + len; ++i) reach[i] = 1;
    }
    for (int i = 0; i < n; ++i)
        if (!reach[i]) out[i] = -1;
    return true;
}

// ---- Pruning recursion -----------------------------------------------------------

struct Recursion {
    const Line* line;
    int n;
    std::vector<uint8_t> memo; // (block, cell): 0 not tried, 1 the rest fits, 2 it does not
    std::vector<int8_t> canFill, canEmpty;

    // Blocks b.. placed in [x, n); marks what the placements that fit allow.
    // A rest already tried from the same cell is not tried again.
    bool Place(size_t b, int x)
    {
        uint8_t& m = memo[b * size_t(n + 1) + size_t(x)];
        if (m) return m == 1;
        bool any = false;
        if (b == line->blocks.size()) {
            any = true;
            for (int i = x; i < n && any; ++i) any = line->cells[i] <= 0;
            if (any)
                for (int i = x; i < n; ++i) canEmpty[i] = 1;
        } else {
            const int len = line->blocks[b];
            for (int s = x; s + len <= n; ++s) {
                bool fits = true;
                for (int i = s; i < s + len && fits; ++i) fits = line->cells[i] >= 0;
                if (fits && (s + len == n || line->cells[s + len] <= 0) && Place(b + 1, std::min(n, s + len + 1))) {
                    any = true;
                    for (int i = x; i < s; ++i) canEmpty[i] = 1;
                    for (int i = s; i < s + len; ++i) canFill[i] = 1;
                    if (s + len < n) canEmpty[s + len] = 1;
                }
                if (line->cells[s] > 0) break; // a filled cell cannot be left behind
            }
        }
        m = any ? 1 : 2;
        return any;
    }
};

bool Recursive(const Line& line, std::vector<int8_t>& out)
{
    const int n = int(line.cells.size());
    Recursion r{&line, n, std::vector<uint8_t>((line.blocks.size() + 1) * size_t(n + 1), 0),
                std::vector<int8_t>(size_t(n), 0), std::vector<int8_t>(size_t(n), 0)};
    if (!r.Place(0, 0)) return false;
    out = line.cells;
    for (int i = 0; i < n; ++i)
        if (r.canFill[i] != r.canEmpty[i]) out[i] = r.canFill[i] ? 1 : -1;
    return true;
}

// ---- The benchmarks ---------------------------------------------------------------

enum Engine { kDeduction, kLogic, kOverlap, kRecursive };

void Run(benchmark::State& state, Engine engine)
{
    const int n = int(state.range(0)), known = int(state.range(1));
    const std::vector<Line> lines = Lines(n, known, uint32_t(n * 131 + known));
    std::vector<PuzzleClues::Line> clues;
    std::vector<std::vector<LineLogic::Block>> logicBlocks;
    std::vector<std::vector<uint16_t>> masks;
    for (const Line& line : lines) {
        PuzzleClues::Line c;
        std::vector<LineLogic::Block> l;
        for (int len : line.blocks) c.push_back({len, 1, false}), l.push_back({len, 1, false});
        clues.push_back(c);
        logicBlocks.push_back(l);
        std::vector<uint16_t> m;
        for (int8_t v : line.cells) m.push_back(v == 0 ? 3 : v > 0 ? 2 : 1);
        masks.push_back(m);
    }
    LineDeduction deduction;
    LineLogic logic;
    std::vector<int8_t> out;
    std::vector<uint16_t> work;
    for (auto _ : state)
        for (size_t i = 0; i < lines.size(); ++i) {
            switch (engine) {
            case kDeduction:
                work = masks[i];
                benchmark::DoNotOptimize(deduction.Narrow(clues[i], work.data(), n));
                break;
            case kLogic: benchmark::DoNotOptimize(logic.Examine(lines[i].cells, logicBlocks[i], false, false, 3)); break;
            case kOverlap: benchmark::DoNotOptimize(Overlap(lines[i], out)); break;
            case kRecursive: benchmark::DoNotOptimize(Recursive(lines[i], out)); break;
            }
        }
}

void Args(benchmark::internal::Benchmark* b)
{
    for (int n : {10, 25, 50, 100, 150, 200, 254})
        for (int known : {0, 50, 90, 100}) b->Args({n, known});
    b->ArgNames({"cells", "known%"});
}

void BM_LineDeduction(benchmark::State& state) { Run(state, kDeduction); }
void BM_LineLogic(benchmark::State& state) { Run(state, kLogic); }
void BM_LeftRightOverlap(benchmark::State& state) { Run(state, kOverlap); }
void BM_PruningRecursion(benchmark::State& state) { Run(state, kRecursive); }
BENCHMARK(BM_LineDeduction)->Apply(Args);
BENCHMARK(BM_LineLogic)->Apply(Args);
BENCHMARK(BM_LeftRightOverlap)->Apply(Args);
BENCHMARK(BM_PruningRecursion)->Apply(Args);

// Mixed lines of k different numbers (k! orders), packed into 1.2 times
// the cells they need, a quarter of the cells known from the picture: the
// solver's narrowing and the hint engine's examination of the same lines.
std::vector<Line> MixedLines(int k, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<Line> lines;
    for (int i = 0; i < 16; ++i) {
        Line line;
        for (int b = 1; b <= k; ++b) line.blocks.push_back(b);
        std::shuffle(line.blocks.begin(), line.blocks.end(), rng);
        const int need = k * (k + 1) / 2 + k - 1, n = need + need / 5;
        std::vector<int> picture;
        int spare = n - need;
        for (size_t b = 0; b < line.blocks.size(); ++b) {
            const int gap = (b > 0 ? 1 : 0) + (spare > 0 ? int(rng() % 2) : 0);
            spare -= gap - (b > 0 ? 1 : 0);
            picture.insert(picture.end(), size_t(gap), 0);
            picture.insert(picture.end(), size_t(line.blocks[b]), 1);
        }
        picture.resize(size_t(n), 0);
        for (int c : picture) line.cells.push_back(rng() % 4 == 0 ? int8_t(c ? 1 : -1) : int8_t(0));
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_MixedLine(benchmark::State& state)
{
    const bool hints = state.range(1) != 0;
    const std::vector<Line> lines = MixedLines(int(state.range(0)), 11);
    LineDeduction kernel;
    LineLogic logic;
    std::vector<PuzzleClues::Line> clues;
    std::vector<std::vector<LineLogic::Block>> blocks;
    for (const Line& line : lines) {
        clues.emplace_back();
        blocks.emplace_back();
        for (int b : line.blocks) {
            clues.back().push_back({b, 1, false});
            blocks.back().push_back({b, 1, false});
        }
    }
    std::vector<uint16_t> masks;
    for (auto _ : state)
        for (size_t i = 0; i < lines.size(); ++i) {
            if (hints) {
                benchmark::DoNotOptimize(logic.Examine(lines[i].cells, blocks[i], true, false, 3));
                continue;
            }
            masks.clear();
            for (int8_t c : lines[i].cells) masks.push_back(c > 0 ? 2 : c < 0 ? 1 : 3);
            benchmark::DoNotOptimize(kernel.Narrow(clues[i], masks.data(), int(masks.size()), true));
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(lines.size()));
}
BENCHMARK(BM_MixedLine)->ArgsProduct({{5, 7, 8, 10}, {0, 1}})->ArgNames({"numbers", "hints"});

} // namespace

BENCHMARK_MAIN();

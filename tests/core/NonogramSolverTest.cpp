#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <random>
#include <thread>
#include <tuple>

#include "common/Puzzles.h"
#include "common/Rounds.h"
#include "common/TempDir.h"
#include "model/NonPuzzle.h"
#include "solver/LineDeduction.h"
#include "solver/NonogramSolver.h"
#include "solver/SatSearch.h"

namespace {

using Picture = std::vector<uint8_t>;

Picture RandomPicture(std::mt19937& rng, int w, int h, int colours, int percent)
{
    Picture p(size_t(w) * h);
    for (uint8_t& c : p) c = int(rng() % 100) < percent ? uint8_t(1 + rng() % colours) : 0;
    return p;
}

// Every picture of up to `colours` colours that fits the clues, row by row
// from the rows' own candidates; stops after `limit`.
std::vector<Picture> Oracle(const PuzzleClues& clues, int colours, size_t limit)
{
    const int w = clues.width, h = clues.height;
    std::vector<std::vector<Picture>> candidates(static_cast<size_t>(h));
    int64_t all = 1;
    for (int i = 0; i < w; ++i) all *= colours + 1;
    for (int64_t code = 0; code < all; ++code) {
        Picture row(static_cast<size_t>(w));
        for (int64_t c = code, i = 0; i < w; ++i, c /= colours + 1) row[i] = uint8_t(c % (colours + 1));
        const PuzzleClues::Line line = PuzzleClues::FromPicture(row, w, 1).rows[0];
        for (int y = 0; y < h; ++y)
            if (line == clues.rows[y]) candidates[y].push_back(row);
    }
    std::vector<Picture> found;
    Picture grid(static_cast<size_t>(w * h));
    auto recurse = [&](auto&& self, int y) -> void {
        if (found.size() >= limit) return;
        if (y == h) {
            if (PuzzleClues::FromPicture(grid, w, h).columns == clues.columns) found.push_back(grid);
            return;
        }
        for (const Picture& row : candidates[y]) {
            std::copy(row.begin(), row.end(), grid.begin() + ptrdiff_t(y) * w);
            self(self, y + 1);
        }
    };
    recurse(recurse, 0);
    return found;
}

void ExpectMatchesOracle(const PuzzleClues& clues, int colours)
{
    const std::vector<Picture> truth = Oracle(clues, colours, 2);
    NonogramSolver solver;
    const NonogramSolver::Result r = solver.Solve(clues);
    if (truth.empty()) {
        EXPECT_EQ(r.outcome, NonogramSolver::Outcome::NoSolution);
    } else if (truth.size() == 1) {
        ASSERT_EQ(r.outcome, NonogramSolver::Outcome::Unique);
        EXPECT_EQ(r.solution, truth[0]);
    } else {
        ASSERT_EQ(r.outcome, NonogramSolver::Outcome::Several);
        EXPECT_NE(r.solution, r.second);
        const int w = clues.width, h = clues.height;
        EXPECT_EQ(PuzzleClues::FromPicture(r.solution, w, h).rows, clues.rows);
        EXPECT_EQ(PuzzleClues::FromPicture(r.second, w, h).columns, clues.columns);
        EXPECT_EQ(PuzzleClues::FromPicture(r.second, w, h).rows, clues.rows);
    }
}

} // namespace

// Small random puzzles against exhaustive search: with the clues of one
// picture (unique or several), and rows of one picture with columns of a
// shuffle of it (same colour totals, mostly no solution).
TEST(NonogramSolver, AgreesWithExhaustiveSearch)
{
    struct Case {
        int w, h, colours, percent, count;
    } cases[] = {{5, 5, 1, 50, 300}, {6, 4, 1, 40, 200}, {4, 4, 2, 60, 200}, {4, 3, 3, 70, 150}, {1, 6, 2, 50, 50}};
    std::mt19937 rng(17);
    int outcomes[3] = {};
    for (const Case& c : cases)
        for (int i = 0; i < Rounds(c.count); ++i) {
            Picture a = RandomPicture(rng, c.w, c.h, c.colours, c.percent);
            PuzzleClues clues = PuzzleClues::FromPicture(a, c.w, c.h);
            if (i % 3 == 2) {
                Picture b = a;
                std::shuffle(b.begin(), b.end(), rng);
                clues.columns = PuzzleClues::FromPicture(b, c.w, c.h).columns;
            }
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " colours " << c.colours << " #" << i);
            ExpectMatchesOracle(clues, c.colours);
            const size_t n = Oracle(clues, c.colours, 2).size();
            ++outcomes[n];
        }
    // The table must reach all three kinds.
    EXPECT_GT(outcomes[0], Rounds(20));
    EXPECT_GT(outcomes[1], Rounds(100));
    EXPECT_GT(outcomes[2], Rounds(100));
}

// The project's public puzzles: the solver's picture is the published one
// (or, where the clues allow several, both pictures fit them).
TEST(NonogramSolver, FindsThePicturesOfThePublishedPuzzles)
{
    int unique = 0;
    for (const std::string& file : Puzzles::SharedFiles()) {
        NonPuzzle puzzle;
        wxString why;
        ASSERT_TRUE(NonPuzzle::Parse(TempDir::ReadFile(file), puzzle, why)) << file << why;
        NonogramSolver solver;
        const NonogramSolver::Result r = solver.Solve(puzzle.Clues());
        SCOPED_TRACE(file);
        if (r.outcome == NonogramSolver::Outcome::Unique) {
            EXPECT_EQ(r.solution, puzzle.Picture());
            ++unique;
        } else {
            ASSERT_EQ(r.outcome, NonogramSolver::Outcome::Several);
            for (const Picture* p : {&r.solution, &r.second}) {
                const PuzzleClues c = PuzzleClues::FromPicture(*p, puzzle.width, puzzle.height);
                EXPECT_EQ(c.rows, puzzle.Clues().rows);
                EXPECT_EQ(c.columns, puzzle.Clues().columns);
            }
        }
    }
    EXPECT_GT(unique, 20);
}

// Stopping: from the progress callback and from another thread, on a puzzle
// the solver needs seconds for.
TEST(NonogramSolver, StopsWhenAsked)
{
    NonPuzzle puzzle;
    wxString why;
    ASSERT_TRUE(NonPuzzle::Parse(Puzzles::HardNon(), puzzle, why));
    const PuzzleClues hard = puzzle.Clues();
    std::atomic<bool> stop{false};
    uint64_t calls = 0;
    NonogramSolver solver;
    NonogramSolver::Result r = solver.Solve(hard, &stop, [&](uint64_t) { stop = ++calls == 3; });
    EXPECT_EQ(r.outcome, NonogramSolver::Outcome::Cancelled);
    EXPECT_EQ(calls, 3u);

    stop = false;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    r = solver.Solve(hard, &stop);
    canceller.join();
    EXPECT_EQ(r.outcome, NonogramSolver::Outcome::Cancelled);
}

// A solve past its limits ends by itself with a verdict that says which:
// the time given, or the memory budget (the SAT back end's clauses and
// search counted, as the process holds them).
TEST(NonogramSolver, LimitsEndASolveWithTheirOwnVerdict)
{
    NonPuzzle puzzle;
    wxString why;
    ASSERT_TRUE(NonPuzzle::Parse(Puzzles::HardNon(), puzzle, why));
    const struct {
        double seconds;
        size_t memoryBytes;
        NonogramSolver::Outcome outcome;
    } cases[] = {
        {0.3, size_t(4) << 30, NonogramSolver::Outcome::TimedOut},
        {600, size_t(4) << 20, NonogramSolver::Outcome::OutOfMemory},
    };
    for (const auto& c : cases) {
        NonogramSolver solver;
        NonogramSolver::Limits limits;
        limits.seconds = c.seconds;
        limits.memoryBytes = c.memoryBytes;
        const NonogramSolver::Result r = solver.Solve(puzzle.Clues(), nullptr, {}, limits);
        EXPECT_EQ(r.outcome, c.outcome) << c.seconds;
        EXPECT_TRUE(r.solution.empty());
    }
}

// The bit paths of the line deduction (one word, four words, a word a
// block) against the tables, on random lines: a random picture line whose
// cells are then widened or cut at random, so that some lines still fit
// and some no longer do. Every third line is a long one at a density that
// leaves each block a stretch of under a word.
TEST(NonogramSolver, LineDeductionByWordsMatchesTheTables)
{
    std::mt19937 rng(5);
    LineDeduction words, tables;
    int fitting = 0, contradicting = 0, windowed = 0;
    for (int round = 0; round < Rounds(20000); ++round) {
        const bool dense = round % 3 == 2;
        const int n = dense ? LineDeduction::kWordLine + 1 + int(rng() % (LineDeduction::kWideLine - LineDeduction::kWordLine))
                            : 1 + int(rng() % (round % 2 ? LineDeduction::kWordLine : LineDeduction::kWideLine));
        const int colours = 1 + int(rng() % (dense ? 2 : 3));
        const Picture line = RandomPicture(rng, n, 1, colours, dense ? 45 + int(rng() % 40) : int(rng() % 100));
        const PuzzleClues::Line blocks = PuzzleClues::FromPicture(line, n, 1).rows[0];
        std::vector<uint16_t> cells(static_cast<size_t>(n));
        const uint16_t all = uint16_t((2u << colours) - 1);
        for (int i = 0; i < n; ++i) {
            const int r = int(rng() % 10);
            cells[i] = r < 5 ? all : r < 8 ? uint16_t(1u << line[i]) : uint16_t(1 + (rng() % all));
        }
        // Every fourth line wholly open, some with one cell that lacks a
        // value: the open lines take a path of their own.
        if (round % 4 == 0) {
            std::fill(cells.begin(), cells.end(), all);
            if (round % 8 == 0) cells[rng() % size_t(n)] = uint16_t(all & ~(1u << (rng() % (colours + 1))));
        }
        std::vector<uint16_t> a = cells, b = cells;
        const bool fitsA = words.Narrow(blocks, a.data(), n);
        const bool fitsB = tables.NarrowByTables(blocks, b.data(), n);
        ASSERT_EQ(fitsA, fitsB) << "round " << round;
        if (fitsA) {
            ASSERT_EQ(a, b) << "round " << round;
        }
        (fitsA ? fitting : contradicting)++;
        windowed += LineDeduction::Windowed(blocks, n);
    }
    EXPECT_GT(fitting, Rounds(4000));
    EXPECT_GT(contradicting, Rounds(2000));
    EXPECT_GT(windowed, Rounds(2000));
}

namespace {

// Each block's first and last start over the placements that fit, by plain
// tables of prefixes and suffixes (no bit sets); empty when none fits.
std::vector<LineDeduction::Range> PlainRanges(const PuzzleClues::Line& b, const std::vector<uint16_t>& cells)
{
    const int n = int(cells.size()), k = int(b.size());
    auto can = [&](int i, int v) { return (cells[size_t(i)] >> v & 1) != 0; };
    auto same = [&](int a, int c) { return a >= 0 && c < k && b[size_t(a)].colour == b[size_t(c)].colour; };
    auto solid = [&](int s, int j) {
        for (int i = s; i < s + b[size_t(j)].length; ++i)
            if (i >= n || !can(i, b[size_t(j)].colour)) return false;
        return true;
    };
    // pre[j][i]: blocks before j fit [0, i); suf[j][i]: blocks j.. fit [i, n).
    std::vector<std::vector<char>> pre(size_t(k) + 1, std::vector<char>(size_t(n) + 1, 0)), suf = pre;
    auto leftOk = [&](int j, int s) {
        return same(j - 1, j) ? s >= 1 && can(s - 1, 0) && pre[size_t(j)][size_t(s - 1)] : pre[size_t(j)][size_t(s)];
    };
    auto rightOk = [&](int j, int e) {
        return same(j, j + 1) ? e < n && can(e, 0) && suf[size_t(j + 1)][size_t(e + 1)] : suf[size_t(j + 1)][size_t(e)];
    };
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i <= n; ++i) {
            const int s = j > 0 ? i - b[size_t(j - 1)].length : -1;
            pre[size_t(j)][size_t(i)] = (j == 0 && i == 0) || (i > 0 && can(i - 1, 0) && pre[size_t(j)][size_t(i - 1)]) ||
                                        (j > 0 && s >= 0 && solid(s, j - 1) && leftOk(j - 1, s));
        }
    for (int j = k; j >= 0; --j)
        for (int i = n; i >= 0; --i)
            suf[size_t(j)][size_t(i)] = (j == k && i == n) || (i < n && can(i, 0) && suf[size_t(j)][size_t(i + 1)]) ||
                                        (j < k && solid(i, j) && rightOk(j, i + b[size_t(j)].length));
    if (!pre[size_t(k)][size_t(n)]) return {};
    std::vector<LineDeduction::Range> spans(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j)
        for (int s = 0; s + b[size_t(j)].length <= n; ++s)
            if (solid(s, j) && leftOk(j, s) && rightOk(j, s + b[size_t(j)].length)) {
                auto& r = spans[size_t(j)];
                if (r.firstStart < 0) r.firstStart = s;
                r.lastStart = s;
                r.firstEnd = r.firstStart + b[size_t(j)].length;
                r.lastEnd = s + b[size_t(j)].length;
            }
    return spans;
}

std::string Dump(const PuzzleClues::Line& b, const std::vector<uint16_t>& cells)
{
    std::string s = "numbers";
    for (const auto& x : b) s += " " + std::to_string(x.length) + ":" + std::to_string(x.colour);
    s += " cells";
    for (uint16_t c : cells) s += " " + std::to_string(c);
    return s;
}

} // namespace

// The blocks' ranges on partly known lines of every length (one word, more
// words, a word a block) against plain tables: the hints read them.
TEST(NonogramSolver, RangesOfPartlyKnownLinesMatchPlainTables)
{
    std::mt19937 rng(11);
    LineDeduction ranges;
    std::vector<LineDeduction::Range> spans;
    int fitting = 0, contradicting = 0, windowed = 0;
    for (int round = 0; round < Rounds(3000); ++round) {
        const bool dense = round % 3 == 0;
        const int n = dense ? LineDeduction::kWordLine + 1 + int(rng() % (LineDeduction::kWideLine - LineDeduction::kWordLine))
                            : 1 + int(rng() % LineDeduction::kWideLine);
        const int colours = 1 + int(rng() % (dense ? 2 : 3));
        const Picture line = RandomPicture(rng, n, 1, colours, dense ? 45 + int(rng() % 40) : 20 + int(rng() % 70));
        const PuzzleClues::Line blocks = PuzzleClues::FromPicture(line, n, 1).rows[0];
        const uint16_t all = uint16_t((2u << colours) - 1);
        const int shown = int(rng() % 100), wrong = round % 5 == 0 ? 3 : 0;
        std::vector<uint16_t> cells(size_t(n), all);
        for (int i = 0; i < n; ++i) {
            if (int(rng() % 100) < wrong) cells[size_t(i)] = uint16_t(1u << (rng() % (colours + 1)));
            else if (int(rng() % 100) < shown) cells[size_t(i)] = uint16_t(1u << line[size_t(i)]);
        }
        const std::vector<LineDeduction::Range> want = PlainRanges(blocks, cells);
        const bool fits = ranges.Ranges(blocks, cells.data(), n, spans);
        ASSERT_EQ(fits, !want.empty() || blocks.empty()) << "round " << round;
        if (!fits) {
            ++contradicting;
            continue;
        }
        ++fitting;
        windowed += LineDeduction::Windowed(blocks, n);
        for (size_t j = 0; j < blocks.size(); ++j)
            ASSERT_EQ(std::tie(spans[j].firstStart, spans[j].lastStart, spans[j].firstEnd, spans[j].lastEnd),
                      std::tie(want[j].firstStart, want[j].lastStart, want[j].firstEnd, want[j].lastEnd))
                << "round " << round << " block " << j << " n " << n << " " << Dump(blocks, cells);
    }
    EXPECT_GT(fitting, Rounds(1500));
    EXPECT_GT(contradicting, Rounds(100));
    EXPECT_GT(windowed, Rounds(300));
}

// The blocks' ranges on a wholly open line (an empty board's) against the
// tables: each colour may lie exactly where some block of it may, and a
// cell is certainly filled exactly where some block lies in every
// placement.
TEST(NonogramSolver, RangesOfAnOpenLineMatchTheTables)
{
    std::mt19937 rng(7);
    LineDeduction ranges, tables;
    std::vector<LineDeduction::Range> spans;
    for (int round = 0; round < Rounds(4000); ++round) {
        const int n = 1 + int(rng() % LineDeduction::kWideLine);
        const int colours = 1 + int(rng() % 3);
        const Picture line = RandomPicture(rng, n, 1, colours, int(rng() % 100));
        const PuzzleClues::Line blocks = PuzzleClues::FromPicture(line, n, 1).rows[0];
        // Every value open, some colours the line has not as well.
        std::vector<uint16_t> cells(size_t(n), uint16_t((2u << (colours + 1)) - 1));
        std::vector<uint16_t> truth = cells;
        ASSERT_TRUE(tables.NarrowByTables(blocks, truth.data(), n));
        ASSERT_TRUE(ranges.Ranges(blocks, cells.data(), n, spans)) << "round " << round;
        std::vector<uint16_t> may(size_t(n), 1);
        std::vector<uint8_t> filled(size_t(n), 0);
        for (size_t j = 0; j < blocks.size(); ++j) {
            for (int i = spans[j].firstStart; i < spans[j].lastEnd; ++i) may[size_t(i)] |= uint16_t(1u << blocks[j].colour);
            for (int i = spans[j].lastStart; i < spans[j].firstEnd; ++i) filled[size_t(i)] = 1;
        }
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(uint16_t(may[size_t(i)] & ~1u), uint16_t(truth[size_t(i)] & ~1u)) << "round " << round << " cell " << i;
            ASSERT_EQ(filled[size_t(i)] == 1, (truth[size_t(i)] & 1) == 0) << "round " << round << " cell " << i;
        }
    }
    // Numbers that cannot fit are said.
    ASSERT_FALSE(ranges.Ranges({{3, 1, false}, {3, 1, false}}, std::vector<uint16_t>(6, 3).data(), 6, spans));
}

namespace {

// Does a decided line of values (0 empty, else colour) show these numbers?
bool Shows(const std::vector<int>& values, const PuzzleClues::Line& blocks, bool mixed)
{
    std::vector<uint8_t> cells(values.begin(), values.end());
    const PuzzleClues::Line runs = PuzzleClues::FromPicture(cells, int(cells.size()), 1).rows[0];
    if (runs.size() != blocks.size()) return false;
    std::vector<size_t> order(blocks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    do {
        bool all = true;
        for (size_t i = 0; i < runs.size() && all; ++i) {
            const PuzzleClues::Block& b = blocks[order[i]];
            all = b.colour == runs[i].colour && (b.hidden || b.length == runs[i].length);
        }
        if (all) return true;
    } while (mixed && std::next_permutation(order.begin(), order.end()));
    return false;
}

} // namespace

// Hidden numbers and mixed lines against every filling of the cells: the
// union of the fillings that show the numbers, or a contradiction.
TEST(NonogramSolver, HiddenNumbersAndMixedLinesAgreeWithEveryFilling)
{
    std::mt19937 rng(11);
    LineDeduction deduction;
    int fitting = 0, contradicting = 0, narrowed = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + int(rng() % 9);
        const int colours = 1 + int(rng() % 2);
        const bool mixed = rng() % 2;
        Picture line = RandomPicture(rng, n, 1, colours, 30 + int(rng() % 60));
        PuzzleClues::Line blocks = PuzzleClues::FromPicture(line, n, 1).rows[0];
        for (PuzzleClues::Block& b : blocks)
            if (rng() % 3 == 0) b = {1, b.colour, true};
        if (mixed) std::shuffle(blocks.begin(), blocks.end(), rng);
        const uint16_t all = uint16_t((2u << colours) - 1);
        std::vector<uint16_t> cells(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int r = int(rng() % 10);
            cells[i] = r < 6 ? all : r < 8 ? uint16_t(1u << line[i]) : uint16_t(1 + (rng() % all));
        }
        // Every filling the masks allow.
        std::vector<uint16_t> expected(static_cast<size_t>(n), 0);
        std::vector<int> values(static_cast<size_t>(n), 0);
        bool any = false;
        std::function<void(int)> walk = [&](int i) {
            if (i == n) {
                if (!Shows(values, blocks, mixed)) return;
                any = true;
                for (int k = 0; k < n; ++k) expected[k] |= uint16_t(1u << values[k]);
                return;
            }
            for (int v = 0; v <= colours; ++v)
                if (cells[i] >> v & 1) {
                    values[i] = v;
                    walk(i + 1);
                }
        };
        walk(0);
        std::vector<uint16_t> got = cells;
        const bool fits = deduction.Narrow(blocks, got.data(), n, mixed);
        ASSERT_EQ(fits, any) << "round " << round;
        if (fits) {
            ASSERT_EQ(got, expected) << "round " << round;
            narrowed += got != cells;
        }
        (fits ? fitting : contradicting)++;
    }
    EXPECT_GT(fitting, 1000);
    EXPECT_GT(contradicting, 300);
    EXPECT_GT(narrowed, 500);
}

// The SAT search on its own against every picture: small puzzles of one and
// two colours, some numbers hidden, and clues that fit no picture.
// Mixed lines of many numbers, searched by kinds of numbers, against the
// union of every order of the numbers narrowed as an ordered line; the
// cells partly decided at random, a hidden number now and then. Eight and
// nine different numbers have 40,320 and 362,880 orders: none is left out.
TEST(NonogramSolver, MixedLinesOfManyNumbersNarrowAsEveryOrderDoes)
{
    std::mt19937 rng(41);
    int narrowed = 0, refused = 0;
    for (int round = 0; round < Rounds(60); ++round) {
        const int k = 6 + round % 4, colours = 1 + round % 2;
        PuzzleClues::Line blocks;
        int need = 0;
        for (int b = 0; b < k; ++b) {
            const bool hidden = rng() % 6 == 0;
            blocks.push_back({hidden ? 1 : 1 + int(rng() % 5), 1 + int(rng() % colours), hidden});
            need += blocks.back().length + 1;
        }
        const int n = need + int(rng() % 6);
        const uint16_t all = uint16_t((2u << colours) - 1);
        std::vector<uint16_t> cells(static_cast<size_t>(n), all);
        for (uint16_t& c : cells)
            if (rng() % 4 == 0) c = uint16_t(1u << (rng() % (colours + 1)));
        std::vector<uint16_t> expected(cells.size(), 0);
        PuzzleClues::Line order = blocks;
        auto less = [](const PuzzleClues::Block& a, const PuzzleClues::Block& b) {
            return std::tuple(a.colour, a.hidden, a.length) < std::tuple(b.colour, b.hidden, b.length);
        };
        std::sort(order.begin(), order.end(), less);
        LineDeduction kernel;
        bool any = false;
        do {
            std::vector<uint16_t> one = cells;
            if (!kernel.Narrow(order, one.data(), n)) continue;
            any = true;
            for (size_t i = 0; i < one.size(); ++i) expected[i] |= one[i];
        } while (std::next_permutation(order.begin(), order.end(), less));
        std::vector<uint16_t> got = cells;
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << k << " numbers in " << n << " cells");
        ASSERT_EQ(kernel.Narrow(blocks, got.data(), n, true), any);
        if (any) {
            EXPECT_EQ(got, expected);
            narrowed += got != cells;
        } else {
            ++refused;
        }
    }
    EXPECT_GT(narrowed, Rounds(60) / 4);
    EXPECT_GT(refused, 0);
}

TEST(NonogramSolver, SatSearchAgreesWithEveryPicture)
{
    std::mt19937 rng(23);
    int outcomes[3] = {};
    for (int round = 0; round < Rounds(300); ++round) {
        const int colours = 1 + int(rng() % 2);
        const int w = colours == 1 ? 3 + int(rng() % 2) : 3, h = colours == 1 ? 3 + int(rng() % 2) : 3;
        PuzzleClues clues = PuzzleClues::FromPicture(RandomPicture(rng, w, h, colours, 30 + int(rng() % 50)), w, h);
        for (auto* lines : {&clues.rows, &clues.columns})
            for (PuzzleClues::Line& line : *lines)
                for (PuzzleClues::Block& b : line)
                    if (rng() % 4 == 0) b = {1, b.colour, true};
        if (round % 10 == 0 && !clues.rows[0].empty()) clues.rows[0][0].colour = colours + 1; // fits nothing
        // Every picture, counted up to two.
        size_t pictures = 1;
        for (int i = 0; i < w * h; ++i) pictures *= size_t(colours + 1);
        int fitting = 0;
        Picture p(size_t(w) * h);
        for (size_t code = 0; code < pictures && fitting < 2; ++code) {
            size_t rest = code;
            for (uint8_t& c : p) c = uint8_t(rest % size_t(colours + 1)), rest /= size_t(colours + 1);
            bool all = true;
            for (int y = 0; y < h && all; ++y)
                all = Shows(std::vector<int>(p.begin() + y * w, p.begin() + (y + 1) * w), clues.rows[y], false);
            for (int x = 0; x < w && all; ++x) {
                std::vector<int> column;
                for (int y = 0; y < h; ++y) column.push_back(p[size_t(y) * w + x]);
                all = Shows(column, clues.columns[x], false);
            }
            fitting += all;
        }
        std::vector<uint16_t> open(size_t(w) * h, uint16_t((2u << (colours + 1)) - 1));
        SatSearch sat;
        const SatSearch::Result r = sat.Solve(clues, open, [] { return false; }, {});
        const SatSearch::Outcome expected = fitting == 0   ? SatSearch::Outcome::NoSolution
                                            : fitting == 1 ? SatSearch::Outcome::Unique
                                                           : SatSearch::Outcome::Several;
        ASSERT_EQ(r.outcome, expected) << "round " << round;
        ASSERT_EQ(r.solutions.size(), size_t(fitting)) << "round " << round;
        if (fitting == 2) {
            ASSERT_NE(r.solutions[0], r.solutions[1]);
        }
        ++outcomes[fitting];
    }
    EXPECT_GT(outcomes[0], Rounds(20));
    EXPECT_GT(outcomes[1], Rounds(50));
    EXPECT_GT(outcomes[2], Rounds(50));
}

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/Rounds.h"
#include "solver/LineLogic.h"

namespace {

// Cells as text: '.' undecided, 'x' marked empty, '1'..'9' a colour.
std::vector<int8_t> Cells(const std::string& text)
{
    std::vector<int8_t> cells;
    for (char c : text) cells.push_back(c == '.' ? 0 : c == 'x' ? -1 : int8_t(c - '0'));
    return cells;
}

// Blocks as text: "3 2" or "3:2 1:1" (length:colour), "?" a hidden number.
std::vector<LineLogic::Block> Blocks(const std::string& text)
{
    std::vector<LineLogic::Block> blocks;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string token = text.substr(at, end - at);
        LineLogic::Block b;
        if (token[0] == '?') {
            b.hidden = true;
            b.colour = token.size() > 2 ? token[2] - '0' : 1;
        } else {
            b.length = std::stoi(token);
            const size_t colon = token.find(':');
            if (colon != std::string::npos) b.colour = std::stoi(token.substr(colon + 1));
        }
        blocks.push_back(b);
        at = end + 1;
    }
    return blocks;
}

std::string Closed(const LineLogic::Result& r, size_t n)
{
    std::string s(n, '-');
    for (int i : r.close) s[i] = 'x';
    return s;
}

std::string Crossed(const LineLogic::Result& r)
{
    std::string s;
    for (uint8_t c : r.crossed) s += c ? '1' : '0';
    return s;
}

} // namespace

TEST(LineLogic, ConfirmsAndClosesByLevel)
{
    struct Case {
        const char* cells;
        const char* blocks;
        int level;
        bool colourful;
        const char* crossed;
        const char* closed;
    };
    const Case cases[] = {
        // The documented examples.
        {"111.......", "3 2", 1, false, "10", "----------"},
        {"111.......", "3 2", 2, false, "10", "---x------"},
        {"...1111...", "4", 3, false, "1", "xxx----xxx"},
        {"...11.....", "2 2", 3, false, "00", "----------"},
        {"11.11.....", "2 2", 3, false, "11", "--x--xxxxx"},
        {"11.11.....", "2 2", 2, false, "11", "--x--x----"},
        // A row the numbers cannot match: nothing at all.
        {"1111......", "3", 3, false, "0", "----------"},
        {"1.1.1.....", "1 1", 3, false, "00", "----------"},
        // Marks narrow the places down.
        {"xxx1.xxxxx", "2", 3, false, "0", "----------"},
        {"xxx11xxxxx", "2", 3, false, "1", "----------"},
        {"..x1x.....", "1 3", 3, false, "10", "xx--------"},
        // Colours may touch; the same colour may not.
        {"1122......", "2:1 2:2 1:1", 2, true, "110", "----------"}, // next colour differs: no mark
        {"11..2.....", "2:1 1:1 1:2", 2, true, "101", "--x--x----"},
        {"11.2......", "2:1 1:1 1:2", 2, true, "000", "----------"}, // no room for the middle one
        {"..........", "10", 3, false, "0", "----------"},
        {"1111111111", "10", 3, false, "1", "----------"},
        // A hidden number ends only at a mark.
        {"111x......", "?", 3, false, "1", "----xxxxxx"},
        {"111.......", "?", 3, false, "0", "----------"},
        {".....x111x", "2 ?", 3, false, "01", "----------"},
        {".....x111.", "2 ?", 3, false, "00", "----------"},
    };
    LineLogic logic;
    for (const Case& c : cases) {
        const auto cells = Cells(c.cells);
        const auto& r = logic.Examine(cells, Blocks(c.blocks), false, c.colourful, c.level);
        EXPECT_EQ(Crossed(r), c.crossed) << c.cells << " / " << c.blocks << " level " << c.level;
        EXPECT_EQ(Closed(r, cells.size()), c.closed) << c.cells << " / " << c.blocks << " level " << c.level;
    }
}

TEST(LineLogic, MixedLinesMatchRunsToNumbers)
{
    struct Case {
        const char* cells;
        const char* blocks;
        int level;
        const char* crossed;
        const char* closed;
    };
    const Case cases[] = {
        {"...111....", "1 2 3", 3, "001", "--x---x---"},        // only 3 fits a run of three
        {"1x11x111..", "1 2 3", 3, "111", "--------xx"},
        {"..11......", "1 2 3", 2, "000", "----------"},        // 2 or 3 could be it
        {"x11x......", "1 2 3", 2, "010", "----------"},
        {"x11x1x111x", "1 2 3", 3, "111", "----------"},
    };
    LineLogic logic;
    for (const Case& c : cases) {
        const auto cells = Cells(c.cells);
        const auto& r = logic.Examine(cells, Blocks(c.blocks), true, false, c.level);
        EXPECT_EQ(Crossed(r), c.crossed) << c.cells << " / " << c.blocks;
        EXPECT_EQ(Closed(r, cells.size()), c.closed) << c.cells << " / " << c.blocks;
    }
}

TEST(LineLogic, LongLinesStayPolynomial)
{
    // 150 cells, 40 numbers of 2 with a gap each: forced only at the very
    // end. An enumerating search would never finish.
    std::string cells(150, '.');
    std::string blocks;
    for (int i = 0; i < 40; ++i) blocks += (i ? " " : "") + std::string("2");
    LineLogic logic;
    const auto& r = logic.Examine(Cells(cells), Blocks(blocks), false, false, 3);
    EXPECT_FALSE(r.contradiction);
    EXPECT_EQ(Crossed(r), std::string(40, '0'));
    for (int i = 0; i < 40; ++i) cells.replace(i * 3, 2, "11");
    const auto& full = logic.Examine(Cells(cells), Blocks(blocks), false, false, 3);
    EXPECT_EQ(Crossed(full), std::string(40, '1'));
    EXPECT_EQ(full.close.size(), 150u - 80u);
}

// ---- The engine against an exhaustive line solver -------------------------------

namespace {

using Extent = std::pair<int, int>; // [start, end)

// Every placement of the blocks that fits the cells, found by trying every
// start (and every end of a hidden block) and, for a mixed line, every order.
// A placement lists each block's extent by block index.
class Oracle {
public:
    Oracle(const std::vector<int8_t>& cells, const std::vector<LineLogic::Block>& blocks, bool mixed)
        : m_cells(cells), m_blocks(blocks), m_extent(blocks.size())
    {
        std::vector<int> order(blocks.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        do {
            m_order = order;
            Place(0, 0, -1);
        } while (mixed && std::next_permutation(order.begin(), order.end()));
    }
    const std::vector<std::vector<Extent>>& Placements() const { return m_placements; }

private:
    bool Empty(int from, int to) const
    {
        for (int i = from; i < to; ++i)
            if (m_cells[i] > 0) return false;
        return true;
    }
    bool Holds(int from, int to, int colour) const
    {
        for (int i = from; i < to; ++i)
            if (m_cells[i] != 0 && m_cells[i] != colour) return false;
        return true;
    }
    void Place(size_t t, int from, int previousColour)
    {
        const int n = int(m_cells.size());
        if (t == m_order.size()) {
            if (Empty(from, n)) m_placements.push_back(m_extent);
            return;
        }
        const LineLogic::Block& block = m_blocks[m_order[t]];
        for (int s = from + (block.colour == previousColour ? 1 : 0); s < n && Empty(from, s); ++s)
            for (int e = s + 1; e <= n; ++e) {
                if (!block.hidden && e - s != block.length) continue;
                if (!Holds(s, e, block.colour)) break;
                m_extent[m_order[t]] = {s, e};
                Place(t + 1, e, block.colour);
            }
    }

    const std::vector<int8_t>& m_cells;
    const std::vector<LineLogic::Block>& m_blocks;
    std::vector<int> m_order;
    std::vector<Extent> m_extent;
    std::vector<std::vector<Extent>> m_placements;
};

struct Expected {
    bool contradiction = false;
    std::string crossed, closed;
};

// What the engine must report, from the placements: a number is crossed out
// when its block lies at one place in every placement and is filled there
// (in a mixed line: when a run is that kind of block in every placement);
// cells are closed by the rules of the levels around such blocks.
Expected Expect(const std::vector<int8_t>& cells, const std::vector<LineLogic::Block>& blocks, bool mixed,
                bool colourful, int level)
{
    const int n = int(cells.size()), k = int(blocks.size());
    Expected want;
    want.crossed.assign(k, '0');
    want.closed.assign(n, '-');
    const Oracle oracle(cells, blocks, mixed);
    const auto& all = oracle.Placements();
    if (all.empty()) {
        want.contradiction = true;
        return want;
    }
    auto close = [&](int i) {
        if (i >= 0 && i < n && cells[i] == 0) want.closed[i] = 'x';
    };
    auto sameKind = [&](int a, int b) {
        return blocks[a].colour == blocks[b].colour && blocks[a].hidden == blocks[b].hidden &&
               (blocks[a].hidden || blocks[a].length == blocks[b].length);
    };
    if (!mixed) {
        std::vector<Extent> fixed(k, {-1, -1});
        for (int b = 0; b < k; ++b) {
            bool same = true;
            for (const auto& p : all) same = same && p[b] == all[0][b];
            bool filled = same;
            for (int i = all[0][b].first; filled && i < all[0][b].second; ++i) filled = cells[i] == blocks[b].colour;
            if (filled) fixed[b] = all[0][b], want.crossed[b] = '1';
        }
        for (int b = 0; b < k && level >= 2; ++b) {
            if (fixed[b].first < 0) continue;
            if (b == 0 || blocks[b - 1].colour == blocks[b].colour) close(fixed[b].first - 1);
            if (b == k - 1 || blocks[b + 1].colour == blocks[b].colour) close(fixed[b].second);
        }
        if (level >= 3 && k > 0) {
            if (fixed[0].first >= 0)
                for (int i = 0; i < fixed[0].first; ++i) close(i);
            for (int b = 0; b + 1 < k; ++b)
                if (fixed[b].first >= 0 && fixed[b + 1].first >= 0)
                    for (int i = fixed[b].second; i < fixed[b + 1].first; ++i) close(i);
            if (fixed[k - 1].first >= 0)
                for (int i = fixed[k - 1].second; i < n; ++i) close(i);
        }
        return want;
    }
    std::vector<int> matched(k, 0); // by the first block of each kind
    std::vector<Extent> complete;
    for (int a = 0; a < n;) {
        int z = a + 1;
        while (z < n && cells[z] == cells[a]) ++z;
        int kind = -1;
        bool exact = cells[a] > 0;
        for (const auto& p : all)
            for (int b = 0; b < k && exact; ++b) {
                if (p[b].first > a || p[b].second <= a) continue;
                int first = 0;
                while (!sameKind(first, b)) ++first;
                exact = p[b] == Extent{a, z} && (kind < 0 || kind == first);
                kind = first;
            }
        if (exact) ++matched[kind], complete.push_back({a, z});
        a = z;
    }
    int crossed = 0;
    for (int b = 0; b < k; ++b) {
        int first = 0;
        while (!sameKind(first, b)) ++first;
        if (matched[first] > 0) --matched[first], want.crossed[b] = '1', ++crossed;
    }
    if (level >= 2 && !colourful)
        for (const Extent& e : complete) close(e.first - 1), close(e.second);
    if (level >= 3 && k > 0 && crossed == k)
        for (int i = 0; i < n; ++i) close(i);
    return want;
}

// A random line: a picture with its blocks (some hidden, maybe mixed into
// ascending order), and a board that shows part of the picture, sometimes
// with wrong cells.
struct RandomLine {
    std::vector<int8_t> cells;
    std::vector<LineLogic::Block> blocks;
    bool mixed = false, colourful = false;
    int level = 3;

    explicit RandomLine(std::mt19937& rng)
    {
        const int n = 1 + int(rng() % 14), colours = 1 + int(rng() % 3);
        colourful = colours > 1;
        mixed = rng() % 3 == 0;
        level = 1 + int(rng() % 3);
        const int density = 30 + int(rng() % 50);
        std::vector<int8_t> picture(n);
        for (auto& v : picture) v = int(rng() % 100) < density ? int8_t(1 + rng() % colours) : 0;
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && picture[j] == picture[i]) ++j;
            if (picture[i] > 0) blocks.push_back({j - i, picture[i], rng() % 6 == 0});
            i = j;
        }
        if (blocks.size() > 5) blocks.resize(5); // keeps the orders to try small; the line may then not fit
        for (auto& b : blocks)
            if (b.hidden) b.length = 1;
        if (mixed)
            std::stable_sort(blocks.begin(), blocks.end(), [](const LineLogic::Block& a, const LineLogic::Block& b) {
                return (a.hidden ? 255 : a.length) < (b.hidden ? 255 : b.length);
            });
        const int shown = int(rng() % 101), wrong = rng() % 4 == 0 ? 15 : 0;
        cells.resize(n);
        for (int i = 0; i < n; ++i) {
            if (int(rng() % 100) < wrong) cells[i] = int8_t(int(rng() % (colours + 2)) - 1);
            else if (int(rng() % 100) < shown) cells[i] = picture[i] > 0 ? picture[i] : -1;
        }
    }
};

std::string Describe(const RandomLine& line)
{
    std::string s = "cells ";
    for (int8_t c : line.cells) s += c < 0 ? 'x' : c == 0 ? '.' : char('0' + c);
    s += " numbers";
    for (const auto& b : line.blocks)
        s += " " + (b.hidden ? std::string("?") : std::to_string(b.length)) + ":" + std::to_string(b.colour);
    return s + (line.mixed ? " mixed" : "") + " level " + std::to_string(line.level);
}

} // namespace

// Seeded random lines, consistent and not, of every kind: the engine's
// answer equals the one the enumeration of all placements gives.
TEST(LineLogic, AgreesWithTheExhaustiveSolver)
{
    std::mt19937 rng(20261216);
    LineLogic logic;
    int contradictions = 0, crossings = 0;
    for (int round = 0; round < Rounds(30000); ++round) {
        const RandomLine line(rng);
        const Expected want = Expect(line.cells, line.blocks, line.mixed, line.colourful, line.level);
        const auto& got = logic.Examine(line.cells, line.blocks, line.mixed, line.colourful, line.level);
        const std::string crossed = Crossed(got), closed = Closed(got, line.cells.size());
        ASSERT_EQ(got.contradiction, want.contradiction) << Describe(line);
        ASSERT_EQ(crossed, want.crossed) << Describe(line);
        ASSERT_EQ(closed, want.closed) << Describe(line);
        contradictions += want.contradiction;
        crossings += crossed.find('1') != std::string::npos;
    }
    // The table must hold both kinds of line in numbers.
    EXPECT_GT(contradictions, Rounds(3000));
    EXPECT_GT(crossings, Rounds(5000));
}

// Lines too long to enumerate, up to 254 cells over several machine words:
// the answer moves with the line when empty cells are put before it, and
// mirrors when the line is read from its other end.
TEST(LineLogic, LongLinesAnswerTheSameShiftedAndMirrored)
{
    std::mt19937 rng(20261218);
    LineLogic logic;
    int crossings = 0, closings = 0;
    for (int round = 0; round < Rounds(3000); ++round) {
        const int n = 1 + int(rng() % 190), colours = 1 + int(rng() % 2);
        std::vector<int8_t> picture(size_t(n), 0), cells(size_t(n), 0);
        for (auto& v : picture) v = rng() % 2 ? int8_t(1 + rng() % colours) : 0;
        std::vector<LineLogic::Block> blocks;
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && picture[j] == picture[i]) ++j;
            if (picture[i] > 0) blocks.push_back({j - i, picture[i], false});
            i = j;
        }
        for (auto& b : blocks)
            if (rng() % 10 == 0) b.hidden = true, b.length = 1;
        const int shown = int(rng() % 101), level = 1 + int(rng() % 3);
        for (int i = 0; i < n; ++i)
            if (int(rng() % 100) < shown) cells[i] = picture[i] > 0 ? picture[i] : -1;
        if (rng() % 8 == 0) cells[rng() % n] = int8_t(int(rng() % (colours + 2)) - 1); // maybe wrong

        const LineLogic::Result want = logic.Examine(cells, blocks, false, colours > 1, level);
        crossings += std::count(want.crossed.begin(), want.crossed.end(), 1);
        closings += int(want.close.size());
        const std::string line = "line of " + std::to_string(n) + " round " + std::to_string(round);

        const int shift = std::vector<int>{1, 7, 8, 56, 63, 64, 65}[rng() % 7];
        std::vector<int8_t> shifted(size_t(shift), -1);
        shifted.insert(shifted.end(), cells.begin(), cells.end());
        const auto& moved = logic.Examine(shifted, blocks, false, colours > 1, level);
        ASSERT_EQ(moved.contradiction, want.contradiction) << line;
        ASSERT_EQ(moved.crossed, want.crossed) << line;
        std::vector<int> close = want.close;
        for (int& i : close) i += shift;
        ASSERT_EQ(moved.close, close) << line << " shifted by " << shift;

        const std::vector<int8_t> mirrored(cells.rbegin(), cells.rend());
        const std::vector<LineLogic::Block> reversed(blocks.rbegin(), blocks.rend());
        const auto& back = logic.Examine(mirrored, reversed, false, colours > 1, level);
        ASSERT_EQ(back.contradiction, want.contradiction) << line;
        ASSERT_EQ(std::vector<uint8_t>(back.crossed.rbegin(), back.crossed.rend()), want.crossed) << line;
        close = back.close;
        for (int& i : close) i = n - 1 - i;
        std::sort(close.begin(), close.end());
        ASSERT_EQ(close, want.close) << line << " mirrored";
    }
    EXPECT_GT(crossings, Rounds(3000));
    EXPECT_GT(closings, Rounds(3000));
}

// The smallest lines on which hints once lied or fell silent.
TEST(LineLogic, LinesThatOnceLied)
{
    struct Case {
        const char* cells;
        const char* blocks;
        bool mixed;
        int level;
        bool contradiction;
        const char* crossed;
        const char* closed;
    };
    const Case cases[] = {
        // Fully decided wrong lines are contradictions, not confirmations.
        {"x1x", "1 1", false, 3, true, "00", "---"},
        {"x3xx", "1:3 1:3", false, 3, true, "00", "----"},
        {"111", "? ?", false, 3, true, "00", "---"},
        // A hidden block may be as long as the room it has.
        {"..1.", "? 1", true, 2, false, "00", "----"},
        {"11.....", "2 ?", true, 2, false, "00", "-------"},
        // A wrong mixed line is a contradiction.
        {"1x11x1..", "1 2", true, 3, true, "00", "--------"},
        {"1x11x...", "1 2", true, 3, false, "11", "-----xxx"},
        // A hidden block ends at a cell of another colour.
        {"24", "?:2 1:4", false, 3, false, "11", "--"},
        // One look settles the whole line.
        {"1.1", "?:1 1", false, 2, false, "11", "-x-"},
    };
    LineLogic logic;
    for (const Case& c : cases) {
        const auto cells = Cells(c.cells);
        const auto& r = logic.Examine(cells, Blocks(c.blocks), c.mixed, true, c.level);
        EXPECT_EQ(r.contradiction, c.contradiction) << c.cells << " / " << c.blocks;
        EXPECT_EQ(Crossed(r), c.crossed) << c.cells << " / " << c.blocks;
        EXPECT_EQ(Closed(r, cells.size()), c.closed) << c.cells << " / " << c.blocks;
    }
}

#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/PuzzleClues.h"
#include "solver/LineBits.h"
#include "solver/MixedLine.h"

// What one line's clue allows in each of its cells, over every placement of
// its blocks: a cell is a mask of the values it may still take (bit 0
// empty, bit c colour c). Blocks of different colours may touch; a hidden
// number's block may take any length from 1; the blocks of a mixed line may
// come in any order.
class LineDeduction {
public:
    // Narrows the cells to the union of all placements that fit them; false
    // when none fits (the cells are then left as they were).
    bool Narrow(const PuzzleClues::Line& blocks, uint16_t* cells, int n, bool mixed = false);
    // The same by tables of every prefix and suffix, for lines of any
    // length; Narrow takes it for lines too long for one machine word and
    // for lines with hidden numbers.
    bool NarrowByTables(const PuzzleClues::Line& blocks, uint16_t* cells, int n);
    static constexpr int kWordLine = 62;
    // Lines up to this take the bit path on 256-bit sets.
    static constexpr int kWideLine = 254;
    // Two and three words serve the lines up to these.
    static constexpr int kWideLine2 = 126;
    static constexpr int kWideLine3 = 190;
    // Where a block of an ordered line may lie over every placement that
    // fits the cells: its first and last start, its first and last end (the
    // same length apart unless the number is hidden).
    struct Range {
        int firstStart = -1, lastStart = -1, firstEnd = -1, lastEnd = -1;
        // The block lies at one place in every placement.
        bool Fixed() const { return firstStart == lastStart && firstEnd == lastEnd; }
    };
    // Each block's span; false when no placement fits. The hint engine and
    // the tutor build on it.
    bool Ranges(const PuzzleClues::Line& blocks, const uint16_t* cells, int n, std::vector<Range>& spans);
    // Longer lines whose blocks each keep to a stretch of under 64
    // positions (the clue's slack and the longest block) are narrowed a
    // word a block: each block's sets placed at its earliest start, the line
    // read forwards and backwards.
    static bool Windowed(const PuzzleClues::Line& blocks, int n);

private:
    // A line's decided cells at either end: [0, from) holds the first
    // `front` blocks, [to, n) the last `back`; `decided` when no cell is open.
    struct Ends {
        int from = 0, to = 0, front = 0, back = 0;
        bool decided = false;
    };
    // False when the decided ends do not match the blocks.
    static bool DecidedEnds(const PuzzleClues::Line& blocks, const uint16_t* cells, int n, Ends& ends);
    // The blocks between the decided ends.
    const PuzzleClues::Line& Middle(const PuzzleClues::Line& blocks, const Ends& ends);
    bool NarrowOrdered(const PuzzleClues::Line& blocks, uint16_t* cells, int n);
    bool NarrowSpan(const PuzzleClues::Line& blocks, uint16_t* cells, int n);
    // A span of cells that may all still take every value of the line: the
    // blocks packed to the left and to the right decide it exactly (a block
    // may lie anywhere between; a cell is certain only inside a block's
    // overlap). False when the blocks do not fit; else true with `done`.
    bool NarrowOpen(const PuzzleClues::Line& blocks, uint16_t* cells, int n, bool& done);
    static bool Open(const PuzzleClues::Line& blocks, const uint16_t* cells, int n);
    bool Pack(const PuzzleClues::Line& blocks, int n);
    bool NarrowMixed(const PuzzleClues::Line& blocks, uint16_t* cells, int n);
    void ForwardHidden(int j);
    void BackwardHidden(int j);
    void CoverHidden(int j, int* cover);
    void Reach(int j); // m_reach for hidden block j
    Range HiddenRange(int j) const;
    // Lines up to kWideLine cells: the same tables as bit sets (one machine
    // word up to kWordLine cells), a block at a time.
    // `rangesOnly`: the tables are built for Ranges and no cell is narrowed.
    bool NarrowByWords(const PuzzleClues::Line& blocks, uint16_t* cells, int n, bool rangesOnly = false);
    // With `spans`, each block's range there instead (moved by `shift`
    // cells), and the cells stay as they are.
    bool NarrowWindowed(const PuzzleClues::Line& blocks, uint16_t* cells, int n, Range* spans = nullptr,
                        int shift = 0);
    // One direction: block j's window starts at its earliest start (bit t
    // is position first_j − 1 + t); `pre` the positions the blocks before
    // it fit in front of, `post` those after it, `starts` its starts that fit.
    // `gap`: the block needs an empty cell before it; `fill`: the cells
    // that may take its colour.
    static bool WindowPass(const int* len, const uint8_t* gap, const uint64_t* const* fill, int k, int n, int slack,
                           int leading, const uint64_t* blank, uint64_t* pre, uint64_t* post, uint64_t* starts);
    std::vector<int> m_winLen;
    std::vector<uint8_t> m_winGap;
    std::vector<const uint64_t*> m_winFill;
    std::vector<uint64_t> m_win;
    template <class B>
    struct BitTables {
        std::vector<B> pre, suf, fit, start, end;
    };
    // Mono: one colour of blocks, the common case, compiled on its own
    // (another line passes on to the general copy).
    template <class B, bool Mono>
    bool NarrowByBits(const PuzzleClues::Line& blocks, uint16_t* cells, int n, BitTables<B>& t, bool rangesOnly);
    template <class B>
    static void RangesByBits(const PuzzleClues::Line& blocks, const BitTables<B>& t, Range* spans, int shift);
    bool Prepare(const PuzzleClues::Line& blocks, const uint16_t* cells);
    std::vector<int> m_left, m_right; // NarrowOpen's packed starts
    std::vector<int> m_open[16];      // NarrowOpen's cover counts per colour
    void Forward();
    void Backward();
    void Cover(uint16_t* cells);
    bool Fits(int j, int s) const { return m_badOf[j][s + m_len[j]] == m_badOf[j][s]; }
    bool Blank(int from, int to) const { return m_solid[to] == m_solid[from]; }
    // The blocks before j fit in front of a start at s; the blocks after j
    // behind an end at e. A block of the same colour needs an empty cell between.
    bool StartOk(int j, int s) const
    {
        if (j == 0) return Blank(0, s);
        if (!m_sameBefore[j]) return m_pre[size_t(j) * m_w + s];
        return s >= 1 && Blank(s - 1, s) && m_pre[size_t(j) * m_w + s - 1];
    }
    bool EndOk(int j, int e) const
    {
        if (j == m_k - 1) return Blank(e, m_n);
        if (!m_sameBefore[j + 1]) return m_suf[size_t(j + 1) * m_w + e];
        return e < m_n && Blank(e, e + 1) && m_suf[size_t(j + 1) * m_w + e + 1];
    }

    int m_k = 0, m_n = 0;
    size_t m_w = 0;                    // row width of the tables: n + 2
    std::vector<uint8_t> m_pre, m_suf; // the first j blocks fit [0, i); blocks j.. fit [i, n)
    std::vector<int> m_solid;          // cells before i that cannot be empty
    std::vector<int> m_bad[16];        // per colour: cells before i that cannot take it
    std::vector<int> m_cover[16];      // per colour: placements covering a cell (differences)
    std::vector<const int*> m_badOf;   // per block
    std::vector<int> m_len, m_colour;
    std::vector<uint8_t> m_sameBefore; // per block: the one before has its colour
    std::vector<int> m_first, m_last;  // per block: its earliest and latest start by the lengths alone
    std::vector<int> m_lastEnd;        // per block: the cell after its latest end
    std::vector<uint8_t> m_hidden;     // per block: a hidden number (m_len 1, the shortest)
    bool m_anyHidden = false;
    std::vector<uint8_t> m_reach[2];   // hidden blocks: a fitting start before (an end after) each cell
    MixedLine m_mixed;
    PuzzleClues::Line m_part;
    std::vector<uint16_t> m_try;
    uint16_t m_used = 0;               // colours of the blocks
    BitTables<uint64_t> m_narrow;
    BitTables<LineBitsN<2>> m_wide2;
    BitTables<LineBitsN<3>> m_wide3;
    BitTables<LineBits> m_wide;
};

#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/LineDeduction.h"
#include "solver/MixedLine.h"

// The reasoning about one line of the hint engine, on plain data: the line's
// cells (colour above 0, −1 marked empty, 0 undecided) and its blocks in line
// order. It decides which numbers are confirmed and which cells to close.
//
// Ordered and mixed lines alike are read by the solver's line kernel.
//
// Everything it reports holds in every placement of the blocks that fits the
// cells: a number is crossed out only when its block lies at the same place
// in all of them and the user has filled it, a cell is closed only when no
// placement fills it, and a line no placement fits changes nothing.
class LineLogic {
public:
    struct Block {
        int length = 1; // 1 for a hidden number
        int colour = 1;
        bool hidden = false;
    };
    struct Result {
        bool contradiction = false;
        std::vector<uint8_t> crossed; // per block, in line order
        std::vector<int> close;       // cells to mark empty, in line order
    };

    // level: the hint level (1 to 3); colourful: the page has several colours.
    const Result& Examine(const std::vector<int8_t>& cells, const std::vector<Block>& blocks, bool mixed,
                          bool colourful, int level);

private:
    // ---- ordered lines
    bool Ordered();
    // Every cell decided: each run of filled cells is exactly one block.
    bool Decided() const;
    bool SameColour(int a, int b) const { return m_blocks[a].colour == m_blocks[b].colour; }
    void Hints();

    // ---- mixed lines
    void Mixed();

    // ---- cells
    // The open cells as bits, a word per 64 cells: a fixed block is
    // confirmed when none of its cells is open, and only open cells are
    // closed.
    bool Open(int i) const { return (m_open[size_t(i) >> 6] >> (i & 63)) & 1; }
    // Bits a to b of a word.
    static uint64_t Bits(int a, int b) { return (~uint64_t(0) << a) & (~uint64_t(0) >> (63 - b)); }
    bool AnyOpen(int from, int to) const
    {
        if (from >= to) return false;
        if (from >> 6 == (to - 1) >> 6) return m_open[size_t(from) >> 6] & Bits(from & 63, (to - 1) & 63);
        return AnyOpenWide(from, to);
    }
    bool AnyOpenWide(int from, int to) const;
    // Bits of word w that lie in cells [from, last].
    static uint64_t WordPart(int w, int from, int last)
    {
        uint64_t bits = ~uint64_t(0);
        if (w == from >> 6) bits &= ~uint64_t(0) << (from & 63);
        if (w == last >> 6) bits &= ~uint64_t(0) >> (63 - (last & 63));
        return bits;
    }
    // The cells to close are marked, then listed once in line order, those
    // still open.
    void StartClosing() { std::fill(m_closing.begin(), m_closing.begin() + m_words, 0); }
    void MarkClosing(int from, int to)
    {
        from = std::max(from, 0);
        to = std::min(to, m_n);
        if (from >= to) return;
        if (from >> 6 == (to - 1) >> 6) m_closing[size_t(from) >> 6] |= Bits(from & 63, (to - 1) & 63);
        else MarkClosingWide(from, to);
    }
    void MarkClosingWide(int from, int to);
    void ListClosing();
    std::vector<uint64_t> m_closing;
    void Fail();

    const int8_t* m_cells = nullptr;
    const Block* m_blocks = nullptr;
    int m_n = 0, m_k = 0, m_level = 0;
    bool m_colourful = false;

    std::vector<uint64_t> m_open; // the line's words of it; it may hold more
    int m_words = 0;
    bool m_anyOpen = false;

    // The kernel's view of the line: its blocks and cells as masks.
    void KernelView();
    void ReadCells(uint16_t used);
    // m_open and m_anyOpen from the cells.
    void OpenCells();
    LineDeduction m_kernel;
    MixedLine m_mixed;
    PuzzleClues::Line m_kernelBlocks;
    std::vector<uint16_t> m_masks;
    uint16_t m_maskOf[256] = {}; // a cell's mask by its value
    int m_maskUsed = -1;         // the blocks' colours m_maskOf is for
    // Ordered lines: each block's span over every placement.
    std::vector<LineDeduction::Range> m_ranges;

    Result m_result;
};

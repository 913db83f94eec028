#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/LineDeduction.h"

// The reasoning about one line of the hint engine, on plain data: the line's
// cells (colour above 0, −1 marked empty, 0 undecided) and its blocks in line
// order. It decides which numbers are confirmed and which cells to close.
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

    // Mixed lines are searched over how many numbers of each kind lie in
    // front of a cell; a line whose states times cells exceed this is left
    // without hints rather than slowing the board down.
    static constexpr size_t kMixedStateLimit = size_t(1) << 18;

private:
    // ---- ordered lines
    bool Ordered();
    bool Decided();
    bool SameColour(int a, int b) const { return m_blocks[a].colour == m_blocks[b].colour; }
    void Hints();

    // ---- mixed lines
    void Mixed();
    struct Class {
        int colour, length, count, radix;
        bool hidden;
        std::vector<int> blocks; // in line order
    };
    void BuildClasses();
    void MixedFill(bool reversed, std::vector<uint8_t>& gap, std::vector<uint16_t>& ends);
    bool MixedStart(bool reversed, size_t state, int colour, int x) const;
    bool MixedPlaced(size_t state, int cls, int s, int e) const;
    bool MixedCrosses(int cls, int boundary) const; // some placement of the class spans cells boundary−1 and boundary
    int MixedExactClass(int colour, int from, int to) const;

    // ---- cells
    bool CanEmpty(int i) const { return m_cells[i] <= 0; }
    // No mark and no other colour in [from, to).
    bool Fits(int colour, int from, int to) const
    {
        const int* bad = m_bad[colour].data();
        return bad[to] == bad[from];
    }
    bool NoFilled(int from, int to) const { return m_filled[to] == m_filled[from]; }
    void CountCells();
    void CountBadCells();
    void Close(int i);
    void Fail();

    const int8_t* m_cells = nullptr;
    const Block* m_blocks = nullptr;
    int m_n = 0, m_k = 0, m_level = 0;
    bool m_colourful = false;

    std::vector<int> m_filled;  // filled cells before i
    int m_decided = 0;          // cells filled or marked
    std::vector<int> m_bad[16]; // per colour: cells before i a block of it may not cover
    uint32_t m_badReady = 0;

    // Ordered lines: the kernel's view of the line and each block's forced
    // extent (−1 when it is not forced).
    LineDeduction m_kernel;
    PuzzleClues::Line m_kernelBlocks;
    std::vector<uint16_t> m_masks;
    std::vector<LineDeduction::Extent> m_extents;
    std::vector<int> m_pos, m_end;

    // Mixed lines.
    std::vector<Class> m_classes;
    std::vector<uint8_t> m_digits; // per state, the count of each class used
    std::vector<uint8_t> m_gap[2];
    std::vector<uint16_t> m_ends[2];
    std::vector<uint8_t> m_run;
    size_t m_states = 0, m_full = 0;

    std::vector<uint8_t> m_closing;
    Result m_result;
};

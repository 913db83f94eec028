#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/PuzzleClues.h"

// A mixed line: its blocks may lie in any order. Searched over how many
// blocks of each kind (colour, length, hidden) lie in front of a cell,
// never over the orders themselves, so eight different numbers cost no
// more than a few thousand states. Cells are masks of the values a cell may
// still take (bit 0 empty, bit c colour c), as in the line kernel.
//
// The same tables are filled from both ends of the line; a block of a kind
// may lie at [s, e) when the part in front of it and the part behind it can
// both be completed with the other blocks.
class MixedLine {
public:
    enum class Fit { Yes, No, TooLarge };
    struct Kind {
        int colour, length, count, radix; // length 0: a hidden number
        std::vector<int> blocks;          // in line order
        bool Hidden() const { return length == 0; }
    };

    // Searches the line; TooLarge when the states times the cells exceed
    // kStateLimit (nothing is then known).
    Fit Search(const PuzzleClues::Line& blocks, const uint16_t* cells, int n);
    // After a search that fits: narrows the cells to what some arrangement gives them.
    void Narrow(uint16_t* cells);

    // After a search that fits: the kinds, and questions about them.
    const std::vector<Kind>& Kinds() const { return m_kinds; }
    // Some block of the kind may lie across cells boundary − 1 and boundary.
    bool Crosses(int kind, int boundary) const;
    // The only kind whose block may lie exactly at [from, to) of this colour;
    // −1 when none, −2 when several.
    int ExactKind(int colour, int from, int to) const;

    // Memory and time stay bounded: about 6 bytes per state and cell.
    static constexpr size_t kStateLimit = size_t(1) << 20;

private:
    void BuildKinds(const PuzzleClues::Line& blocks);
    void Fill(bool reversed);
    bool CanStart(bool reversed, size_t state, int colour, int x) const
    {
        const size_t at = state * m_w + size_t(x);
        return m_gap[reversed][at] || (m_ends[reversed][at] & ~(1u << colour));
    }
    bool Complete(bool reversed, size_t state, int x) const
    {
        const size_t at = state * m_w + size_t(x);
        return m_gap[reversed][at] || m_ends[reversed][at];
    }
    bool Placed(size_t state, int kind, int s, int e) const;
    bool Fits(int colour, int from, int to) const { return m_bad[colour][to] == m_bad[colour][from]; }
    bool Left(size_t state, int kind) const { return m_digits[state * m_kinds.size() + size_t(kind)] < m_kinds[kind].count; }

    const uint16_t* m_cells = nullptr;
    int m_n = 0;
    size_t m_w = 0; // n + 1
    std::vector<Kind> m_kinds;
    size_t m_states = 0, m_full = 0;
    std::vector<uint8_t> m_digits;   // per state, the count of each kind used
    std::vector<uint8_t> m_gap[2];   // per state and cell: a complete part ending in an empty cell (or none)
    std::vector<uint16_t> m_ends[2]; // per state and cell: colours of a block ending just there
    std::vector<uint8_t> m_run;
    std::vector<int> m_bad[16]; // per colour: cells before i that cannot take it
    std::vector<int> m_cover[16];
    // Narrow's buffers, kept between lines: the solver narrows a line many times.
    std::vector<uint16_t> m_mask;
    std::vector<uint8_t> m_front, m_back;
};

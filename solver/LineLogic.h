#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The reasoning about one line of the hint engine, on plain data: the line's
// cells (colour above 0, −1 marked empty, 0 undecided) and its blocks in line
// order. It decides which numbers are confirmed and which cells to close.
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
    struct Placement {
        int earliest = 0, latest = -1, position = -1;
    };
    struct Run {
        int length, start, colour;
    };

    bool FixedEnds();
    void Bounds();
    // Starts outside a block's bounds are never set in the table.
    bool Allowed(int b, int s) const { return s >= 0 && s < m_n && m_allowed[size_t(b) * m_n + s]; }
    bool ForcedPositions();
    void ColourRuns();
    void Hints();
    void Mixed();
    void FindRuns();

    bool Filled(int i) const { return m_cells[i] > 0; }
    int NextEmpty(int i) const;
    // No mark and no other colour in [from, to).
    bool FreeOfOthers(int from, int to, int colour) const
    {
        const std::vector<int>& bad = m_bad[colour];
        return bad[to] == bad[from];
    }
    void CountBadCells();
    bool Separated(int a, int b) const; // blocks a and b share a colour
    bool PrefixFits(int t, int s) const;
    bool SuffixFits(int t, int e) const;
    bool HiddenEndOk(int b, int s, int e) const;
    bool EndsAt(int t, int x) const;   // active block t can end just before x
    bool StartsAt(int t, int x) const; // active block t and the rest can start at x
    bool NoFilled(int from, int to) const { return m_filled[to] == m_filled[from]; }
    void BuildPrefix();
    void BuildSuffix();
    void Close(int i);
    void Fail();

    const std::vector<int8_t>* m_cellsRef = nullptr;
    const int8_t* m_cells = nullptr;
    const std::vector<Block>* m_blocksRef = nullptr;
    int m_n = 0, m_k = 0, m_level = 0;
    bool m_colourful = false;
    int m_activeStart = 0, m_activeEnd = 0, m_firstActive = 0, m_lastActive = -1;
    std::vector<Placement> m_place;
    std::vector<uint8_t> m_allowed; // m_k rows of m_n
    std::vector<uint8_t> m_prefix, m_suffix; // (active + 1) rows of (m_n + 2)
    std::vector<Run> m_runs;
    std::vector<uint8_t> m_closing;
    std::vector<int> m_filled; // filled cells before i
    std::vector<int> m_bad[16]; // per colour: cells before i that a block of it may not cover
    Result m_result;
};

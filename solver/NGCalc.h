#pragma once
#include <utility>
#include <vector>

#include "solver/LineLogic.h"

class NGPage;
struct CellRect;

// The hint engine of the ordinary mode: after an edit it confirms what the
// user achieved in the lines the edit touched, crossing out numbers and
// closing cells as edits of the current step. Works on displayed lines.
class NGCalc {
public:
    explicit NGCalc(NGPage& page);
    ~NGCalc() = default;

    // Examines the lines crossing the rectangle (all lines without one) until
    // a pass changes nothing, at the reader's hint level (the TipLevel option).
    void Run(const CellRect* changed, int level);

private:
    struct LineRecord {
        bool built = false; // blocks are read from the clues when first examined
        bool dirty = false;
        int side = 0; // 0 column, 1 row
        int index = 0;
        bool mixed = false;
        std::vector<LineLogic::Block> blocks;
        std::vector<std::pair<int, int>> addresses; // command address of each block's number
    };

    bool Examine(LineRecord& line, int level);
    void Build(LineRecord& line);
    void ReadCells(const LineRecord& line);
    void SetMark(const std::pair<int, int>& address, bool marked);

    NGPage& m_page;
    bool m_colourful;
    std::vector<LineRecord> m_lines[2];
    std::vector<int8_t> m_cells;
    LineLogic m_logic;
};

/*
 * Applies the findings of the line logic to the page: numbers are marked or unmarked and cells are
 * closed. Run flags the lines to look at and repeats passes over them; Examine reads one line,
 * asks the logic and writes the result back. Closing a cell flags the line crossing it, which is
 * how a finding spreads over the board. The clues of a line are read once and kept, so a record
 * does not follow later changes to them.
 */
#include "solver/NGCalc.h"
#include "model/NGPage.h"

NGCalc::NGCalc(NGPage& page)
    : m_page(page), m_colourful(page.colourCount > 1)
{
    const int counts[2] = {page.DisplayWidth(), page.DisplayHeight()};
    for (int side = 0; side < 2; ++side) {
        m_lines[side].resize(counts[side]);
        for (int i = 0; i < counts[side]; ++i) {
            m_lines[side][i].side = side;
            m_lines[side][i].index = i;
        }
    }
}

void NGCalc::Build(LineRecord& line)
{
    // Build appends to the block list, so the flag must keep it from running twice on a record.
    line.built = true;
    const ClueLine clue = m_page.GetClueLine(line.side, line.index);
    line.mixed = clue.mixed != 0;
    const int count = int(clue.numbers.size());
    for (int b = 0; b < count; ++b) {
        const ClueNumber& n = clue.numbers[count - 1 - b]; // line order starts at the line's start
        // A length below 1 as a signed byte means hidden; the block then carries length 1 beside
        // its flag.
        const bool hidden = int8_t(n.length) < 1;
        line.blocks.push_back({hidden ? 1 : int(n.length), int(n.colour), hidden});
        // Kept in step with the blocks, so that index b finds both a block's result and its
        // number.
        line.addresses.push_back(m_page.NumberAddress(line.side, line.index, count - 1 - b));
    }
}

void NGCalc::Run(const CellRect* changed, int level)
{
    if (level <= 0) return;
    for (int side = 0; side < 2; ++side)
        for (LineRecord& line : m_lines[side]) {
            if (!changed) {
                line.dirty = true;
                continue;
            }
            // A rectangle with x 3 and width 2 flags columns 3 and 4; rows go by y and height.
            const int from = side == 0 ? changed->x : changed->y;
            const int size = side == 0 ? changed->width : changed->height;
            line.dirty = line.index >= from && line.index < from + size;
        }
    for (bool changedSomething = true; changedSomething;) {
        changedSomething = false;
        // Rows go first, so columns they flag are examined in the same pass. Rows flagged by
        // columns wait for the next pass, which the returned true ensures.
        for (int side : {1, 0})
            for (LineRecord& line : m_lines[side])
                if (line.dirty) changedSomething |= Examine(line, level);
    }
}

void NGCalc::ReadCells(const LineRecord& line)
{
    const int length = line.side == 0 ? m_page.DisplayHeight() : m_page.DisplayWidth();
    m_cells.resize(length);
    for (int i = 0; i < length; ++i) {
        const int dx = line.side == 0 ? line.index : i, dy = line.side == 0 ? i : line.index;
        m_cells[i] = m_page.BoardCell(dx, dy);
    }
}

void NGCalc::SetMark(const std::pair<int, int>& address, bool marked)
{
    const ClueNumber* number = m_page.board.NumberAt(address.first, address.second);
    if (!number || (number->marked != 0) == marked) return; // already so: nothing to record
    m_page.board.ApplyCell(address.first, address.second, marked ? 1 : 0);
}

bool NGCalc::Examine(LineRecord& line, int level)
{
    line.dirty = false;
    if (!line.built) Build(line);
    if (line.blocks.empty()) return false;
    ReadCells(line);
    const LineLogic::Result& result = m_logic.Examine(m_cells, line.blocks, line.mixed, m_colourful, level);
    // Setting each number straight to its outcome leaves the step as clearing
    // then re-marking would: the two changes of a number merge away.
    for (size_t b = 0; b < line.blocks.size(); ++b) SetMark(line.addresses[b], result.crossed[b] != 0);
    for (int i : result.close) {
        const int dx = line.side == 0 ? line.index : i, dy = line.side == 0 ? i : line.index;
        m_page.SetCell(dx, dy, -1);
        m_lines[1 - line.side][i].dirty = true;
    }
    // Marks alone change no cell, so they give the crossing lines nothing new to examine.
    if (result.close.empty()) return false;
    m_page.Commit();
    // The line itself is not looked at again: it only closed cells that no
    // placement fills, so a second look would find the same.
    return true;
}

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "model/PuzzleClues.h"
#include "solver/LineCache.h"
#include "solver/LineDeduction.h"

// Line logic over a whole grid, for the solver and the tutor alike: the
// queued lines are narrowed by the line kernel, each change queues the
// crossing line, until nothing changes or a line fits no placement. Cells
// are masks of the values they may take (bit 0 empty, bit c colour c);
// lines 0..h−1 are the rows, h.. the columns. Every change is kept on a
// trail, so a trial (a probe, a search branch) is taken back by Undo.
class LinePropagator {
public:
    // The grid of these clues with the given cells; nothing queued. The
    // clues must outlive the propagator's use of them.
    void Start(const PuzzleClues& clues, std::vector<uint16_t> cells);
    uint16_t Cell(int cell) const { return m_cells[size_t(cell)]; }
    const std::vector<uint16_t>& Cells() const { return m_cells; }
    int Undecided() const { return m_undecided; }
    int Width() const { return m_w; }
    int Height() const { return m_h; }

    // Sets a cell's mask (on the trail); false when no value is left.
    bool Set(int cell, uint16_t mask);
    void Enqueue(int line);
    void EnqueueAll();
    // The cell's row and column.
    void EnqueueCrossing(int cell);
    // Narrows the queued lines until none is left. False when a line fits no
    // placement (FailedLine() names it) or `stop`, asked before each line,
    // says to stop (FailedLine() is then −1); the queue is empty after.
    bool Propagate(const std::function<bool()>& stop = {});
    int FailedLine() const { return m_failed; }

    // The trail: (cell, mask before) of every change since Start.
    size_t Mark() const { return m_trail.size(); }
    const std::vector<std::pair<int, uint16_t>>& Trail() const { return m_trail; }
    void Undo(size_t mark);

private:
    bool SolveLine(int line);

    const PuzzleClues* m_clues = nullptr;
    int m_w = 0, m_h = 0;
    std::vector<uint16_t> m_cells;
    int m_undecided = 0;
    std::vector<std::pair<int, uint16_t>> m_trail;
    std::vector<int> m_queue;
    std::vector<uint8_t> m_queued;
    int m_failed = -1;
    std::vector<uint16_t> m_line, m_before;
    LineDeduction m_kernel;
    LineCache m_cache;
};

/*
 * Narrows a grid of value masks through a queue of lines, writing changes through Set so that Undo
 * can reverse them. Start must come first, since it points to the clues and sizes the tables; the
 * caller then queues lines and runs Propagate. SolveLine takes a line's result from the cache or
 * the kernel and queues the lines that cross its changed cells. A failure leaves the cells partly
 * narrowed, so a caller that wants them back takes a mark beforehand.
 */
#include "solver/LinePropagator.h"

namespace {

bool Single(uint16_t mask)
{
    return mask != 0 && (mask & (mask - 1)) == 0;
}

} // namespace

void LinePropagator::Start(const PuzzleClues& clues, std::vector<uint16_t> cells)
{
    m_clues = &clues;
    m_w = clues.width;
    m_h = clues.height;
    m_cells = std::move(cells);
    m_undecided = 0;
    for (uint16_t c : m_cells) m_undecided += !Single(c);
    m_trail.clear();
    m_queue.clear();
    m_queued.assign(size_t(m_w + m_h), 0);
    m_failed = -1;
    m_cache.Clear();
}

bool LinePropagator::Set(int cell, uint16_t mask)
{
    const uint16_t old = m_cells[size_t(cell)];
    if (mask == old) return true;
    m_trail.emplace_back(cell, old);
    m_cells[size_t(cell)] = mask;
    // An empty mask counts as undecided too; going from 0b110 to 0b010 adds 0 − 1.
    m_undecided += int(!Single(mask)) - int(!Single(old));
    return mask != 0;
}

void LinePropagator::Undo(size_t mark)
{
    while (m_trail.size() > mark) {
        const auto [cell, old] = m_trail.back();
        m_trail.pop_back();
        m_undecided += int(!Single(old)) - int(!Single(m_cells[size_t(cell)]));
        m_cells[size_t(cell)] = old;
    }
}

void LinePropagator::Enqueue(int line)
{
    if (m_queued[size_t(line)]) return;
    m_queued[size_t(line)] = 1;
    m_queue.push_back(line);
}

void LinePropagator::EnqueueAll()
{
    for (int line = 0; line < m_w + m_h; ++line) Enqueue(line);
}

void LinePropagator::EnqueueCrossing(int cell)
{
    Enqueue(cell / m_w);
    Enqueue(m_h + cell % m_w);
}

bool LinePropagator::SolveLine(int line)
{
    const bool row = line < m_h;
    const int n = row ? m_w : m_h;
    const size_t first = row ? size_t(line) * size_t(m_w) : size_t(line - m_h);
    const size_t step = row ? 1 : size_t(m_w);
    m_line.resize(size_t(n));
    for (int i = 0; i < n; ++i) m_line[i] = m_cells[first + size_t(i) * step];
    const PuzzleClues::Line& blocks = row ? m_clues->rows[size_t(line)] : m_clues->columns[size_t(line - m_h)];
    bool fits;
    if (!m_cache.Find(line, m_line.data(), n, fits)) {
        // Narrow overwrites m_line, and the cache needs the input as its key.
        m_before = m_line;
        const bool mixed = row ? m_clues->RowMixed(line) : m_clues->ColumnMixed(line - m_h);
        fits = m_kernel.Narrow(blocks, m_line.data(), n, mixed);
        m_cache.Store(line, m_before.data(), m_line.data(), n, fits);
    }
    if (!fits) return false;
    for (int i = 0; i < n; ++i) {
        const int cell = int(first + size_t(i) * step);
        if (m_line[i] == m_cells[size_t(cell)]) continue;
        if (!Set(cell, m_line[i])) return false;
        Enqueue(row ? m_h + i : i);
    }
    return true;
}

bool LinePropagator::Propagate(const std::function<bool()>& stop)
{
    m_failed = -1;
    bool ok = true;
    for (size_t at = 0; at < m_queue.size() && ok; ++at) {
        const int line = m_queue[at];
        // Cleared before solving, so that a later change in a crossing line can queue this line
        // again.
        m_queued[size_t(line)] = 0;
        if (stop && stop()) {
            ok = false;
        } else if (!SolveLine(line)) {
            ok = false;
            m_failed = line;
        }
        // The queue is dropped below; a flag left set would make Enqueue ignore that line from
        // then on.
        if (!ok)
            for (size_t rest = at + 1; rest < m_queue.size(); ++rest) m_queued[size_t(m_queue[rest])] = 0;
    }
    m_queue.clear();
    return ok;
}

#include "solver/NonogramSolver.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

constexpr int kMaxSide = 4096;
// Nodes of the first, plain search for two solutions.
constexpr uint64_t kQuickNodes = 256;

bool Single(uint16_t mask)
{
    return mask != 0 && (mask & (mask - 1)) == 0;
}

uint16_t ColoursOf(const PuzzleClues::Line& line)
{
    uint16_t mask = 0;
    for (const PuzzleClues::Block& b : line)
        if (b.colour >= 1 && b.colour <= 15) mask |= uint16_t(1u << b.colour);
    return mask;
}

} // namespace

NonogramSolver::Result NonogramSolver::Solve(const PuzzleClues& clues, const std::atomic<bool>* cancel, Progress progress)
{
    Result result;
    m_cancel = cancel;
    m_progress = std::move(progress);
    m_cancelled = false;
    m_work = 0;
    m_probes = 0;
    if (Stopped()) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    if (!Consistent(clues)) return result;
    m_clues = &clues;
    m_w = clues.width;
    m_h = clues.height;
    const size_t cells = size_t(m_w) * m_h;
    m_cells.assign(cells, 1);
    m_undecided = 0;
    for (int y = 0; y < m_h; ++y) {
        const uint16_t row = ColoursOf(clues.rows[y]);
        for (int x = 0; x < m_w; ++x) {
            uint16_t& cell = m_cells[size_t(y) * m_w + x];
            cell = uint16_t(1 | (row & ColoursOf(clues.columns[x])));
            m_undecided += !Single(cell);
        }
    }
    m_cache.Clear();
    m_trail.clear();
    m_queue.clear();
    m_queued.assign(size_t(m_w + m_h), 0);
    for (int line = 0; line < m_w + m_h; ++line) Enqueue(line);
    m_union.assign(cells, 0);
    m_hits.assign(cells, 0);
    m_stamp.assign(cells, 0);
    m_epoch = 0;

    auto finish = [&](Outcome outcome) {
        result.outcome = m_cancelled ? Outcome::Cancelled : outcome;
        if (result.outcome == Outcome::Unique && result.solution.empty()) result.solution = Picture();
        return result;
    };
    if (!Propagate()) return finish(Outcome::NoSolution);
    if (Solved()) return finish(Outcome::Unique);
    // Most puzzles with several solutions show two at once; no logic could
    // settle those, so they need not wait for probing.
    if (TwoSolutions(result)) return finish(Outcome::Several);
    result.method = Method::Probing;
    int branch = -1;
    const bool fits = ProbeNode(branch);
    result.probes = m_probes;
    if (!fits) return finish(Outcome::NoSolution);
    if (branch < 0) return finish(Outcome::Unique);
    result.method = Method::Search;
    const int found = Search(result, true, 0, branch);
    result.probes = m_probes;
    if (found < 2) result.second.clear();
    return finish(found == 0 ? Outcome::NoSolution : found == 1 ? Outcome::Unique : Outcome::Several);
}

bool NonogramSolver::Consistent(const PuzzleClues& clues) const
{
    if (clues.width < 1 || clues.height < 1 || clues.width > kMaxSide || clues.height > kMaxSide) return false;
    if (int(clues.rows.size()) != clues.height || int(clues.columns.size()) != clues.width) return false;
    // Each colour fills as many cells counted by rows as by columns.
    int64_t total[16] = {};
    for (int side = 0; side < 2; ++side)
        for (const PuzzleClues::Line& line : side ? clues.columns : clues.rows)
            for (const PuzzleClues::Block& b : line) {
                if (b.colour < 1 || b.colour > 15 || b.length < 1) return false;
                total[b.colour] += side ? -b.length : b.length;
            }
    for (int64_t t : total)
        if (t != 0) return false;
    return true;
}

void NonogramSolver::Enqueue(int line)
{
    if (m_queued[line]) return;
    m_queued[line] = 1;
    m_queue.push_back(line);
}

bool NonogramSolver::SetMask(int cell, uint16_t mask)
{
    const uint16_t old = m_cells[cell];
    if (mask == old) return true;
    m_trail.emplace_back(cell, old);
    m_cells[cell] = mask;
    if (Single(mask)) --m_undecided;
    return mask != 0;
}

void NonogramSolver::Undo(size_t mark)
{
    while (m_trail.size() > mark) {
        const auto [cell, old] = m_trail.back();
        m_trail.pop_back();
        if (Single(m_cells[cell])) ++m_undecided;
        m_cells[cell] = old;
    }
}

bool NonogramSolver::Stopped()
{
    if (!m_cancelled && m_cancel && m_cancel->load(std::memory_order_relaxed)) m_cancelled = true;
    return m_cancelled;
}

// Lines 0..h-1 are rows, h.. are columns.
bool NonogramSolver::SolveLine(int line)
{
    const bool row = line < m_h;
    const int n = row ? m_w : m_h;
    const size_t first = row ? size_t(line) * m_w : size_t(line - m_h);
    const size_t step = row ? 1 : size_t(m_w);
    m_line.resize(size_t(n));
    for (int i = 0; i < n; ++i) m_line[i] = m_cells[first + i * step];
    const PuzzleClues::Line& blocks = row ? m_clues->rows[line] : m_clues->columns[line - m_h];
    bool fits;
    if (!m_cache.Find(line, m_line.data(), n, fits)) {
        m_before = m_line;
        fits = m_deduction.Narrow(blocks, m_line.data(), n);
        m_cache.Store(line, m_before.data(), m_line.data(), n, fits);
    }
    if (!fits) return false;
    for (int i = 0; i < n; ++i) {
        const int cell = int(first + i * step);
        if (m_line[i] == m_cells[cell]) continue;
        if (!SetMask(cell, m_line[i])) return false;
        Enqueue(row ? m_h + i : i);
    }
    return true;
}

bool NonogramSolver::Propagate()
{
    bool ok = true;
    for (size_t at = 0; at < m_queue.size(); ++at) {
        const int line = m_queue[at];
        m_queued[line] = 0;
        if ((++m_work & 4095) == 0) {
            if (Stopped()) ok = false;
            else if (m_progress) m_progress(m_work);
        }
        if (!ok || !SolveLine(line)) {
            ok = false;
            for (size_t rest = at + 1; rest < m_queue.size(); ++rest) m_queued[m_queue[rest]] = 0;
            break;
        }
    }
    m_queue.clear();
    return ok;
}

bool NonogramSolver::ProbeCell(int cell, bool& changed, size_t* score)
{
    const uint16_t mask = m_cells[cell];
    const int x = cell % m_w, y = cell / m_w;
    uint16_t allowed = 0;
    uint32_t outcomes = 0;
    const uint32_t round = m_epoch + 1;
    ++m_probes;
    for (uint16_t rest = mask; rest; rest &= uint16_t(rest - 1)) {
        const uint16_t value = uint16_t(rest & -rest);
        const size_t mark = m_trail.size();
        SetMask(cell, value);
        Enqueue(y);
        Enqueue(m_h + x);
        const bool fits = Propagate();
        if (m_cancelled) {
            Undo(mark);
            return false;
        }
        if (fits) {
            if (score) *score += m_trail.size() - mark;
            allowed |= value;
            ++outcomes;
            ++m_epoch;
            for (size_t t = mark; t < m_trail.size(); ++t) {
                const int c = m_trail[t].first;
                if (m_stamp[c] == m_epoch) continue;
                if (m_stamp[c] < round) {
                    m_hits[c] = 0;
                    m_union[c] = 0;
                    m_touched.push_back(c);
                }
                m_stamp[c] = m_epoch;
                ++m_hits[c];
                m_union[c] |= m_cells[c];
            }
        }
        Undo(mark);
    }
    if (outcomes == 0) return false; // every value contradicts: this state has no solution
    // Kept: what every value that fits agrees on.
    for (int c : m_touched) {
        const uint16_t keep = m_union[c] & m_cells[c];
        if (m_hits[c] != outcomes || keep == m_cells[c]) continue;
        SetMask(c, keep);
        Enqueue(c / m_w);
        Enqueue(m_h + c % m_w);
        changed = true;
    }
    m_touched.clear();
    return Propagate();
}

// Probes the undecided cells next to decided ones (or the border), where a
// value tells most, until nothing more follows; picks the cell whose values
// decide most cells together. False when the node has no solution; −1 as the cell
// when it is solved.
bool NonogramSolver::ProbeNode(int& branch)
{
    for (bool changed = true; changed;) {
        changed = false;
        size_t best = 0;
        branch = -1;
        for (int cell = 0; cell < m_w * m_h; ++cell) {
            if (Single(m_cells[cell]) || !NextToDecided(cell)) continue;
            size_t score = 0;
            bool fixed = false;
            if (!ProbeCell(cell, fixed, &score)) return false;
            if (Solved()) return branch = -1, true;
            changed |= fixed;
            if (!fixed && (branch < 0 || score > best)) {
                branch = cell;
                best = score;
            }
        }
    }
    if (branch < 0) branch = BranchCell();
    return true;
}

bool NonogramSolver::NextToDecided(int cell) const
{
    const int x = cell % m_w, y = cell / m_w;
    return x == 0 || x == m_w - 1 || y == 0 || y == m_h - 1 || Single(m_cells[cell - 1]) ||
           Single(m_cells[cell + 1]) || Single(m_cells[cell - m_w]) || Single(m_cells[cell + m_w]);
}

// A short plain search: a puzzle with many solutions mostly shows two of
// them at once, and no logic could settle it, so it need not wait for
// probing.
bool NonogramSolver::TwoSolutions(Result& result)
{
    const bool several = Search(result, false, kQuickNodes) == 2;
    result.method = Method::Search;
    if (!several) {
        result.solution.clear();
        result.second.clear();
    }
    return several;
}

int NonogramSolver::BranchCell() const
{
    // The undecided cell with the fewest values, then the most decided
    // neighbours: its choice tells the lines around it the most.
    int best = -1, bestScore = -1;
    for (int cell = 0; cell < m_w * m_h; ++cell) {
        const uint16_t mask = m_cells[cell];
        if (Single(mask)) continue;
        const int x = cell % m_w, y = cell / m_w;
        int values = 0;
        for (uint16_t m = mask; m; m &= uint16_t(m - 1)) ++values;
        int score = (16 - values) * 8;
        score += x == 0 || Single(m_cells[cell - 1]);
        score += x == m_w - 1 || Single(m_cells[cell + 1]);
        score += y == 0 || Single(m_cells[cell - m_w]);
        score += y == m_h - 1 || Single(m_cells[cell + m_w]);
        if (score > bestScore) {
            best = cell;
            bestScore = score;
        }
    }
    return best;
}

// Depth-first over the values of one cell at a time, until two solutions.
// Without probing the nodes are cheap; `budget` bounds them (0: none).
// `first`: the root's cell when the root is already probed.
// Answers the solutions found, or −1 when the budget ran out first; the
// cells are as before either way.
int NonogramSolver::Search(Result& result, bool probeNodes, uint64_t budget, int first)
{
    struct Frame {
        int cell;
        uint16_t left;
        size_t mark;
    };
    const size_t root = m_trail.size();
    std::vector<Frame> stack;
    int found = 0;
    uint64_t nodes = 0;
    auto record = [&] { (found++ == 0 ? result.solution : result.second) = Picture(); };
    // A node's own deductions stay while its values are tried.
    auto open = [&] {
        int cell = first;
        first = -1;
        if (cell >= 0) {
            stack.push_back({cell, m_cells[cell], m_trail.size()});
            return;
        }
        if (probeNodes && !ProbeNode(cell)) return;
        if (!probeNodes) cell = BranchCell();
        if (cell < 0) return record();
        stack.push_back({cell, m_cells[cell], m_trail.size()});
    };
    open();
    while (!stack.empty() && found < 2 && !Stopped()) {
        Frame& f = stack.back();
        Undo(f.mark);
        if (f.left == 0) {
            stack.pop_back();
            continue;
        }
        if (budget && nodes == budget) break;
        // Colours before the background.
        const uint16_t value = (f.left & ~1u) ? uint16_t(f.left & -(f.left & ~1u)) : uint16_t(1);
        f.left &= uint16_t(~value);
        const int cell = f.cell;
        if ((++nodes & 63) == 0 && m_progress) m_progress(result.nodes + nodes);
        SetMask(cell, value);
        Enqueue(cell / m_w);
        Enqueue(m_h + cell % m_w);
        if (!Propagate()) continue;
        if (Solved()) record();
        else open();
    }
    Undo(root);
    result.nodes += nodes;
    return found < 2 && !stack.empty() ? -1 : found;
}

bool NonogramSolver::Solved() const
{
    return m_undecided == 0;
}

std::vector<uint8_t> NonogramSolver::Picture() const
{
    std::vector<uint8_t> picture(m_cells.size());
    for (size_t i = 0; i < m_cells.size(); ++i) picture[i] = uint8_t(std::countr_zero(m_cells[i]));
    return picture;
}

#include "solver/NonogramSolver.h"
#include "solver/SatSearch.h"
#include "base/ProcessMemory.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

constexpr int kMaxSide = 4096;
// Nodes of the first, plain search for two solutions.
constexpr uint64_t kQuickNodes = 64;
// Nodes of the first probing search before it starts again.
constexpr uint64_t kFirstRun = 64;
// The largest budget of that search before the SAT solver takes over.
constexpr uint64_t kSatAfter = 64;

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
    return Solve(clues, cancel, std::move(progress), Limits());
}

NonogramSolver::Result NonogramSolver::Solve(const PuzzleClues& clues, const std::atomic<bool>* cancel, Progress progress,
                                             Limits limits)
{
    Result result;
    m_cancel = cancel;
    m_progress = std::move(progress);
    m_cancelled = false;
    m_stopped = Outcome::Cancelled;
    m_limits = limits;
    m_memoryRead = std::chrono::steady_clock::now();
    m_deadline = m_memoryRead + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(limits.seconds > 0 ? limits.seconds : 1e9));
    m_memoryAtStart = ProcessMemory::Resident();
    m_checks = 0;
    m_work = 0;
    m_probes = 0;
    m_nodes = 0;
    if (Stopped()) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    if (!Consistent(clues, result.why)) return result;
    m_clues = &clues;
    m_w = clues.width;
    m_h = clues.height;
    const size_t cells = size_t(m_w) * m_h;
    std::vector<uint16_t> start(cells, 1);
    for (int y = 0; y < m_h; ++y) {
        const uint16_t row = ColoursOf(clues.rows[y]);
        for (int x = 0; x < m_w; ++x) start[size_t(y) * m_w + x] = uint16_t(1 | (row & ColoursOf(clues.columns[x])));
    }
    m_grid.Start(clues, std::move(start));
    m_grid.EnqueueAll();
    m_union.assign(cells, 0);
    m_hits.assign(cells, 0);
    m_stamp.assign(cells, 0);
    m_epoch = 0;

    m_found.clear();

    // Every solution met on the way counts, found by search or by a probe;
    // once the search has seen the whole tree the count is exact.
    auto finish = [&](Outcome outcome) {
        if (m_found.size() >= 2) {
            outcome = Outcome::Several;
            result.method = Method::Search; // no logic settles a puzzle with several solutions
        }
        result.outcome = m_cancelled ? m_stopped : outcome;
        if (result.outcome != Outcome::NoSolution) result.why.clear();
        if (result.outcome == Outcome::Unique) result.solution = Solved() ? Picture() : m_found[0];
        if (result.outcome == Outcome::Several) {
            result.solution = m_found[0];
            result.second = m_found[1];
        }
        result.probes = m_probes;
        return result;
    };
    if (!Propagate()) {
        if (!m_cancelled) result.why = LineWhy(m_grid.FailedLine());
        return finish(Outcome::NoSolution);
    }
    if (Solved()) return finish(Outcome::Unique);
    // Most puzzles with several solutions show two at once; no logic could
    // settle those, so they need not wait for probing.
    result.method = Method::Search;
    Search(result, false, kQuickNodes);
    if (m_found.size() >= 2) return finish(Outcome::Several);
    result.method = Method::Probing;
    int branch = -1;
    m_probeCell = m_probeLine = -1;
    if (!ProbeNode(branch)) {
        if (m_probeCell >= 0)
            result.why = "клетка (строка " + std::to_string(m_probeCell / m_w + 1) + ", столбец " +
                         std::to_string(m_probeCell % m_w + 1) + "): при любом её значении числа где-то не помещаются";
        else if (m_probeLine >= 0)
            result.why = LineWhy(m_probeLine) + " (после проб)";
        return finish(Outcome::NoSolution);
    }
    if (branch < 0) return finish(Outcome::Unique);
    result.method = Method::Search;
    // A search that meets a long run of dead ends starts again with other
    // choices and twice the nodes: the heavy tail of one order is not that
    // of another, and the solutions found so far are kept. Past a budget the
    // SAT solver takes over from the state probing left, where every
    // solution still lies: it has no such tail.
    const bool sat = SatSearch::Supports(clues);
    const size_t probed = m_grid.Mark();
    m_rng.seed(1);
    for (uint64_t budget = kFirstRun;; budget *= 2) {
        if (sat && budget > kSatAfter) {
            m_grid.Undo(probed);
            SatSearch solver;
            const SatSearch::Result r = solver.Solve(
                clues, m_grid.Cells(),
                [this] {
                    // Each call may have allocated much (a line's clauses, the
                    // SAT solver's own growth): the limits are looked at every time.
                    if (!m_cancelled) CheckLimits();
                    return Stopped();
                },
                [this] {
                    ++m_nodes;
                    if (m_progress) m_progress(m_nodes);
                },
                m_found.empty() ? std::vector<uint8_t>() : m_found[0]);
            if (r.outcome == SatSearch::Outcome::Cancelled) m_cancelled = true;
            m_found = r.solutions;
            result.nodes = m_nodes;
            if (r.outcome == SatSearch::Outcome::NoSolution) result.why = "полный перебор не нашёл ни одного решения";
            return finish(r.outcome == SatSearch::Outcome::NoSolution ? Outcome::NoSolution : Outcome::Unique);
        }
        if (Search(result, true, budget, budget == kFirstRun ? branch : -1) || m_cancelled) break;
        m_shuffle = true;
    }
    m_shuffle = false;
    if (m_found.empty()) result.why = "полный перебор не нашёл ни одного решения";
    return finish(m_found.empty() ? Outcome::NoSolution : Outcome::Unique);
}

void NonogramSolver::Record()
{
    std::vector<uint8_t> picture = Picture();
    if (m_found.empty() || (m_found.size() == 1 && picture != m_found[0])) m_found.push_back(std::move(picture));
}

bool NonogramSolver::Consistent(const PuzzleClues& clues, std::string& why) const
{
    why = "размеры поля или числа вне допустимого";
    if (clues.width < 1 || clues.height < 1 || clues.width > kMaxSide || clues.height > kMaxSide) return false;
    if (int(clues.rows.size()) != clues.height || int(clues.columns.size()) != clues.width) return false;
    // Each colour fills as many cells counted by rows as by columns (unless
    // a hidden number leaves its count open).
    int64_t total[16] = {};
    bool open[16] = {};
    for (int side = 0; side < 2; ++side)
        for (const PuzzleClues::Line& line : side ? clues.columns : clues.rows)
            for (const PuzzleClues::Block& b : line) {
                if (b.colour < 1 || b.colour > 15 || b.length < 1) return false;
                total[b.colour] += side ? -b.length : b.length;
                open[b.colour] |= b.hidden;
            }
    for (int c = 0; c < 16; ++c)
        if (total[c] != 0 && !open[c]) {
            why = "числа строк и столбцов дают разное число закрашенных клеток" +
                  (clues.ColourCount() > 1 ? " цвета " + std::to_string(c) : std::string());
            return false;
        }
    why.clear();
    return true;
}

// Lines 0..h−1 are the rows, h.. the columns.
std::string NonogramSolver::LineWhy(int line) const
{
    if (line < 0) return "числа не помещаются";
    if (line < m_h) return "в строке " + std::to_string(line + 1) + " числа не помещаются";
    return "в столбце " + std::to_string(line - m_h + 1) + " числа не помещаются";
}

bool NonogramSolver::Stopped()
{
    if (m_cancelled) return true;
    if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
        m_stopped = Outcome::Cancelled;
        m_cancelled = true;
    } else if ((++m_checks & 63) == 0) {
        CheckLimits();
    }
    return m_cancelled;
}

// The clock now and then; the process's memory every few hundredths of a
// second (the SAT back end allocates where no count of ours reaches).
void NonogramSolver::CheckLimits()
{
    const auto now = std::chrono::steady_clock::now();
    if (now > m_deadline) {
        m_stopped = Outcome::TimedOut;
        m_cancelled = true;
        return;
    }
    if (now - m_memoryRead < std::chrono::milliseconds(20)) return;
    m_memoryRead = now;
    const size_t resident = ProcessMemory::Resident();
    if (resident > m_memoryAtStart && resident - m_memoryAtStart > m_limits.memoryBytes) {
        m_stopped = Outcome::OutOfMemory;
        m_cancelled = true;
    }
}

// Line logic until nothing follows, asking the limits before each line.
bool NonogramSolver::Propagate()
{
    return m_grid.Propagate([this] {
        if (Stopped()) return true;
        if ((++m_work & 4095) == 0 && m_progress) m_progress(m_nodes);
        return false;
    });
}

bool NonogramSolver::ProbeCell(int cell, bool& changed, size_t* score)
{
    const uint16_t mask = m_grid.Cell(cell);
    uint32_t outcomes = 0;
    const uint32_t round = m_epoch + 1;
    ++m_probes;
    for (uint16_t rest = mask; rest; rest &= uint16_t(rest - 1)) {
        const uint16_t value = uint16_t(rest & -rest);
        const size_t mark = m_grid.Mark();
        m_grid.Set(cell, value);
        m_grid.EnqueueCrossing(cell);
        const bool fits = Propagate();
        if (m_cancelled) {
            m_grid.Undo(mark);
            return false;
        }
        if (fits) {
            if (Solved()) Record();
            if (score) *score += m_grid.Mark() - mark;
            ++outcomes;
            ++m_epoch;
            for (size_t t = mark; t < m_grid.Mark(); ++t) {
                const int c = m_grid.Trail()[t].first;
                if (m_stamp[c] == m_epoch) continue;
                if (m_stamp[c] < round) {
                    m_hits[c] = 0;
                    m_union[c] = 0;
                    m_touched.push_back(c);
                }
                m_stamp[c] = m_epoch;
                ++m_hits[c];
                m_union[c] |= m_grid.Cell(c);
            }
        }
        m_grid.Undo(mark);
    }
    if (outcomes == 0) {
        m_probeCell = cell; // every value contradicts: this state has no solution
        return false;
    }
    // Kept: what every value that fits agrees on.
    for (int c : m_touched) {
        const uint16_t keep = m_union[c] & m_grid.Cell(c);
        if (m_hits[c] != outcomes || keep == m_grid.Cell(c)) continue;
        m_grid.Set(c, keep);
        m_grid.EnqueueCrossing(c);
        changed = true;
    }
    m_touched.clear();
    if (Propagate()) return true;
    m_probeLine = m_grid.FailedLine();
    return false;
}

// Probes the undecided cells next to decided ones (or the border), where a
// value tells most, until nothing more follows; picks the cell whose values
// decide most cells together. False when the node needs no search: it has
// no solution, or two solutions are known; −1 as the cell when it is solved.
bool NonogramSolver::ProbeNode(int& branch)
{
    ++m_call;
    const size_t cells = size_t(m_w) * m_h;
    m_score.resize(cells);
    m_scored.resize(cells);
    m_dirty.assign(size_t(m_w + m_h), 1);
    for (bool changed = true; changed;) {
        changed = false;
        const size_t mark = m_grid.Mark();
        for (int cell = 0; cell < int(cells); ++cell) {
            if (Single(m_grid.Cell(cell)) || !NextToDecided(cell)) continue;
            if (!m_dirty[cell / m_w] && !m_dirty[m_h + cell % m_w] && m_scored[cell] == m_call) continue;
            size_t score = 0;
            bool fixed = false;
            if (!ProbeCell(cell, fixed, &score) || m_found.size() >= 2) return false;
            if (Solved()) return branch = -1, true;
            changed |= fixed;
            if (m_shuffle) score = score * (8 + m_rng() % 9) / 8;
            m_score[cell] = score;
            m_scored[cell] = fixed ? 0 : m_call;
        }
        // Another round probes again only the lines where something changed.
        std::fill(m_dirty.begin(), m_dirty.end(), 0);
        for (size_t t = mark; t < m_grid.Mark(); ++t) {
            const int c = m_grid.Trail()[t].first;
            m_dirty[c / m_w] = m_dirty[m_h + c % m_w] = 1;
        }
    }
    branch = -1;
    for (int cell = 0; cell < int(cells); ++cell)
        if (!Single(m_grid.Cell(cell)) && m_scored[cell] == m_call && (branch < 0 || m_score[cell] > m_score[branch]))
            branch = cell;
    if (branch < 0) branch = BranchCell();
    return true;
}

bool NonogramSolver::NextToDecided(int cell) const
{
    const int x = cell % m_w, y = cell / m_w;
    return x == 0 || x == m_w - 1 || y == 0 || y == m_h - 1 || Single(m_grid.Cell(cell - 1)) ||
           Single(m_grid.Cell(cell + 1)) || Single(m_grid.Cell(cell - m_w)) || Single(m_grid.Cell(cell + m_w));
}

int NonogramSolver::BranchCell() const
{
    // The undecided cell with the fewest values, then the most decided
    // neighbours: its choice tells the lines around it the most.
    int best = -1, bestScore = -1;
    for (int cell = 0; cell < m_w * m_h; ++cell) {
        const uint16_t mask = m_grid.Cell(cell);
        if (Single(mask)) continue;
        const int x = cell % m_w, y = cell / m_w;
        int values = 0;
        for (uint16_t m = mask; m; m &= uint16_t(m - 1)) ++values;
        int score = (16 - values) * 8;
        score += x == 0 || Single(m_grid.Cell(cell - 1));
        score += x == m_w - 1 || Single(m_grid.Cell(cell + 1));
        score += y == 0 || Single(m_grid.Cell(cell - m_w));
        score += y == m_h - 1 || Single(m_grid.Cell(cell + m_w));
        if (score > bestScore) {
            best = cell;
            bestScore = score;
        }
    }
    return best;
}

// Depth-first over the values of one cell at a time, until two solutions
// are known. Without probing the nodes are cheap; `budget` bounds them (0:
// none). `first`: the root's cell when the root is already probed. True
// when it finished: the whole tree seen or two solutions known. The cells
// are as before afterwards.
bool NonogramSolver::Search(Result& result, bool probeNodes, uint64_t budget, int first)
{
    struct Frame {
        int cell;
        uint16_t left;
        size_t mark;
    };
    const size_t root = m_grid.Mark();
    std::vector<Frame> stack;
    uint64_t nodes = 0;
    // A node's own deductions stay while its values are tried.
    auto open = [&] {
        int cell = first;
        first = -1;
        if (cell >= 0) {
            stack.push_back({cell, m_grid.Cell(cell), m_grid.Mark()});
            return;
        }
        if (probeNodes && !ProbeNode(cell)) return;
        if (!probeNodes) cell = BranchCell();
        if (cell < 0) return Record();
        stack.push_back({cell, m_grid.Cell(cell), m_grid.Mark()});
    };
    open();
    while (!stack.empty() && m_found.size() < 2 && !Stopped()) {
        Frame& f = stack.back();
        m_grid.Undo(f.mark);
        if (f.left == 0) {
            stack.pop_back();
            continue;
        }
        if (budget && nodes == budget) break;
        // Colours before the background; after a restart at random.
        uint16_t value = (f.left & ~1u) ? uint16_t(f.left & -(f.left & ~1u)) : uint16_t(1);
        if (m_shuffle)
            for (int skip = int(m_rng() % 16); skip > 0 || !(f.left & value); --skip)
                value = value == 0x8000 ? 1 : uint16_t(value << 1);
        // With one solution known, the other values lead to a second sooner.
        const uint16_t known = m_found.empty() ? 0 : uint16_t(1u << m_found[0][size_t(f.cell)]);
        if (value == known && (f.left & ~known)) {
            const uint16_t others = uint16_t(f.left & ~known);
            value = uint16_t(others & -others);
        }
        f.left &= uint16_t(~value);
        const int cell = f.cell;
        ++nodes;
        if ((++m_nodes & 63) == 0 && m_progress) m_progress(m_nodes);
        m_grid.Set(cell, value);
        m_grid.EnqueueCrossing(cell);
        if (!Propagate()) continue;
        if (Solved()) Record();
        else open();
    }
    const bool finished = stack.empty() || m_found.size() >= 2;
    m_grid.Undo(root);
    result.nodes += nodes;
    return finished;
}

bool NonogramSolver::Solved() const
{
    return m_grid.Undecided() == 0;
}

std::vector<uint8_t> NonogramSolver::Picture() const
{
    std::vector<uint8_t> picture(m_grid.Cells().size());
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(std::countr_zero(m_grid.Cell(int(i))));
    return picture;
}

#include "solver/LineLogic.h"

#include <algorithm>
#include <cstring>

// Ordered lines: two tables of blocks × cells. Row b of the forward table
// says for each x whether blocks 0..b−1 can be placed in [0, x) with every
// filled cell there covered and nothing placed on x; row b of the backward
// table says whether blocks b..k−1 can be placed in [x, n). A start of block
// b is possible when both sides accept it.
//
// A hidden number is a block of any length: wherever it lies it reaches
// over every cell up to an empty mark, a cell of another colour or the next
// block of another colour.

const LineLogic::Result& LineLogic::Examine(const std::vector<int8_t>& cells, const std::vector<Block>& blocks,
                                            bool mixed, bool colourful, int level)
{
    m_cells = cells.data();
    m_blocks = blocks.data();
    m_n = int(cells.size());
    m_k = int(blocks.size());
    m_level = level;
    m_colourful = colourful;
    m_result.contradiction = false;
    m_result.crossed.assign(m_k, 0);
    m_result.close.clear();
    m_closing.assign(m_n, 0);
    CountCells();
    if (mixed) {
        Mixed();
    } else if (!Ordered()) {
        Fail();
    } else {
        Hints();
    }
    for (int i = 0; i < m_n; ++i)
        if (m_closing[i]) m_result.close.push_back(i);
    return m_result;
}

void LineLogic::Fail()
{
    m_result.contradiction = true;
    m_result.crossed.assign(m_k, 0);
    std::fill(m_closing.begin(), m_closing.end(), 0);
}

void LineLogic::CountCells()
{
    m_filled.resize(m_n + 1);
    m_filled[0] = 0;
    m_marks = 0;
    for (int i = 0; i < m_n; ++i) {
        m_filled[i + 1] = m_filled[i] + (m_cells[i] > 0);
        m_marks += m_cells[i] < 0;
    }
    m_decided = m_filled[m_n] + m_marks;
}

// Only the searches need them; untouched and decided lines skip this.
void LineLogic::CountBadCells()
{
    m_badReady = 0;
    for (int b = 0; b < m_k; ++b) {
        const int colour = m_blocks[b].colour & 15;
        if (m_badReady >> colour & 1) continue;
        m_badReady |= 1u << colour;
        std::vector<int>& bad = m_bad[colour];
        bad.resize(m_n + 1);
        bad[0] = 0;
        for (int i = 0; i < m_n; ++i) bad[i + 1] = bad[i] + (m_cells[i] != 0 && m_cells[i] != colour);
    }
}

void LineLogic::Close(int i)
{
    if (i >= 0 && i < m_n && m_cells[i] == 0) m_closing[i] = 1;
}

// ---- Ordered lines -------------------------------------------------------------
//
// Rows are never cleared: each remembers the span [from, to] it was computed
// over, and reads outside it are false. A row spans only the cells its
// block can reach from the row before, so on a line the user has mostly
// decided every row is as short as the gap it covers.

bool LineLogic::Ordered()
{
    const int n = m_n, k = m_k;
    m_pos.assign(k, -1);
    m_end.assign(k, -1);
    if (k == 0) return NoFilled(0, n);
    m_lo.resize(k);
    m_hi.resize(k);
    m_lo[0] = 0;
    for (int b = 0; b + 1 < k; ++b) m_lo[b + 1] = m_lo[b] + MinLength(b) + (SameColour(b, b + 1) ? 1 : 0);
    m_hi[k - 1] = n - MinLength(k - 1);
    for (int b = k - 2; b >= 0; --b) m_hi[b] = m_hi[b + 1] - MinLength(b) - (SameColour(b, b + 1) ? 1 : 0);
    if (m_hi[0] < 0) return false;
    if (m_filled[n] == 0 && m_marks == 0) return true; // an untouched line: it fits and nothing is confirmed
    if (m_decided == n) return Decided();
    CountBadCells();

    m_row = size_t(n) + 2;
    if (m_fwd.size() < size_t(k + 1) * m_row) m_fwd.resize(size_t(k + 1) * m_row);
    if (m_bwd.size() < size_t(k + 1) * m_row) m_bwd.resize(size_t(k + 1) * m_row);
    m_fSpan.resize(k + 1);
    m_bSpan.resize(k + 1);
    m_sSpan.resize(k);

    int x = 0;
    for (; x <= n; ++x) {
        m_fwd[size_t(x)] = 1;
        if (x < n && Filled(x)) break;
    }
    m_fSpan[0] = {0, std::min(x, n)};
    for (int b = 0; b < k; ++b)
        if (!ForwardRow(b)) return false;
    if (!Fwd(k, n)) return false;
    if (m_filled[n] == 0) return true; // it fits, and no block can be confirmed without filled cells

    uint8_t* last = &m_bwd[size_t(k) * m_row];
    for (x = n; x >= 0; --x) {
        last[x] = 1;
        if (x > 0 && Filled(x - 1)) break;
    }
    m_bSpan[k] = {std::max(x, 0), n};
    for (int b = k - 1; b >= 0; --b) BackwardRow(b);
    return true;
}

// Every cell decided: each run of filled cells must be exactly one block.
bool LineLogic::Decided()
{
    int b = 0;
    for (int a = 0; a < m_n;) {
        int z = a + 1;
        while (z < m_n && m_cells[z] == m_cells[a]) ++z;
        if (m_cells[a] > 0) {
            if (b == m_k) return false;
            const Block& block = m_blocks[b];
            if ((block.colour & 15) != m_cells[a] || (!block.hidden && block.length != z - a)) return false;
            m_pos[b] = a, m_end[b] = z;
            ++b;
        }
        a = z;
    }
    return b == m_k;
}

inline bool LineLogic::Fwd(int b, int x) const
{
    return x >= m_fSpan[b].first && x <= m_fSpan[b].second && m_fwd[size_t(b) * m_row + size_t(x)];
}


inline bool LineLogic::StartOk(int b, int s) const
{
    if (b > 0 && SameColour(b - 1, b)) return s > 0 && CanEmpty(s - 1) && Fwd(b, s - 1);
    return Fwd(b, s);
}

// Row b + 1 of the forward table from row b; false when it holds no true
// cell (the blocks cannot be placed).
bool LineLogic::ForwardRow(int b)
{
    const Block& block = m_blocks[b];
    const int colour = block.colour & 15, gap = b > 0 && SameColour(b - 1, b) ? 1 : 0;
    // Starts the row before can offer.
    const int sFrom = std::max(m_lo[b], m_fSpan[b].first + gap), sTo = std::min(m_hi[b], m_fSpan[b].second + gap);
    m_sSpan[b] = {sFrom, sTo};
    if (sFrom > sTo) return false;
    const int from = sFrom + MinLength(b), to = b + 1 < m_k ? m_hi[b + 1] : m_n;
    const int lastEnd = block.hidden ? m_n : sTo + block.length;
    uint8_t* row = &m_fwd[size_t(b + 1) * m_row];
    // Every start read below lies in [sFrom, sTo], inside the row before's span.
    const uint8_t* before = &m_fwd[size_t(b) * m_row];
    const int8_t* cells = m_cells;
    auto startOk = [&](int s) { return gap ? cells[s - 1] <= 0 && before[s - 1] : before[s] != 0; };
    const int* bad = m_bad[colour].data();
    bool run = false, previous = false;
    int first = -1, lastTrue = -1;
    for (int x = from; x <= to; ++x) {
        bool end = false;
        if (block.hidden) {
            run = bad[x] == bad[x - 1] && (run || (x - 1 <= sTo && startOk(x - 1)));
            end = run;
        } else if (x <= lastEnd) {
            const int s = x - block.length;
            end = startOk(s) && bad[x] == bad[s];
        }
        previous = end || (previous && cells[x - 1] <= 0);
        row[x] = previous;
        if (previous) {
            if (first < 0) first = x;
            lastTrue = x;
        } else if (x >= lastEnd || (block.hidden && !run && x - 1 > sTo)) {
            break; // nothing later in this row can be true
        }
    }
    m_fSpan[b + 1] = {first < 0 ? 1 : first, lastTrue};
    return first >= 0;
}

// Row b of the backward table from row b + 1, over the starts of block b
// that the forward table allows and the ends of block b − 1 that read it.
// Both tables are complete for block b here, so its possible starts are
// counted on the way: a single one is its forced position.
void LineLogic::BackwardRow(int b)
{
    const Block& block = m_blocks[b];
    const int colour = block.colour & 15, length = block.length;
    const int lo = m_fSpan[b].first, hi = m_sSpan[b].second, lastEnd = m_fSpan[b + 1].second;
    uint8_t* row = &m_bwd[size_t(b) * m_row];
    m_bSpan[b] = {lo, hi};
    if (lo > hi) return;
    row[hi + 1] = 0;
    // Locals, not members: the row is written through a byte pointer, which
    // would make the compiler load every member again after each write.
    const After after = AfterReader(b);
    const int8_t* cells = m_cells;
    const int* bad = m_bad[colour].data();
    int start = -1, starts = 0;
    bool reach = false; // a hidden block: some extent from x on is accepted behind
    for (int x = block.hidden ? std::max(hi, lastEnd - 1) : hi; x >= lo; --x) {
        bool here;
        if (block.hidden) {
            reach = x < lastEnd && bad[x + 1] == bad[x] && (reach || after(x + 1));
            here = reach;
        } else {
            here = bad[x + length] == bad[x] && after(x + length);
        }
        if (x > hi) continue;
        row[x] = here || (cells[x] <= 0 && row[x + 1]);
        if (here && starts < 2 && StartOk(b, x)) start = x, ++starts;
    }
    if (starts != 1) return;
    if (!block.hidden) {
        m_pos[b] = start, m_end[b] = start + length;
        return;
    }
    // A hidden block needs its end settled too.
    int end = -1, ends = 0;
    bool run = false;
    for (int x = m_sSpan[b].first + 1; x <= lastEnd && ends < 2; ++x) {
        run = bad[x] == bad[x - 1] && (run || (x - 1 <= hi && StartOk(b, x - 1)));
        if (run && after(x)) end = x, ++ends;
    }
    if (ends == 1) m_pos[b] = start, m_end[b] = end;
}

LineLogic::After LineLogic::AfterReader(int b) const
{
    After a;
    a.gap = b + 1 < m_k && SameColour(b, b + 1);
    a.from = m_bSpan[b + 1].first;
    a.to = m_bSpan[b + 1].second;
    a.n = m_n;
    a.row = &m_bwd[size_t(b + 1) * m_row];
    a.cells = m_cells;
    return a;
}

void LineLogic::Hints()
{
    const int k = m_k;
    for (int b = 0; b < k; ++b) {
        if (m_pos[b] < 0) continue;
        bool confirmed = true;
        for (int i = m_pos[b]; confirmed && i < m_end[b]; ++i) confirmed = m_cells[i] == m_blocks[b].colour;
        if (!confirmed) m_pos[b] = -1;
    }
    for (int b = 0; b < k; ++b) {
        if (m_pos[b] < 0) continue;
        m_result.crossed[b] = 1;
        if (m_level >= 2) {
            if (b == 0 || SameColour(b - 1, b)) Close(m_pos[b] - 1);
            if (b == k - 1 || SameColour(b, b + 1)) Close(m_end[b]);
        }
    }
    if (m_level < 3 || k == 0) return;
    if (m_pos[0] >= 0)
        for (int i = 0; i < m_pos[0]; ++i) Close(i);
    for (int b = 0; b + 1 < k; ++b)
        if (m_pos[b] >= 0 && m_pos[b + 1] >= 0)
            for (int i = m_end[b]; i < m_pos[b + 1]; ++i) Close(i);
    if (m_pos[k - 1] >= 0)
        for (int i = m_end[k - 1]; i < m_n; ++i) Close(i);
}

// ---- Mixed lines -----------------------------------------------------------------
//
// The numbers of a mixed line may lie in any order, so the search runs over
// how many numbers of each kind (colour, length, hidden) are placed in front
// of a cell. The same tables are filled from both ends of the line; a
// placement of a number is possible when the part in front of it and the
// part behind it can both be completed.

void LineLogic::BuildClasses()
{
    m_classes.clear();
    for (int b = 0; b < m_k; ++b) {
        const Block& block = m_blocks[b];
        const int colour = block.colour & 15, length = block.hidden ? 0 : block.length;
        auto same = [&](const Class& c) {
            return c.colour == colour && c.hidden == block.hidden && c.length == length;
        };
        auto it = std::find_if(m_classes.begin(), m_classes.end(), same);
        if (it == m_classes.end()) {
            m_classes.push_back({colour, length, 0, 0, block.hidden, {}});
            it = m_classes.end() - 1;
        }
        ++it->count;
        it->blocks.push_back(b);
    }
}

bool LineLogic::MixedStart(bool reversed, size_t state, int colour, int x) const
{
    const size_t at = state * size_t(m_n + 1) + size_t(x);
    return m_gap[reversed][at] || (m_ends[reversed][at] & ~(1u << colour));
}

void LineLogic::MixedFill(bool reversed, std::vector<uint8_t>& gap, std::vector<uint16_t>& ends)
{
    const int n = m_n, J = int(m_classes.size());
    const size_t W = size_t(n) + 1;
    gap.assign(m_states * W, 0);
    ends.assign(m_states * W, 0);
    m_run.assign(m_states * size_t(J), 0);
    auto fits = [&](int colour, int from, int to) {
        return reversed ? Fits(colour, n - to, n - from) : Fits(colour, from, to);
    };
    gap[0] = 1;
    for (int x = 0; x <= n; ++x) {
        const bool canEmpty = x < n && CanEmpty(reversed ? n - 1 - x : x);
        for (size_t M = 0; M < m_states; ++M) {
            const bool g = gap[M * W + x];
            const uint16_t em = ends[M * W + x];
            const uint8_t* digits = &m_digits[M * size_t(J)];
            for (int j = 0; j < J; ++j) {
                const Class& c = m_classes[j];
                if (digits[j] >= c.count) continue;
                const bool start = g || (em & ~(1u << c.colour));
                const size_t next = M + size_t(c.radix);
                if (c.hidden) {
                    uint8_t& run = m_run[M * size_t(J) + j];
                    run = x < n && (run || start) && fits(c.colour, x, x + 1);
                    if (run) ends[next * W + x + 1] |= uint16_t(1u << c.colour);
                } else if (start && x + c.length <= n && fits(c.colour, x, x + c.length)) {
                    ends[next * W + x + c.length] |= uint16_t(1u << c.colour);
                }
            }
            if (canEmpty && (g || em)) gap[M * W + x + 1] = 1;
        }
    }
}

bool LineLogic::MixedPlaced(size_t state, int cls, int s, int e) const
{
    const Class& c = m_classes[cls];
    if (m_digits[state * m_classes.size() + cls] >= c.count) return false;
    return MixedStart(false, state, c.colour, s) && Fits(c.colour, s, e) &&
           MixedStart(true, m_full - state - size_t(c.radix), c.colour, m_n - e);
}

bool LineLogic::MixedCrosses(int cls, int boundary) const
{
    const Class& c = m_classes[cls];
    if (!c.hidden) {
        for (int s = std::max(0, boundary - c.length + 1); s < boundary && s + c.length <= m_n; ++s)
            for (size_t M = 0; M < m_states; ++M)
                if (MixedPlaced(M, cls, s, s + c.length)) return true;
        return false;
    }
    for (size_t M = 0; M < m_states; ++M) {
        if (m_digits[M * m_classes.size() + cls] >= c.count) continue;
        bool front = false, back = false;
        for (int s = boundary - 1; s >= 0 && !front && Fits(c.colour, s, s + 1); --s)
            front = MixedStart(false, M, c.colour, s);
        const size_t rest = m_full - M - size_t(c.radix);
        for (int e = boundary + 1; e <= m_n && front && !back && Fits(c.colour, e - 1, e); ++e)
            back = MixedStart(true, rest, c.colour, m_n - e);
        if (front && back) return true;
    }
    return false;
}

int LineLogic::MixedExactClass(int colour, int from, int to) const
{
    int found = -1;
    for (int j = 0; j < int(m_classes.size()); ++j) {
        const Class& c = m_classes[j];
        if (c.colour != colour || (!c.hidden && c.length != to - from)) continue;
        for (size_t M = 0; M < m_states; ++M)
            if (MixedPlaced(M, j, from, to)) {
                if (found >= 0) return -2;
                found = j;
                break;
            }
    }
    return found;
}

void LineLogic::Mixed()
{
    if (m_k == 0) { // no numbers: it fits when nothing is filled
        if (!NoFilled(0, m_n)) Fail();
        return;
    }
    CountBadCells();
    BuildClasses();
    const int J = int(m_classes.size());
    m_states = 1;
    for (Class& c : m_classes) {
        c.radix = int(m_states);
        m_states *= size_t(c.count) + 1;
        if (m_states * size_t(m_n + 1) > kMixedStateLimit) return; // too many to search: no hints
    }
    m_full = m_states - 1;
    m_digits.resize(m_states * size_t(J));
    for (size_t M = 0; M < m_states; ++M)
        for (int j = 0; j < J; ++j)
            m_digits[M * size_t(J) + j] = uint8_t(M / size_t(m_classes[j].radix) % size_t(m_classes[j].count + 1));
    MixedFill(false, m_gap[0], m_ends[0]);
    const size_t last = m_full * size_t(m_n + 1) + size_t(m_n);
    if (!m_gap[0][last] && !m_ends[0][last]) return Fail();
    MixedFill(true, m_gap[1], m_ends[1]);

    // A run is a finished block when every placement that covers it covers
    // exactly it, and only numbers of one kind can.
    std::vector<int> matched(J, 0);
    std::vector<std::pair<int, int>> complete;
    for (int a = 0; a < m_n;) {
        int z = a + 1;
        while (z < m_n && m_cells[z] == m_cells[a]) ++z;
        const int colour = m_cells[a] & 15;
        if (m_cells[a] > 0) {
            bool open = false;
            for (int j = 0; j < J && !open; ++j)
                if (m_classes[j].colour == colour)
                    open = (a > 0 && MixedCrosses(j, a)) || (z < m_n && MixedCrosses(j, z));
            const int cls = open ? -1 : MixedExactClass(colour, a, z);
            if (cls >= 0) {
                ++matched[cls];
                complete.push_back({a, z});
            }
        }
        a = z;
    }
    int crossed = 0;
    for (int j = 0; j < J; ++j)
        for (int t = 0; t < matched[j] && t < m_classes[j].count; ++t, ++crossed)
            m_result.crossed[m_classes[j].blocks[t]] = 1;
    if (m_level >= 2 && !m_colourful)
        for (const auto& [a, z] : complete) Close(a - 1), Close(z);
    if (m_level >= 3 && crossed == m_k)
        for (int i = 0; i < m_n; ++i) Close(i);
}

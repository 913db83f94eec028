#include "solver/LineLogic.h"

#include <algorithm>

namespace {
constexpr int kMark = -1;
}

const LineLogic::Result& LineLogic::Examine(const std::vector<int8_t>& cells, const std::vector<Block>& blocks,
                                            bool mixed, bool colourful, int level)
{
    m_cellsRef = &cells;
    m_cells = cells.data();
    m_blocksRef = &blocks;
    m_n = int(cells.size());
    m_k = int(blocks.size());
    m_level = level;
    m_colourful = colourful;
    m_result.contradiction = false;
    m_result.crossed.assign(m_k, 0);
    m_result.close.clear();
    m_closing.assign(m_n, 0);
    m_place.assign(m_k, Placement{});
    FindRuns();
    CountBadCells();
    if (mixed) {
        Mixed();
        return m_result;
    }
    bool hasHidden = false;
    for (const Block& b : blocks) hasHidden |= b.hidden;
    if (!FixedEnds()) return Fail(), m_result;
    Bounds();
    if (!ForcedPositions()) return Fail(), m_result;
    if (m_colourful && !hasHidden) ColourRuns();
    Hints();
    return m_result;
}

void LineLogic::Fail()
{
    m_result.contradiction = true;
    m_result.crossed.assign(m_k, 0);
    m_result.close.clear();
}

void LineLogic::FindRuns()
{
    m_runs.clear();
    for (int i = 0; i < m_n;) {
        int j = i;
        while (j < m_n && m_cells[j] == m_cells[i]) ++j;
        if (m_cells[i] > 0) m_runs.push_back({j - i, i, m_cells[i]});
        i = j;
    }
}

int LineLogic::NextEmpty(int i) const
{
    while (i < m_n && m_cells[i] != kMark) ++i;
    return i;
}

void LineLogic::CountBadCells()
{
    m_filled.resize(m_n + 1);
    m_filled[0] = 0;
    for (int i = 0; i < m_n; ++i) m_filled[i + 1] = m_filled[i] + (m_cells[i] > 0);
    uint32_t seen = 0;
    for (const Block& b : *m_blocksRef) {
        const int colour = b.colour & 15;
        if (seen >> colour & 1) continue;
        seen |= 1u << colour;
        std::vector<int>& bad = m_bad[colour];
        bad.resize(m_n + 1);
        bad[0] = 0;
        for (int i = 0; i < m_n; ++i) bad[i + 1] = bad[i] + (m_cells[i] != 0 && m_cells[i] != colour);
    }
}

bool LineLogic::Separated(int a, int b) const
{
    const auto& blocks = *m_blocksRef;
    return blocks[a].colour == blocks[b].colour;
}

#define PREFIX(t, x) m_prefix[size_t(t) * (m_n + 1) + (x)]
#define SUFFIX(t, x) m_suffix[size_t(t) * (m_n + 1) + (x)]

inline bool LineLogic::HiddenEndOk(int b, int s, int e) const
{
    const int colour = (*m_blocksRef)[b].colour;
    return e > s && e <= m_n && FreeOfOthers(s, e, colour) && (e == m_n || m_cells[e] != colour);
}

inline bool LineLogic::PrefixFits(int t, int s) const
{
    if (s < m_activeStart) return false;
    const int b = m_firstActive + t;
    if (t > 0 && Separated(b - 1, b)) return s - 1 >= m_activeStart && !Filled(s - 1) && PREFIX(t, s - 1);
    return PREFIX(t, s);
}

inline bool LineLogic::SuffixFits(int t, int e) const
{
    if (e > m_activeEnd) return false;
    const int b = m_firstActive + t, K = m_lastActive - m_firstActive + 1;
    if (t + 1 < K && Separated(b, b + 1)) return e < m_activeEnd && !Filled(e) && SUFFIX(t + 1, e + 1);
    return SUFFIX(t + 1, e);
}

inline bool LineLogic::EndsAt(int t, int x) const
{
    const int b = m_firstActive + t;
    const Block& block = (*m_blocksRef)[b];
    if (!block.hidden) return Allowed(b, x - block.length) && PrefixFits(t, x - block.length);
    for (int s = x - 1; s >= m_activeStart; --s) {
        if (m_cells[s] != 0 && m_cells[s] != block.colour) break;
        if (Allowed(b, s) && HiddenEndOk(b, s, x) && PrefixFits(t, s)) return true;
    }
    return false;
}

inline bool LineLogic::StartsAt(int t, int x) const
{
    const int b = m_firstActive + t;
    const Block& block = (*m_blocksRef)[b];
    if (!Allowed(b, x)) return false;
    if (!block.hidden) return SuffixFits(t, x + block.length);
    for (int e = x + 1; e <= m_activeEnd; ++e) {
        if (m_cells[e - 1] != 0 && m_cells[e - 1] != block.colour) break;
        if (HiddenEndOk(b, x, e) && SuffixFits(t, e)) return true;
    }
    return false;
}

// ---- Fixed ends ------------------------------------------------------------

bool LineLogic::FixedEnds()
{
    const auto& blocks = *m_blocksRef;
    int firstUndecided = 0;
    while (firstUndecided < m_n && m_cells[firstUndecided] != 0) ++firstUndecided;
    int front = 0, frontEnd = 0;
    for (int i = 0; i < firstUndecided;) {
        const int c = m_cells[i];
        if (c == kMark) {
            ++i;
            continue;
        }
        if (front >= m_k || blocks[front].colour != c) return false;
        const int end = blocks[front].hidden ? NextEmpty(i) : i + blocks[front].length;
        if (end > firstUndecided) break;
        for (int t = i; t < end; ++t)
            if (m_cells[t] != c) return false;
        if (end < m_n && m_cells[end] == c) return false;
        m_place[front] = {i, i, i};
        ++front;
        frontEnd = i = end;
    }

    int lastUndecided = m_n - 1;
    while (lastUndecided >= 0 && m_cells[lastUndecided] != 0) --lastUndecided;
    int back = m_k - 1, backStart = m_n;
    for (int j = m_n - 1; j > lastUndecided && back >= front;) {
        const int c = m_cells[j];
        if (c == kMark) {
            --j;
            continue;
        }
        if (blocks[back].colour != c) return false;
        int start = j + 1 - blocks[back].length;
        if (blocks[back].hidden) {
            // Reaching left to the previous mark, as the forward walk reaches
            // right to the next one: stopping at the run's start would take
            // an open end for a finished block.
            start = j;
            while (start > 0 && m_cells[start - 1] != kMark) --start;
        }
        if (start <= lastUndecided) break;
        for (int t = start; t <= j; ++t)
            if (m_cells[t] != c) return false;
        if (start > 0 && m_cells[start - 1] == c) return false;
        m_place[back] = {start, start, start};
        --back;
        backStart = start;
        j = start - 1;
    }

    m_activeStart = frontEnd;
    while (m_activeStart < m_n && m_cells[m_activeStart] == kMark) ++m_activeStart;
    m_activeEnd = std::max(backStart, m_activeStart);
    while (m_activeEnd > m_activeStart && m_cells[m_activeEnd - 1] == kMark) --m_activeEnd;
    m_firstActive = front;
    m_lastActive = back;
    if (front > back) { // every block placed: nothing filled may lie between them
        for (int i = m_activeStart; i < m_activeEnd; ++i)
            if (Filled(i)) return false;
    }
    return true;
}

// ---- Bounds and allowed starts ---------------------------------------------------------

void LineLogic::Bounds()
{
    const auto& blocks = *m_blocksRef;
    if (m_firstActive > m_lastActive) return;
    auto len = [&](int b) { return blocks[b].hidden ? 1 : blocks[b].length; };
    for (int b = m_firstActive; b <= m_lastActive; ++b)
        m_place[b].earliest = b == m_firstActive ? m_activeStart
                                                 : m_place[b - 1].earliest + len(b - 1) + (Separated(b - 1, b) ? 1 : 0);
    for (int b = m_lastActive; b >= m_firstActive; --b)
        m_place[b].latest = b == m_lastActive ? m_activeEnd - len(b)
                                              : m_place[b + 1].latest - len(b) - (Separated(b, b + 1) ? 1 : 0);
    int firstFilled = -1, lastFilled = -1;
    for (int i = m_activeStart; i < m_activeEnd; ++i)
        if (Filled(i)) {
            if (firstFilled < 0) firstFilled = i;
            lastFilled = i;
        }
    if (firstFilled >= 0) {
        Placement& first = m_place[m_firstActive];
        first.latest = std::min(first.latest, firstFilled);
        if (!blocks[m_lastActive].hidden) {
            Placement& last = m_place[m_lastActive];
            last.earliest = std::max(last.earliest, lastFilled - blocks[m_lastActive].length + 1);
        }
    }
    m_allowed.assign(size_t(m_k) * m_n, 0);
    for (int b = m_firstActive; b <= m_lastActive; ++b) {
        const Block& block = blocks[b];
        const int L = len(b);
        for (int s = std::max(m_place[b].earliest, 0); s <= m_place[b].latest && s + L <= m_n; ++s) {
            if (!FreeOfOthers(s, s + L, block.colour)) continue;
            if (s > 0 && m_cells[s - 1] == block.colour) continue;
            if (!block.hidden && s + L < m_n && m_cells[s + L] == block.colour) continue;
            m_allowed[size_t(b) * m_n + s] = 1;
        }
    }
}


// ---- Can be placed: prefix and suffix tables ----------------------------------------






// Only the part of each row that a neighbouring block can ask for is
// computed: a block ends between its earliest start plus its length and the
// next block's latest start. The rest stays false, which it is.
void LineLogic::BuildPrefix()
{
    const auto& blocks = *m_blocksRef;
    const int K = m_lastActive - m_firstActive + 1;
    m_prefix.assign(size_t(K + 1) * (m_n + 1), 0);
    for (int x = m_activeStart; x <= m_activeEnd; ++x) PREFIX(0, x) = NoFilled(m_activeStart, x);
    for (int t = 0; t < K; ++t) {
        const int b = m_firstActive + t;
        const Block& block = blocks[b];
        const int firstEnd = m_place[b].earliest + (block.hidden ? 1 : block.length);
        const int lastEnd = block.hidden ? m_activeEnd : m_place[b].latest + block.length;
        const int hi = t + 1 < K ? std::min(m_activeEnd, m_place[b + 1].latest) : m_activeEnd;
        bool alive = false;
        for (int x = std::max(firstEnd, m_activeStart); x <= hi; ++x) {
            alive = alive && !Filled(x - 1);
            if (!alive && x <= lastEnd) alive = EndsAt(t, x);
            PREFIX(t + 1, x) = alive;
        }
    }
}

void LineLogic::BuildSuffix()
{
    const auto& blocks = *m_blocksRef;
    const int K = m_lastActive - m_firstActive + 1;
    m_suffix.assign(size_t(K + 1) * (m_n + 1), 0);
    for (int x = m_activeStart; x <= m_activeEnd; ++x) SUFFIX(K, x) = NoFilled(x, m_activeEnd);
    for (int t = K - 1; t >= 1; --t) {
        const int b = m_firstActive + t;
        const Block& prev = blocks[b - 1];
        const int lo = std::max(m_activeStart, m_place[b - 1].earliest + (prev.hidden ? 1 : prev.length));
        bool alive = false;
        for (int x = std::min(m_place[b].latest, m_activeEnd - 1); x >= lo; --x) {
            alive = alive && !Filled(x);
            if (!alive && x >= m_place[b].earliest) alive = StartsAt(t, x);
            SUFFIX(t, x) = alive;
        }
    }
}

bool LineLogic::ForcedPositions()
{
    const int K = m_lastActive - m_firstActive + 1;
    BuildPrefix();
    BuildSuffix();
    if (K <= 0) return PREFIX(0, m_activeEnd);
    for (int t = 0; t < K; ++t) {
        const int b = m_firstActive + t;
        int found = -1, count = 0;
        for (int s = std::max(m_place[b].earliest, 0); s <= m_place[b].latest && count < 2; ++s)
            if (PrefixFits(t, s) && StartsAt(t, s)) found = s, ++count;
        if (count == 0) return false;
        m_place[b].position = count == 1 ? found : -1;
    }
    return true;
}

#undef PREFIX
#undef SUFFIX

// ---- Colour runs and hints ---------------------------------------------------------

void LineLogic::ColourRuns()
{
    const auto& blocks = *m_blocksRef;
    for (const Run& run : m_runs) {
        int qualified = -1, count = 0;
        for (int b = m_firstActive; b <= m_lastActive && count < 2; ++b) {
            const Block& block = blocks[b];
            if (block.hidden || block.colour != run.colour || block.length < run.length) continue;
            bool covers = false;
            if (m_place[b].position >= 0) {
                const int s = m_place[b].position; // a forced block keeps only its start
                covers = s <= run.start && s + block.length >= run.start + run.length;
            } else {
                for (int s = std::max(0, run.start + run.length - block.length); s <= run.start && !covers; ++s)
                    covers = Allowed(b, s);
            }
            if (covers) qualified = b, ++count;
        }
        if (count == 1 && blocks[qualified].length == run.length) m_place[qualified].position = run.start;
    }
}

void LineLogic::Close(int i)
{
    if (i < 0 || i >= m_n || m_cells[i] != 0 || m_closing[i]) return;
    m_closing[i] = 1;
}

void LineLogic::Hints()
{
    const auto& blocks = *m_blocksRef;
    std::vector<int> end(m_k, 0);
    for (int b = 0; b < m_k; ++b) {
        int& pos = m_place[b].position;
        if (pos < 0) continue;
        end[b] = blocks[b].hidden ? NextEmpty(pos) : pos + blocks[b].length;
        bool confirmed = end[b] <= m_n;
        for (int i = pos; confirmed && i < end[b]; ++i) confirmed = m_cells[i] == blocks[b].colour;
        if (!confirmed) pos = -1;
    }
    for (int b = 0; b < m_k; ++b) {
        const int pos = m_place[b].position;
        if (pos < 0) continue;
        m_result.crossed[b] = 1;
        if (m_level >= 2) {
            if (b == 0 || Separated(b - 1, b)) Close(pos - 1);
            if (b == m_k - 1 || Separated(b, b + 1)) Close(end[b]);
        }
    }
    if (m_level >= 3 && m_k > 0) {
        if (m_place[0].position >= 0)
            for (int i = 0; i < m_place[0].position; ++i) Close(i);
        for (int b = 0; b + 1 < m_k; ++b)
            if (m_place[b].position >= 0 && m_place[b + 1].position >= 0)
                for (int i = end[b]; i < m_place[b + 1].position; ++i) Close(i);
        if (m_place[m_k - 1].position >= 0)
            for (int i = end[m_k - 1]; i < m_n; ++i) Close(i);
    }
    for (int i = 0; i < m_n; ++i)
        if (m_closing[i]) m_result.close.push_back(i);
}

// ---- Mixed lines -------------------------------------------------------------------

void LineLogic::Mixed()
{
    const auto& blocks = *m_blocksRef;
    const int runs = int(m_runs.size());
    std::vector<int> blockRun(m_k, -1);
    std::vector<uint8_t> withPosition(m_k, 0), runMatched(runs, 0);
    auto open = [&](int i, int colour) { return i >= 0 && i < m_n && (m_cells[i] == 0 || m_cells[i] == colour); };
    for (bool matched = true; matched;) {
        matched = false;
        for (int r = 0; r < runs; ++r) {
            if (runMatched[r]) continue;
            const Run& run = m_runs[r];
            int room = run.length;
            for (int i = run.start - 1; open(i, run.colour); --i) ++room;
            for (int i = run.start + run.length; open(i, run.colour); ++i) ++room;
            int first = -1, length = -1;
            bool sameLength = true;
            for (int b = 0; b < m_k; ++b) {
                const Block& block = blocks[b];
                if (blockRun[b] >= 0 || block.hidden || block.colour != run.colour) continue;
                if (block.length < run.length || block.length > room) continue;
                if (first < 0) first = b, length = block.length;
                else if (block.length != length) sameLength = false;
            }
            if (first < 0 || !sameLength) continue;
            if (length == run.length) {
                blockRun[first] = r;
                withPosition[first] = 1;
            } else {
                const bool reachesPrev = r > 0 && length >= run.start + run.length - m_runs[r - 1].start;
                const bool reachesNext =
                    r + 1 < runs && length >= m_runs[r + 1].start + m_runs[r + 1].length - run.start;
                if (reachesPrev || reachesNext) continue;
                blockRun[first] = r;
            }
            runMatched[r] = 1;
            matched = true;
        }
    }
    bool all = m_k > 0;
    for (int b = 0; b < m_k; ++b) {
        if (!withPosition[b]) {
            all = false;
            continue;
        }
        m_result.crossed[b] = 1;
        if (m_level >= 2 && !m_colourful) {
            const Run& run = m_runs[blockRun[b]];
            Close(run.start - 1);
            Close(run.start + run.length);
        }
    }
    if (m_level >= 3 && all)
        for (int i = 0; i < m_n; ++i) Close(i);
    for (int i = 0; i < m_n; ++i)
        if (m_closing[i]) m_result.close.push_back(i);
}

/*
 * Decides whether blocks in free order fit a line, and which values its cells can then take. A
 * state is one number whose mixed-radix digits tell how many blocks of each kind are used. Search
 * builds the kinds, the per-colour prefix sums and the digits, then fills the same tables from the
 * left and from the right. Narrow, Crosses and ExactKind join a left state with the right state
 * holding the remaining blocks, so they need a Search that returned Yes. Their answers describe
 * the cells as they were at that Search.
 */
#include "solver/MixedLine.h"

#include <algorithm>

MixedLine::Fit MixedLine::Search(const PuzzleClues::Line& blocks, const uint16_t* cells, int n)
{
    m_cells = cells;
    m_n = n;
    m_w = size_t(n) + 1;
    BuildKinds(blocks);
    uint16_t counted = 0;
    for (const Kind& kind : m_kinds) {
        const int c = kind.colour;
        // Several kinds may share a colour, whose prefix sums are needed once.
        if (counted >> c & 1) continue;
        counted |= uint16_t(1u << c);
        std::vector<int>& bad = m_bad[c];
        bad.resize(m_w);
        bad[0] = 0;
        // A range [from, to) can take the colour when both ends have the same sum, which makes
        // Fits a single comparison.
        for (int i = 0; i < n; ++i) bad[i + 1] = bad[i] + !(cells[i] >> c & 1);
    }
    m_states = 1;
    for (Kind& kind : m_kinds) {
        // Digits are stored in a uint8_t, so the count has to stay within a byte.
        if (kind.count > 254) return Fit::TooLarge;
        // Counts 2 and 1 give radices 1 and 3 and six states; state 4 then means one block of each
        // kind.
        kind.radix = int(m_states);
        m_states *= size_t(kind.count) + 1;
        // Checked after each factor, before the product can grow far enough to overflow or the
        // tables are allocated.
        if (m_states * m_w > kStateLimit) return Fit::TooLarge;
    }
    m_full = m_states - 1;
    const size_t kinds = m_kinds.size();
    m_digits.resize(m_states * kinds);
    for (size_t state = 0; state < m_states; ++state)
        for (size_t j = 0; j < kinds; ++j)
            m_digits[state * kinds + j] =
                uint8_t(state / size_t(m_kinds[j].radix) % size_t(m_kinds[j].count + 1));
    // The left tables alone settle whether the line fits, so the right ones are filled only when
    // it does.
    Fill(false);
    if (!Complete(false, m_full, n)) return Fit::No;
    Fill(true);
    return Fit::Yes;
}

void MixedLine::BuildKinds(const PuzzleClues::Line& blocks)
{
    m_kinds.clear();
    for (size_t b = 0; b < blocks.size(); ++b) {
        // The mask keeps the colour within the 16-entry tables. Hidden numbers of a colour share
        // length 0 and so form one kind, whatever length they carry.
        const int colour = blocks[b].colour & 15, length = blocks[b].hidden ? 0 : blocks[b].length;
        auto it = std::find_if(m_kinds.begin(), m_kinds.end(),
                               [&](const Kind& k) { return k.colour == colour && k.length == length; });
        if (it == m_kinds.end()) it = m_kinds.insert(m_kinds.end(), Kind{colour, length, 0, 0, {}});
        ++it->count;
        it->blocks.push_back(int(b));
    }
}

// gap/ends[state][x]: the blocks counted by the state fill the first x cells
// (from the end when reversed), the last of them empty or the end of a block.
void MixedLine::Fill(bool reversed)
{
    const int n = m_n;
    const size_t kinds = m_kinds.size(), w = m_w;
    std::vector<uint8_t>& gap = m_gap[reversed];
    std::vector<uint16_t>& ends = m_ends[reversed];
    gap.assign(m_states * w, 0);
    ends.assign(m_states * w, 0);
    m_run.assign(m_states * kinds, 0);
    auto fits = [&](int colour, int from, int to) {
        // Reversed positions count from the right end: with n = 10, the range [2, 5) there is [5,
        // 8) on the line.
        return reversed ? Fits(colour, n - to, n - from) : Fits(colour, from, to);
    };
    gap[0] = 1;
    // Every step writes to a larger x, so all entries at x are final when they are read, whatever
    // the order of states.
    for (int x = 0; x <= n; ++x) {
        const bool canEmpty = x < n && (m_cells[reversed ? n - 1 - x : x] & 1);
        for (size_t state = 0; state < m_states; ++state) {
            const bool g = gap[state * w + size_t(x)];
            const uint16_t em = ends[state * w + size_t(x)];
            const uint8_t* digits = &m_digits[state * kinds];
            for (size_t j = 0; j < kinds; ++j) {
                const Kind& k = m_kinds[j];
                if (digits[j] >= k.count) continue;
                // Blocks of different colours may touch, but one of the same colour needs an empty
                // cell between. If only colour 2 ends here, colour 1 may start and colour 2 may
                // not.
                const bool start = g || (em & ~(1u << k.colour));
                const size_t next = state + size_t(k.radix);
                if (k.Hidden()) {
                    uint8_t& run = m_run[state * kinds + j];
                    // The run flag carries an open hidden block from cell to cell, and each cell
                    // reached is a possible end. Starting at 2 with cells 2 to 4 possible, it ends
                    // at 3, 4 or 5. A cell that cannot take the colour closes the run.
                    run = x < n && (run || start) && fits(k.colour, x, x + 1);
                    if (run) ends[next * w + size_t(x) + 1] |= uint16_t(1u << k.colour);
                } else if (start && x + k.length <= n && fits(k.colour, x, x + k.length)) {
                    ends[next * w + size_t(x + k.length)] |= uint16_t(1u << k.colour);
                }
            }
            if (canEmpty && (g || em)) gap[state * w + size_t(x) + 1] = 1;
        }
    }
}

bool MixedLine::Placed(size_t state, int kind, int s, int e) const
{
    const Kind& k = m_kinds[kind];
    // Left is tested first because the subtraction below would borrow from other digits if no
    // block of the kind remained. With counts 2 and 1 (full state 5), state 1 before a block of
    // radix 3 leaves state 1 behind it.
    return Left(state, kind) && CanStart(false, state, k.colour, s) && Fits(k.colour, s, e) &&
           CanStart(true, m_full - state - size_t(k.radix), k.colour, m_n - e);
}

void MixedLine::Narrow(uint16_t* cells)
{
    const int n = m_n;
    std::vector<uint16_t>& mask = m_mask;
    mask.assign(static_cast<size_t>(n), 0);
    // A cell may be empty when some state completes the i cells before it and the remaining blocks
    // complete the n − 1 − i cells after it.
    for (int i = 0; i < n; ++i)
        if (cells[i] & 1)
            for (size_t state = 0; state < m_states && !mask[i]; ++state)
                if (Complete(false, state, i) && Complete(true, m_full - state, n - 1 - i)) mask[i] = 1;
    uint16_t colours = 0;
    for (const Kind& k : m_kinds)
        if (!(colours >> k.colour & 1)) {
            colours |= uint16_t(1u << k.colour);
            m_cover[k.colour].assign(size_t(n) + 1, 0);
        }
    std::vector<uint8_t>& front = m_front;
    std::vector<uint8_t>& back = m_back;
    front.assign(static_cast<size_t>(n), 0);
    back.assign(static_cast<size_t>(n), 0);
    for (int j = 0; j < int(m_kinds.size()); ++j) {
        const Kind& k = m_kinds[j];
        std::vector<int>& cover = m_cover[k.colour];
        if (!k.Hidden()) {
            for (int s = 0; s + k.length <= n; ++s) {
                if (!Fits(k.colour, s, s + k.length)) continue;
                for (size_t state = 0; state < m_states; ++state)
                    if (Placed(state, j, s, s + k.length)) {
                        // Marks only the ends of the placement: length 3 at 2 adds 1 at cell 2 and
                        // takes it off at 5. One state that allows it is enough, hence the break.
                        ++cover[s];
                        --cover[s + k.length];
                        break;
                    }
            }
            continue;
        }
        // A hidden number covers a cell when a start of it may lie at or
        // before the cell and an end after it, its colour possible between.
        for (size_t state = 0; state < m_states; ++state) {
            if (!Left(state, j)) continue;
            const size_t rest = m_full - state - size_t(k.radix);
            // Left to right, so front[x - 1] already belongs to this state; back runs the other
            // way for the same reason.
            for (int x = 0; x < n; ++x)
                front[x] = Fits(k.colour, x, x + 1) && ((x > 0 && front[x - 1]) || CanStart(false, state, k.colour, x));
            for (int x = n - 1; x >= 0; --x)
                back[x] = Fits(k.colour, x, x + 1) &&
                          ((x + 1 < n && back[x + 1]) || CanStart(true, rest, k.colour, n - 1 - x));
            for (int x = 0; x < n; ++x)
                if (front[x] && back[x]) {
                    ++cover[x];
                    --cover[x + 1];
                }
        }
    }
    for (int c = 1; c < 16; ++c) {
        if (!(colours >> c & 1)) continue;
        int running = 0;
        for (int i = 0; i < n; ++i) {
            // The running sum is the number of recorded placements over cell i, so a positive sum
            // allows the colour there.
            running += m_cover[c][i];
            if (running > 0) mask[i] |= uint16_t(1u << c);
        }
    }
    for (int i = 0; i < n; ++i) cells[i] &= mask[i];
}

bool MixedLine::Crosses(int kind, int boundary) const
{
    const Kind& k = m_kinds[kind];
    if (!k.Hidden()) {
        // Starts that put a cell on both sides: for boundary 5 and length 3 these are 3 and 4.
        // Length 1 has none.
        for (int s = std::max(0, boundary - k.length + 1); s < boundary && s + k.length <= m_n; ++s)
            for (size_t state = 0; state < m_states; ++state)
                if (Placed(state, kind, s, s + k.length)) return true;
        return false;
    }
    for (size_t state = 0; state < m_states; ++state) {
        if (!Left(state, kind)) continue;
        bool front = false, back = false;
        // Walks outwards from the boundary and stops at the first cell that cannot take the
        // colour, as the block would have to cover it. Both ends must be found for the same state,
        // or blocks would be counted twice or lost.
        for (int s = boundary - 1; s >= 0 && !front && Fits(k.colour, s, s + 1); --s)
            front = CanStart(false, state, k.colour, s);
        const size_t rest = m_full - state - size_t(k.radix);
        for (int e = boundary + 1; e <= m_n && front && !back && Fits(k.colour, e - 1, e); ++e)
            back = CanStart(true, rest, k.colour, m_n - e);
        if (front && back) return true;
    }
    return false;
}

int MixedLine::ExactKind(int colour, int from, int to) const
{
    int found = -1;
    for (int j = 0; j < int(m_kinds.size()); ++j) {
        const Kind& k = m_kinds[j];
        // A hidden kind matches a range of any length, so it can compete with a numbered kind of
        // the same colour.
        if (k.colour != colour || (!k.Hidden() && k.length != to - from)) continue;
        for (size_t state = 0; state < m_states; ++state)
            if (Placed(state, j, from, to)) {
                // A second kind makes the answer ambiguous; several states of one kind do not,
                // because the break leaves after the first.
                if (found >= 0) return -2;
                found = j;
                break;
            }
    }
    return found;
}

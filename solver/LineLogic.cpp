#include "solver/LineLogic.h"

#include <algorithm>
#include <cstring>

// Ordered lines go to the solver's line kernel (LineDeduction), which knows
// hidden numbers: a block of any length from 1. Mixed lines are searched
// here, over how many numbers of each kind lie in front of a cell.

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
    m_decided = 0;
    for (int i = 0; i < m_n; ++i) {
        m_filled[i + 1] = m_filled[i] + (m_cells[i] > 0);
        m_decided += m_cells[i] != 0;
    }
}

// Only the search of mixed lines needs them.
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
// The solver's line kernel says where each block lies in every placement
// that fits the board; the hints are drawn from that.

bool LineLogic::Ordered()
{
    const int n = m_n, k = m_k;
    m_pos.assign(k, -1);
    m_end.assign(k, -1);
    if (m_decided == n) return Decided();
    uint16_t used = 0;
    m_kernelBlocks.resize(k);
    for (int b = 0; b < k; ++b) {
        const Block& block = m_blocks[b];
        const int colour = block.colour & 15;
        m_kernelBlocks[b] = {block.hidden ? 1 : block.length, colour, block.hidden};
        used |= uint16_t(1u << colour);
    }
    m_masks.resize(n);
    for (int i = 0; i < n; ++i) {
        const int8_t c = m_cells[i];
        m_masks[i] = c < 0 ? uint16_t(1) : c == 0 ? uint16_t(1 | used) : uint16_t(1u << (c & 15));
    }
    if (!m_kernel.Place(m_kernelBlocks, m_masks.data(), n, m_extents)) return false;
    for (int b = 0; b < k; ++b) m_pos[b] = m_extents[b].first, m_end[b] = m_extents[b].second;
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

#include "solver/LineLogic.h"

#include <algorithm>
#include <cstring>

// The solver's line kernel knows hidden numbers (a block of any length from
// 1) and mixed lines; the hints are drawn from what it says.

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
    m_lastClosed = -1;
    if (mixed) {
        Mixed();
    } else if (!Ordered()) {
        Fail();
    } else {
        Hints();
    }
    return m_result;
}

void LineLogic::Fail()
{
    m_result.contradiction = true;
    m_result.crossed.assign(m_k, 0);
    m_result.close.clear();
}

// ---- Ordered lines -------------------------------------------------------------
//
// The solver's line kernel says where each block lies in every placement
// that fits the board; the hints are drawn from that.

void LineLogic::KernelView()
{
    uint16_t used = 0;
    m_kernelBlocks.resize(size_t(m_k));
    for (int b = 0; b < m_k; ++b) {
        const Block& block = m_blocks[b];
        const int colour = block.colour & 15;
        m_kernelBlocks[b] = {block.hidden ? 1 : block.length, colour, block.hidden};
        used |= uint16_t(1u << colour);
    }
    m_masks.resize(size_t(m_n));
    for (int i = 0; i < m_n; ++i) {
        const int8_t c = m_cells[i];
        m_masks[i] = c < 0 ? uint16_t(1) : c == 0 ? uint16_t(1 | used) : uint16_t(1u << (c & 15));
    }
}

bool LineLogic::Ordered()
{
    m_pos.assign(m_k, -1);
    m_end.assign(m_k, -1);
    const int decided = Decided();
    if (decided >= 0) return decided == 1;
    std::fill(m_pos.begin(), m_pos.end(), -1);
    std::fill(m_end.begin(), m_end.end(), -1);
    KernelView();
    if (!m_kernel.Ranges(m_kernelBlocks, m_masks.data(), m_n, m_ranges)) return false;
    for (int b = 0; b < m_k; ++b)
        if (m_ranges[b].Fixed()) m_pos[b] = m_ranges[b].firstStart, m_end[b] = m_ranges[b].firstEnd;
    return true;
}

// Every cell decided: each run of filled cells must be exactly one block
// (1 when they are, 0 when not); −1 at the first open cell.
int LineLogic::Decided()
{
    int b = 0, fits = 1;
    for (int a = 0; a < m_n;) {
        if (m_cells[a] == 0) return -1;
        int z = a + 1;
        while (z < m_n && m_cells[z] == m_cells[a]) ++z;
        if (m_cells[a] > 0 && fits) {
            if (b == m_k) {
                fits = 0;
            } else {
                const Block& block = m_blocks[b];
                if ((block.colour & 15) != m_cells[a] || (!block.hidden && block.length != z - a)) fits = 0;
                m_pos[b] = a, m_end[b] = z;
                ++b;
            }
        }
        a = z;
    }
    return fits && b == m_k;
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
    // The cells to close come in line order: each block's gap before it,
    // then its ends.
    for (int b = 0; b < k; ++b) {
        if (m_pos[b] < 0) continue;
        m_result.crossed[b] = 1;
        if (m_level >= 3) {
            if (b == 0) CloseSpan(0, m_pos[0]);
            else if (m_pos[b - 1] >= 0) CloseSpan(m_end[b - 1], m_pos[b]);
        }
        if (m_level >= 2) {
            if (b == 0 || SameColour(b - 1, b)) Close(m_pos[b] - 1);
            if (b == k - 1 || SameColour(b, b + 1)) Close(m_end[b]);
        }
    }
    if (m_level >= 3 && k > 0 && m_pos[k - 1] >= 0) CloseSpan(m_end[k - 1], m_n);
}

// ---- Mixed lines -----------------------------------------------------------------
//
// The numbers of a mixed line may lie in any order; the kernel searches it
// by kinds of numbers (colour, length, hidden).

void LineLogic::Mixed()
{
    if (m_k == 0) { // no numbers: it fits when nothing is filled
        if (std::any_of(m_cells, m_cells + m_n, [](int8_t c) { return c > 0; })) Fail();
        return;
    }
    KernelView();
    const MixedLine::Fit fit = m_mixed.Search(m_kernelBlocks, m_masks.data(), m_n);
    if (fit == MixedLine::Fit::TooLarge) return; // no hints rather than a slow board
    if (fit == MixedLine::Fit::No) return Fail();
    const std::vector<MixedLine::Kind>& kinds = m_mixed.Kinds();
    const int J = int(kinds.size());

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
                if (kinds[j].colour == colour)
                    open = (a > 0 && m_mixed.Crosses(j, a)) || (z < m_n && m_mixed.Crosses(j, z));
            const int cls = open ? -1 : m_mixed.ExactKind(colour, a, z);
            if (cls >= 0) {
                ++matched[cls];
                complete.push_back({a, z});
            }
        }
        a = z;
    }
    int crossed = 0;
    for (int j = 0; j < J; ++j)
        for (int t = 0; t < matched[j] && t < kinds[j].count; ++t, ++crossed)
            m_result.crossed[kinds[j].blocks[t]] = 1;
    if (m_level >= 2 && !m_colourful)
        for (const auto& [a, z] : complete) Close(a - 1), Close(z);
    if (m_level >= 3 && crossed == m_k) {
        m_result.close.clear();
        m_lastClosed = -1;
        CloseSpan(0, m_n);
    }
}

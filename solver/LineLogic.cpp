#include "solver/LineLogic.h"

#include <algorithm>
#include <bit>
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
    if (mixed) {
        Mixed();
    } else if (!Ordered()) {
        Fail();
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
    ReadCells(used);
}

// The cells' masks by a table instead of tests, as the cells of a line
// being solved come in no order a branch could guess.
void LineLogic::ReadCells(uint16_t used)
{
    uint16_t* mask = m_maskOf;
    if (m_maskUsed != used) { // the same for every line of a page
        m_maskUsed = used;
        mask[0] = uint16_t(1 | used);
        for (int c = 1; c < 128; ++c) mask[c] = uint16_t(1u << (c & 15));
        for (int c = 128; c < 256; ++c) mask[c] = 1;
    }
    if (m_masks.size() < size_t(m_n)) m_masks.resize(size_t(m_n));
    uint16_t* masks = m_masks.data();
    for (int i = 0; i < m_n; ++i) masks[i] = mask[uint8_t(m_cells[i])];
}

// The open cells eight at a time: the high bit of each zero byte, gathered
// into the byte's place.
void LineLogic::OpenCells()
{
    m_words = (m_n + 63) / 64;
    if (m_open.size() < size_t(m_words)) m_open.resize(size_t(m_words)), m_closing.resize(size_t(m_words));
    uint64_t* open = m_open.data();
    std::fill(open, open + m_words, 0);
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    int i = 0;
    for (; i + 8 <= m_n; i += 8) {
        uint64_t x;
        std::memcpy(&x, m_cells + i, 8);
        const uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        open[i >> 6] |= (((zero >> 7) * 0x0102040810204080ULL) >> 56) << (i & 63);
    }
    for (; i < m_n; ++i) open[i >> 6] |= uint64_t(m_cells[i] == 0) << (i & 63);
    uint64_t any = 0;
    for (int w = 0; w < m_words; ++w) any |= open[w];
    m_anyOpen = any != 0;
}

bool LineLogic::AnyOpenWide(int from, int to) const
{
    const int last = to - 1;
    for (int w = from >> 6; w <= last >> 6; ++w)
        if (m_open[size_t(w)] & WordPart(w, from, last)) return true;
    return false;
}

bool LineLogic::Ordered()
{
    OpenCells();
    if (!m_anyOpen) {
        // A decided line that fits has every block in place and nothing
        // open to close.
        if (!Decided()) return false;
        std::fill(m_result.crossed.begin(), m_result.crossed.end(), uint8_t(1));
        return true;
    }
    KernelView();
    if (!m_kernel.Ranges(m_kernelBlocks, m_masks.data(), m_n, m_ranges)) return false;
    Hints();
    return true;
}

bool LineLogic::Decided() const
{
    int b = 0;
    for (int a = 0; a < m_n;) {
        int z = a + 1;
        while (z < m_n && m_cells[z] == m_cells[a]) ++z;
        if (m_cells[a] > 0) {
            if (b == m_k) return false;
            const Block& block = m_blocks[b];
            if ((block.colour & 15) != m_cells[a] || (!block.hidden && block.length != z - a)) return false;
            ++b;
        }
        a = z;
    }
    return b == m_k;
}

// A block the kernel puts at one place in every placement is confirmed when
// the reader has filled it: none of its cells is open (the kernel leaves
// no other value there). The cells to close are gathered as bits and
// listed once, in line order.
void LineLogic::Hints()
{
    const int k = m_k;
    StartClosing();
    bool before = false; // the block before is confirmed
    int beforeEnd = 0;
    for (int b = 0; b < k; ++b) {
        const LineDeduction::Range& r = m_ranges[b];
        if (!r.Fixed() || AnyOpen(r.firstStart, r.firstEnd)) {
            before = false;
            continue;
        }
        m_result.crossed[b] = 1;
        const int pos = r.firstStart, end = r.firstEnd;
        if (m_level >= 3) {
            if (b == 0) MarkClosing(0, pos);
            else if (before) MarkClosing(beforeEnd, pos);
        }
        if (m_level >= 2) {
            if (b == 0 || SameColour(b - 1, b)) MarkClosing(pos - 1, pos);
            if (b == k - 1 || SameColour(b, b + 1)) MarkClosing(end, end + 1);
        }
        before = true;
        beforeEnd = end;
    }
    if (m_level >= 3 && k > 0 && before) MarkClosing(beforeEnd, m_n);
    ListClosing();
}

void LineLogic::MarkClosingWide(int from, int to)
{
    const int last = to - 1;
    for (int w = from >> 6; w <= last >> 6; ++w) m_closing[size_t(w)] |= WordPart(w, from, last);
}

void LineLogic::ListClosing()
{
    for (int w = 0; w < m_words; ++w)
        for (uint64_t bits = m_closing[size_t(w)] & m_open[size_t(w)]; bits; bits &= bits - 1)
            m_result.close.push_back(w * 64 + std::countr_zero(bits));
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
    OpenCells();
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
    StartClosing();
    if (m_level >= 2 && !m_colourful)
        for (const auto& [a, z] : complete) MarkClosing(a - 1, a), MarkClosing(z, z + 1);
    if (m_level >= 3 && crossed == m_k) MarkClosing(0, m_n);
    ListClosing();
}

#include "solver/LineDeduction.h"

#include <algorithm>
#include <tuple>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool Decided(uint16_t mask)
{
    return mask != 0 && (mask & (mask - 1)) == 0;
}

// How many blocks from the first on the decided runs of cells [0, to)
// are; −1 when they are not those blocks.
int MatchFront(const PuzzleClues::Line& blocks, const uint16_t* cells, int to)
{
    const int k = int(blocks.size());
    int b = 0;
    for (int i = 0; i < to;) {
        const uint16_t v = cells[i];
        int z = i + 1;
        while (z < to && cells[z] == v) ++z;
        if (v != 1) {
            if (b == k || blocks[b].colour != __builtin_ctz(v) || (!blocks[b].hidden && blocks[b].length != z - i))
                return -1;
            ++b;
        }
        i = z;
    }
    return b;
}

// The same for the runs of cells [from, n), matched to the last blocks.
int MatchBack(const PuzzleClues::Line& blocks, const uint16_t* cells, int from, int n)
{
    const int k = int(blocks.size());
    int b = k - 1;
    for (int z = n; z > from;) {
        const uint16_t v = cells[z - 1];
        int i = z - 1;
        while (i > from && cells[i - 1] == v) --i;
        if (v != 1) {
            if (b < 0 || blocks[b].colour != __builtin_ctz(v) || (!blocks[b].hidden && blocks[b].length != z - i))
                return -1;
            --b;
        }
        z = i;
    }
    return k - 1 - b;
}

// The runs of decided cells [from, to) as the fixed spans of blocks first, first + 1, ...
void PlaceRuns(const uint16_t* cells, int from, int to, int first, std::vector<LineDeduction::Range>& spans)
{
    for (int i = from; i < to;) {
        int z = i + 1;
        while (z < to && cells[z] == cells[i]) ++z;
        if (cells[i] != 1) spans[size_t(first++)] = {i, i, z, z};
        i = z;
    }
}

// The colours of a line's blocks in slots 0 .. count − 1, in order of
// first appearance: a line keeps one set per colour it has, not sixteen.
// The blocks' colours are 1 to 15.
struct ColourSlots {
    int of[16] = {}, colour[15] = {}, count = 0;
    uint16_t values = 1; // empty and the blocks' colours
    explicit ColourSlots(const PuzzleClues::Line& blocks)
    {
        for (const PuzzleClues::Block& b : blocks)
            if (!(values & (1u << b.colour))) {
                values |= uint16_t(1u << b.colour);
                of[b.colour] = count;
                colour[count++] = b.colour;
            }
    }
};

} // namespace

bool LineDeduction::Prepare(const PuzzleClues::Line& blocks, const uint16_t* cells)
{
    const int n = m_n;
    m_solid.resize(size_t(n) + 1);
    m_solid[0] = 0;
    for (int i = 0; i < n; ++i) m_solid[i + 1] = m_solid[i] + !(cells[i] & 1);
    m_used = 0;
    m_len.resize(size_t(m_k));
    m_colour.resize(size_t(m_k));
    m_badOf.resize(size_t(m_k));
    m_sameBefore.resize(size_t(m_k));
    m_hidden.resize(size_t(m_k));
    m_anyHidden = false;
    for (int j = 0; j < m_k; ++j) {
        const PuzzleClues::Block& b = blocks[j];
        if (b.colour < 1 || b.colour > 15 || (!b.hidden && (b.length < 1 || b.length > n))) return false;
        m_hidden[j] = b.hidden;
        m_anyHidden |= b.hidden;
        m_len[j] = b.hidden ? 1 : b.length;
        m_colour[j] = b.colour;
        m_sameBefore[j] = j > 0 && blocks[j - 1].colour == b.colour;
        std::vector<int>& bad = m_bad[b.colour];
        m_badOf[j] = nullptr;
        if (!(m_used & (1u << b.colour))) {
            m_used |= uint16_t(1u << b.colour);
            bad.resize(size_t(n) + 1);
            bad[0] = 0;
            const unsigned bit = 1u << b.colour;
            for (int i = 0; i < n; ++i) bad[i + 1] = bad[i] + !(cells[i] & bit);
        }
        m_badOf[j] = bad.data();
    }
    m_first.resize(size_t(m_k));
    m_last.resize(size_t(m_k));
    for (int j = 0, at = 0; j < m_k; ++j) {
        at += m_sameBefore[j];
        m_first[j] = at;
        at += m_len[j];
    }
    m_lastEnd.resize(size_t(m_k));
    for (int j = m_k - 1, at = n; j >= 0; --j) {
        if (j + 1 < m_k) at -= m_sameBefore[j + 1];
        m_lastEnd[j] = at;
        at -= m_len[j];
        m_last[j] = at;
    }
    return m_k == 0 || m_last[0] >= 0;
}

// m_pre[j][i]: the first j blocks fit [0, i).
void LineDeduction::Forward()
{
    const int n = m_n;
    m_pre.assign(size_t(m_k + 1) * m_w, 0);
    for (int i = 0; i <= n && Blank(0, i); ++i) m_pre[i] = 1;
    for (int j = 1; j <= m_k; ++j) {
        if (m_hidden[j - 1]) {
            ForwardHidden(j - 1);
            continue;
        }
        const int len = m_len[j - 1];
        uint8_t* row = &m_pre[size_t(j) * m_w];
        const int from = m_first[j - 1] + len, to = m_last[j - 1] + len;
        for (int i = from; i <= to; ++i)
            row[i] = (row[i - 1] && Blank(i - 1, i)) || (Fits(j - 1, i - len) && StartOk(j - 1, i - len));
        for (int i = to + 1; i <= n; ++i) row[i] = row[i - 1] && Blank(i - 1, i);
    }
}

// m_suf[j][i]: blocks j.. fit [i, n).
void LineDeduction::Backward()
{
    const int n = m_n;
    m_suf.assign(size_t(m_k + 1) * m_w, 0);
    for (int i = n; i >= 0 && Blank(i, n); --i) m_suf[size_t(m_k) * m_w + i] = 1;
    for (int j = m_k - 1; j >= 0; --j) {
        if (m_hidden[j]) {
            BackwardHidden(j);
            continue;
        }
        const int len = m_len[j];
        uint8_t* row = &m_suf[size_t(j) * m_w];
        const int from = m_last[j], to = m_first[j];
        for (int i = from; i >= to; --i)
            row[i] = (row[i + 1] && Blank(i, i + 1)) || (Fits(j, i) && EndOk(j, i + len));
        for (int i = to - 1; i >= 0; --i) row[i] = row[i + 1] && Blank(i, i + 1);
    }
}

// Every placement that fits both ways colours its cells; a cell may stay
// empty when some split of the blocks leaves it between them.
void LineDeduction::Cover(uint16_t* cells)
{
    const int n = m_n;
    int colours[15], count = 0;
    for (int c = 1; c < 16; ++c)
        if (m_used & (1u << c)) {
            colours[count++] = c;
            m_cover[c].assign(size_t(n) + 1, 0);
        }
    for (int j = 0; j < m_k; ++j) {
        const int len = m_len[j];
        int* cover = m_cover[m_colour[j]].data();
        if (m_hidden[j]) {
            CoverHidden(j, cover);
            continue;
        }
        for (int s = m_first[j]; s <= m_last[j]; ++s)
            if (Fits(j, s) && StartOk(j, s) && EndOk(j, s + len)) {
                ++cover[s];
                --cover[s + len];
            }
    }
    int running[16] = {};
    // Cell i lies between blocks j − 1 and j only for j in [low, high]:
    // the first j blocks fit before it and the rest after it.
    int low = 0, high = 0;
    for (int i = 0; i < n; ++i) {
        while (high < m_k && m_first[high] + m_len[high] <= i) ++high;
        while (low < m_k && m_last[low] < i + 1) ++low;
        uint16_t mask = 0;
        if (cells[i] & 1)
            for (int j = low; j <= high; ++j)
                if (m_pre[size_t(j) * m_w + i] && m_suf[size_t(j) * m_w + i + 1]) {
                    mask = 1;
                    break;
                }
        for (int k = 0; k < count; ++k) {
            const int c = colours[k];
            running[c] += m_cover[c][i];
            if (running[c] > 0) mask |= uint16_t(1u << c);
        }
        cells[i] &= mask;
    }
}

// A hidden block ends at any cell after a start that fits: row j + 1 of
// the forward table from a run of fitting cells since such a start.
void LineDeduction::ForwardHidden(int j)
{
    const int n = m_n;
    const int* bad = m_badOf[j];
    uint8_t* row = &m_pre[size_t(j + 1) * m_w];
    bool open = false; // some start s <= i - 1 fits with [s, i) of the block's colour
    for (int i = m_first[j] + 1; i <= n; ++i) {
        const int s = i - 1;
        const bool can = bad[s + 1] == bad[s];
        open = can && (open || (s <= m_last[j] && StartOk(j, s)));
        row[i] = (row[i - 1] && Blank(i - 1, i)) || (open && i <= m_lastEnd[j]);
    }
}

void LineDeduction::BackwardHidden(int j)
{
    const int* bad = m_badOf[j];
    uint8_t* row = &m_suf[size_t(j) * m_w];
    bool open = false; // some end e >= i + 1 fits with [i, e) of the block's colour
    for (int i = m_lastEnd[j] - 1; i >= 0; --i) {
        const bool can = bad[i + 1] == bad[i];
        open = can && (open || EndOk(j, i + 1));
        row[i] = (row[i + 1] && Blank(i, i + 1)) || (open && i >= m_first[j] && i <= m_last[j]);
    }
}

// m_reach[0][i]: a fitting start s <= i with the block's colour possible on
// [s, i]; m_reach[1][i]: a fitting end e > i with it possible on [i, e).
void LineDeduction::Reach(int j)
{
    const int n = m_n;
    const int* bad = m_badOf[j];
    for (auto& reach : m_reach) reach.assign(size_t(n) + 1, 0);
    bool open = false;
    for (int i = 0; i < n; ++i) {
        const bool can = bad[i + 1] == bad[i];
        open = can && (open || (i >= m_first[j] && i <= m_last[j] && StartOk(j, i)));
        m_reach[0][i] = open;
    }
    open = false;
    for (int i = n - 1; i >= 0; --i) {
        const bool can = bad[i + 1] == bad[i];
        open = can && (open || (i + 1 <= m_lastEnd[j] && i + 1 > m_first[j] && EndOk(j, i + 1)));
        m_reach[1][i] = open;
    }
}

// A cell is the block's when a fitting start lies at or before it and a
// fitting end after it, with the block's colour possible all the way.
void LineDeduction::CoverHidden(int j, int* cover)
{
    Reach(j);
    for (int i = 0; i < m_n; ++i)
        if (m_reach[0][i] && m_reach[1][i]) {
            ++cover[i];
            --cover[i + 1];
        }
}

// A hidden block's possible starts: its colour there, the blocks before it
// placed in front and a fitting end after it; its ends the other way round.
LineDeduction::Range LineDeduction::HiddenRange(int j) const
{
    const int* bad = m_badOf[j];
    Range span;
    for (int s = m_first[j]; s <= m_last[j]; ++s)
        if (bad[s + 1] == bad[s] && StartOk(j, s) && m_reach[1][s]) {
            if (span.firstStart < 0) span.firstStart = s;
            span.lastStart = s;
        }
    for (int e = m_first[j] + 1; e <= m_lastEnd[j]; ++e)
        if (EndOk(j, e) && m_reach[0][e - 1]) {
            if (span.firstEnd < 0) span.firstEnd = e;
            span.lastEnd = e;
        }
    return span;
}

bool LineDeduction::Ranges(const PuzzleClues::Line& blocks, const uint16_t* cells, int n, std::vector<Range>& spans)
{
    const bool hidden = std::any_of(blocks.begin(), blocks.end(), [](const PuzzleClues::Block& b) { return b.hidden; });
    spans.assign(blocks.size(), Range{});
    // A wholly open line (an empty board's): each block lies anywhere
    // between its packings.
    if (!hidden && std::all_of(blocks.begin(), blocks.end(),
                               [](const PuzzleClues::Block& b) { return b.colour >= 1 && b.colour <= 15 && b.length >= 1; }) &&
        Open(blocks, cells, n)) {
        if (!Pack(blocks, n)) return false;
        for (size_t j = 0; j < blocks.size(); ++j)
            spans[j] = {m_left[j], m_right[j], m_left[j] + blocks[j].length, m_right[j] + blocks[j].length};
        return true;
    }
    if (n <= kWideLine && !hidden) {
        if (std::any_of(blocks.begin(), blocks.end(),
                        [](const PuzzleClues::Block& b) { return b.colour < 1 || b.colour > 15 || b.length < 1; }))
            return false;
        // The blocks of the decided ends lie on their runs; the bit path
        // leaves the possible starts of the others as bits.
        Ends ends;
        if (!DecidedEnds(blocks, cells, n, ends)) return false;
        if (ends.decided) {
            PlaceRuns(cells, 0, n, 0, spans);
            return true;
        }
        PlaceRuns(cells, 0, ends.from, 0, spans);
        PlaceRuns(cells, ends.to, n, int(blocks.size()) - ends.back, spans);
        const PuzzleClues::Line& middle = Middle(blocks, ends);
        const int m = ends.to - ends.from;
        m_try.assign(cells + ends.from, cells + ends.to);
        if (Open(middle, m_try.data(), m)) {
            if (!Pack(middle, m)) return false;
            for (size_t j = 0; j < middle.size(); ++j)
                spans[size_t(ends.front) + j] = {ends.from + m_left[j], ends.from + m_right[j],
                                                 ends.from + m_left[j] + middle[j].length,
                                                 ends.from + m_right[j] + middle[j].length};
            return true;
        }
        Range* out = spans.data() + ends.front;
        if (Windowed(middle, m)) return NarrowWindowed(middle, m_try.data(), m, out, ends.from);
        if (!NarrowByWords(middle, m_try.data(), m, true)) return false;
        if (m <= kWordLine) RangesByBits(middle, m_narrow, out, ends.from);
        else if (m <= kWideLine2) RangesByBits(middle, m_wide2, out, ends.from);
        else if (m <= kWideLine3) RangesByBits(middle, m_wide3, out, ends.from);
        else RangesByBits(middle, m_wide, out, ends.from);
        return true;
    }
    m_k = int(blocks.size());
    m_n = n;
    m_w = size_t(n) + 2;
    if (!Prepare(blocks, cells)) return false;
    if (m_k == 0) return Blank(0, n);
    Forward();
    if (!m_pre[size_t(m_k) * m_w + n]) return false;
    Backward();
    for (int j = 0; j < m_k; ++j) {
        if (m_hidden[j]) {
            Reach(j);
            spans[j] = HiddenRange(j);
            continue;
        }
        const int len = m_len[j];
        Range& span = spans[j];
        for (int s = m_first[j]; s <= m_last[j]; ++s)
            if (Fits(j, s) && StartOk(j, s) && EndOk(j, s + len)) {
                if (span.firstStart < 0) span.firstStart = s;
                span.lastStart = s;
            }
        span.firstEnd = span.firstStart + len;
        span.lastEnd = span.lastStart + len;
    }
    return true;
}

bool LineDeduction::Narrow(const PuzzleClues::Line& blocks, uint16_t* cells, int n, bool mixed)
{
    if (mixed && blocks.size() > 1) return NarrowMixed(blocks, cells, n);
    return NarrowOrdered(blocks, cells, n);
}


// The decided ends of a line are matched to its first and last blocks at
// once, and only the part between them is searched: a nearly solved line
// costs little more than reading it.
bool LineDeduction::DecidedEnds(const PuzzleClues::Line& blocks, const uint16_t* cells, int n, Ends& ends)
{
    int open = 0;
    while (open < n && Decided(cells[open])) ++open;
    const int k = int(blocks.size());
    ends = Ends{0, n, k, 0, open == n};
    if (ends.decided) return MatchFront(blocks, cells, n) == k;
    // Cut after the last empty cell before the first open one, and before
    // the first empty cell after the last open one.
    int from = open;
    while (from > 0 && cells[from - 1] != 1) --from;
    int last = n - 1;
    while (Decided(cells[last])) --last;
    int to = last + 1;
    while (to < n && cells[to] != 1) ++to;
    ends = Ends{from, to, 0, 0, false};
    if (from == 0 && to == n) return true;
    ends.front = MatchFront(blocks, cells, from);
    ends.back = MatchBack(blocks, cells, to, n);
    return ends.front >= 0 && ends.back >= 0 && ends.front + ends.back <= k;
}

const PuzzleClues::Line& LineDeduction::Middle(const PuzzleClues::Line& blocks, const Ends& ends)
{
    if (ends.front == 0 && ends.back == 0) return blocks;
    m_part.assign(blocks.begin() + ends.front, blocks.end() - ends.back);
    return m_part;
}

bool LineDeduction::NarrowOrdered(const PuzzleClues::Line& blocks, uint16_t* cells, int n)
{
    Ends ends;
    if (!DecidedEnds(blocks, cells, n, ends)) return false;
    if (ends.decided) return true;
    return NarrowSpan(Middle(blocks, ends), cells + ends.from, ends.to - ends.from);
}

bool LineDeduction::NarrowSpan(const PuzzleClues::Line& blocks, uint16_t* cells, int n)
{
    const bool hidden = std::any_of(blocks.begin(), blocks.end(), [](const PuzzleClues::Block& b) { return b.hidden; });
    if (!hidden) {
        bool done = false;
        const bool fits = NarrowOpen(blocks, cells, n, done);
        if (done) return fits;
    }
    if (hidden || n > kWideLine) return NarrowByTables(blocks, cells, n);
    return Windowed(blocks, n) ? NarrowWindowed(blocks, cells, n) : NarrowByWords(blocks, cells, n);
}

// Every cell may still take every value of the line (more do no harm).
bool LineDeduction::Open(const PuzzleClues::Line& blocks, const uint16_t* cells, int n)
{
    uint16_t all = 1;
    for (const PuzzleClues::Block& b : blocks) all |= uint16_t(1u << (b.colour & 15));
    for (int i = 0; i < n; ++i)
        if ((cells[i] & all) != all) return false;
    return true;
}

// The blocks packed to the left and to the right: their first and last
// starts on a wholly open line. False when they do not fit.
bool LineDeduction::Pack(const PuzzleClues::Line& blocks, int n)
{
    const int k = int(blocks.size());
    // Blocks of one colour need an empty cell between them.
    auto gap = [&](int j) { return j > 0 && blocks[size_t(j - 1)].colour == blocks[size_t(j)].colour ? 1 : 0; };
    m_left.resize(size_t(k));
    m_right.resize(size_t(k));
    int at = 0;
    for (int j = 0; j < k; ++j) {
        at += gap(j);
        m_left[size_t(j)] = at;
        at += blocks[size_t(j)].length;
    }
    if (at > n) return false;
    at = n;
    for (int j = k - 1; j >= 0; --j) {
        at -= blocks[size_t(j)].length;
        m_right[size_t(j)] = at;
        at -= gap(j);
    }
    return true;
}

bool LineDeduction::NarrowOpen(const PuzzleClues::Line& blocks, uint16_t* cells, int n, bool& done)
{
    done = false;
    uint16_t all = 1;
    for (const PuzzleClues::Block& b : blocks) {
        if (b.colour < 1 || b.colour > 15 || b.length < 1) return false;
        all |= uint16_t(1u << b.colour);
    }
    if (!Open(blocks, cells, n)) return true; // something is known: the full search decides
    done = true;
    const int k = int(blocks.size());
    if (!Pack(blocks, n)) return false;
    // Per colour, how many blocks may cover a cell; and the cells inside an
    // overlap, which no placement leaves empty.
    for (uint16_t m = uint16_t(all & ~1u); m; m &= uint16_t(m - 1)) m_open[__builtin_ctz(m)].assign(size_t(n) + 1, 0);
    std::vector<int>& forced = m_open[0];
    forced.assign(size_t(n) + 1, 0);
    for (int j = 0; j < k; ++j) {
        const int len = blocks[size_t(j)].length, lo = m_left[size_t(j)], hi = m_right[size_t(j)];
        std::vector<int>& cover = m_open[blocks[size_t(j)].colour];
        ++cover[size_t(lo)];
        --cover[size_t(hi + len)];
        if (hi < lo + len) {
            ++forced[size_t(hi)];
            --forced[size_t(lo + len)];
        }
    }
    int run[16] = {};
    for (int i = 0; i < n; ++i) {
        run[0] += forced[size_t(i)];
        uint16_t mask = run[0] > 0 ? 0 : 1;
        for (uint16_t m = uint16_t(all & ~1u); m; m &= uint16_t(m - 1)) {
            const int c = __builtin_ctz(m);
            run[c] += m_open[c][size_t(i)];
            if (run[c] > 0) mask |= uint16_t(1u << c);
        }
        cells[i] &= mask;
    }
    return true;
}

namespace {

// The runs of a decided line: lengths and colours in line order.
bool DecidedRuns(const uint16_t* cells, int n, PuzzleClues::Line& runs)
{
    runs.clear();
    int prev = 0;
    for (int i = 0; i < n; ++i) {
        const uint16_t m = cells[i];
        if (m == 0 || (m & (m - 1)) != 0) return false;
        const int c = __builtin_ctz(m);
        if (c != 0 && c == prev) ++runs.back().length;
        else if (c != 0) runs.push_back({1, c, false});
        prev = c;
    }
    return true;
}

} // namespace

// The union over every order of the numbers, searched by kinds of numbers.
bool LineDeduction::NarrowMixed(const PuzzleClues::Line& blocks, uint16_t* cells, int n)
{
    const MixedLine::Fit fit = m_mixed.Search(blocks, cells, n);
    if (fit == MixedLine::Fit::Yes) m_mixed.Narrow(cells);
    if (fit != MixedLine::Fit::TooLarge) return fit == MixedLine::Fit::Yes;
    {
        // Too large to search: a decided line is checked, an open one is
        // left to the search.
        PuzzleClues::Line runs;
        if (!DecidedRuns(cells, n, runs)) return true;
        if (runs.size() != blocks.size()) return false;
        // Known lengths take their runs first; a hidden number takes any run
        // of its colour, so that order loses nothing.
        std::vector<bool> used(blocks.size(), false), matched(runs.size(), false);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t r = 0; r < runs.size(); ++r) {
                if (matched[r]) continue;
                for (size_t k = 0; k < blocks.size() && !matched[r]; ++k)
                    if (!used[k] && blocks[k].colour == runs[r].colour && blocks[k].hidden == (pass == 1) &&
                        (pass == 1 || blocks[k].length == runs[r].length))
                        used[k] = matched[r] = true;
                if (pass == 1 && !matched[r]) return false;
            }
        return true;
    }
}

namespace {

// What the bit path needs of a bit set beyond its operators.
bool Bit(uint64_t x, int i) { return x >> i & 1; }
template <int N>
bool Bit(const LineBitsN<N>& x, int i) { return x.w[i / 64] >> (i % 64) & 1; }
void ClearBit(uint64_t& x, int i) { x &= ~(uint64_t(1) << i); }
// Bit i takes `bit` (0 or 1) in with no branch: the cells of a half-known
// line are as good as random.
// The cells as sets of up to 256, cell i at bit i: those that may be
// empty, those that may take slot c's colour, and those that may take a
// value no block has. Eight cells at a time where the processor has SSE2:
// a lane's bit moved to its top, packed, its mask taken.
constexpr int kCellWords = 4;
template <int Words = kCellWords>
void CellSets(const uint16_t* cells, int n, const int* colourOf, int u, uint16_t values, uint64_t* blank,
              uint64_t* stray, uint64_t (*fill)[kCellWords])
{
    std::fill(blank, blank + Words, 0);
    std::fill(stray, stray + Words, 0);
    for (int c = 0; c < u; ++c) std::fill(fill[c], fill[c] + Words, 0);
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), others = _mm_set1_epi16(short(~values));
    auto top = [&](__m128i v) { return uint64_t(_mm_movemask_epi8(_mm_packs_epi16(v, zero))); };
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
        const int w = i >> 6, at = i & 63;
        blank[w] |= top(_mm_slli_epi16(v, 15)) << at;
        stray[w] |= (~top(_mm_cmpeq_epi16(_mm_and_si128(v, others), zero)) & 0xFF) << at;
        for (int c = 0; c < u; ++c) fill[c][w] |= top(_mm_sll_epi16(v, _mm_cvtsi32_si128(15 - colourOf[c]))) << at;
    }
#endif
    for (; i < n; ++i) {
        const uint16_t c = cells[i];
        const int w = i >> 6, at = i & 63;
        blank[w] |= uint64_t(c & 1) << at;
        stray[w] |= uint64_t((c & ~values) != 0) << at;
        for (int s = 0; s < u; ++s) fill[s][w] |= uint64_t((c >> colourOf[s]) & 1) << at;
    }
}

template <int N>
void FromWords(const uint64_t* w, LineBitsN<N>& x)
{
    for (int i = 0; i < N; ++i) x.w[i] = w[i];
}

template <int N>
void ClearBit(LineBitsN<N>& x, int i) { x.w[i / 64] &= ~(uint64_t(1) << (i % 64)); }

// Bits [from, to).
uint64_t WordSpan(int from, int to)
{
    if (from >= to) return 0;
    const uint64_t below = to >= 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
    return below & ~((uint64_t(1) << from) - 1);
}

template <class B>
struct Bits;

template <>
struct Bits<uint64_t> {
    static uint64_t Span(int from, int to) { return WordSpan(from, to); }
    static uint64_t Reverse(uint64_t x)
    {
        x = __builtin_bswap64(x);
        x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
        x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
        return ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    }
    static int Lowest(uint64_t x) { return x ? __builtin_ctzll(x) : -1; }
    static int Highest(uint64_t x) { return x ? 63 - __builtin_clzll(x) : -1; }
};

template <int N>
struct Bits<LineBitsN<N>> {
    using B = LineBitsN<N>;
    static B Span(int from, int to)
    {
        B r;
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i) r.w[i] = WordSpan(std::max(from - 64 * i, 0), std::min(to - 64 * i, 64));
        return r;
    }
    static B Reverse(const B& x)
    {
        B r;
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i) r.w[N - 1 - i] = Bits<uint64_t>::Reverse(x.w[i]);
        return r;
    }
    static int Lowest(const B& x)
    {
        for (int i = 0; i < N; ++i)
            if (x.w[i]) return i * 64 + Bits<uint64_t>::Lowest(x.w[i]);
        return -1;
    }
    static int Highest(const B& x)
    {
        for (int i = N - 1; i >= 0; --i)
            if (x.w[i]) return i * 64 + Bits<uint64_t>::Highest(x.w[i]);
        return -1;
    }
};

template <class B>
B Span(int from, int to)
{
    return Bits<B>::Span(from, to);
}

template <class B>
int Lowest(const B& x)
{
    return Bits<B>::Lowest(x);
}

template <class B>
int Highest(const B& x)
{
    return Bits<B>::Highest(x);
}

// Bit s set when all of cells s .. s + length − 1 are set in `cells`.
template <class B>
inline __attribute__((always_inline)) B RunStarts(B cells, int length)
{
    for (int have = 1; have < length;) {
        const int step = std::min(have, length - have);
        cells &= cells >> step;
        have += step;
    }
    return cells;
}

// Each set bit s spread over s .. s + length − 1.
template <class B>
inline __attribute__((always_inline)) B Spread(B starts, int length)
{
    for (int have = 1; have < length;) {
        const int step = std::min(have, length - have);
        starts |= starts << step;
        have += step;
    }
    return starts;
}

// From the positions in `from`, onwards while `through` allows the step:
// the carry of an addition runs through a run of set bits in one go.
template <class B>
inline __attribute__((always_inline)) B FillUp(B from, B through)
{
    const B entered = (from << 1) & through;
    return from | entered | (through & ~(through + entered));
}

} // namespace

// Bit i of pre[j]: the first j blocks fit cells [0, i); of suf[j]: blocks
// j.. fit [i, n). Position n is bit n.
//
// The suffixes are built on the line read backwards (bit i there is bit
// W − 1 − i here, W the sets' width), where a run of blank cells is crossed
// by the carry of an addition as in the forward pass; each suffix is turned
// round once, where three turns a block would otherwise be needed.
template <class B, bool Mono>
bool LineDeduction::NarrowByBits(const PuzzleClues::Line& blocks, uint16_t* cells, int n, BitTables<B>& t,
                                 bool rangesOnly)
{
    constexpr int W = int(sizeof(B) * 8);
    const int k = int(blocks.size());
    const B positions = Span<B>(0, n + 1);
    for (const PuzzleClues::Block& b : blocks)
        if (b.colour < 1 || b.colour > 15 || b.length < 1 || b.length > n) return false;
    const ColourSlots slots(blocks);
    const int* slotOf = slots.of;
    const int* colourOf = slots.colour;
    int u = slots.count;
    if (Mono && u != 1) return NarrowByBits<B, false>(blocks, cells, n, t, rangesOnly);
    if (Mono) u = 1; // a constant from here on: the sets stay in registers
    const uint16_t values = slots.values;
    // The slot of block j's colour.
    auto slot = [&](int j) { return Mono ? 0 : slotOf[blocks[j].colour]; };
    B blank{}, stray{}, fill[15], cover[15], fillBack[15];
    for (int c = 0; c < u; ++c) fill[c] = cover[c] = B{};
    if constexpr (sizeof(B) == 8) {
        // A line of one word: a short loop in registers; with the lanes,
        // lines of 10-25 cells were 5-15 % slower.
        for (int i = 0; i < n; ++i) {
            const uint16_t c = cells[i];
            blank |= uint64_t(c & 1) << i;
            stray |= uint64_t((c & ~values) != 0) << i;
            for (int slot = 0; slot < u; ++slot) fill[slot] |= uint64_t((c >> colourOf[slot]) & 1) << i;
        }
    } else {
        uint64_t blankWords[kCellWords], strayWords[kCellWords], fillWords[15][kCellWords];
        CellSets<sizeof(B) / 8>(cells, n, colourOf, u, values, blankWords, strayWords, fillWords);
        FromWords(blankWords, blank);
        FromWords(strayWords, stray);
        for (int c = 0; c < u; ++c) FromWords(fillWords[c], fill[c]);
    }
    // All blank before i; all blank from i on.
    int firstSolid = 0, lastSolid = n;
    while (firstSolid < n && (cells[firstSolid] & 1)) ++firstSolid;
    while (lastSolid > 0 && (cells[lastSolid - 1] & 1)) --lastSolid;
    const B leadingBlank = Span<B>(0, firstSolid + 1);

    // The tables only grow: lines of every length pass through one solver.
    if (t.pre.size() < size_t(k) + 1) {
        t.pre.resize(size_t(k) + 1);
        t.suf.resize(size_t(k) + 1);
        t.fit.resize(size_t(k) + 1);
        t.start.resize(size_t(k) + 1);
        t.end.resize(size_t(k) + 1);
    }
    B* pre = t.pre.data();
    B* suf = t.suf.data();
    pre[0] = leadingBlank;
    for (int j = 0; j < k; ++j) {
        const bool same = j > 0 && blocks[j - 1].colour == blocks[j].colour;
        t.start[j] = j == 0 ? pre[0] : same ? (pre[j] & blank) << 1 : pre[j];
        t.fit[j] = RunStarts(fill[slot(j)], blocks[j].length);
        const B ends = (t.start[j] & t.fit[j]) << blocks[j].length;
        pre[j + 1] = FillUp(ends, blank << 1) & positions;
    }
    if (!Bit(pre[k], n)) return false;

    // Backwards: a block's cells s .. s + len − 1 are W − s − len .. W − 1 − s.
    const B blankBack = Bits<B>::Reverse(blank);
    const B positionsBack = Span<B>(W - 1 - n, W);
    for (int c = 0; c < u; ++c) fillBack[c] = Bits<B>::Reverse(fill[c]);
    B after = Span<B>(W - 1 - n, W - lastSolid); // suf[k] backwards
    suf[k] = Span<B>(lastSolid, n + 1);
    for (int j = k - 1; j >= 0; --j) {
        const int len = blocks[j].length;
        const bool same = j + 1 < k && blocks[j + 1].colour == blocks[j].colour;
        const B endBack = same ? (after << 1) & blankBack : after;
        // The last cell of a run of len at bit e backwards: the run starts at e − len + 1.
        const B startsBack = (RunStarts(fillBack[slot(j)], len) << (len - 1)) & (endBack << len);
        after = FillUp(startsBack, blankBack) & positionsBack;
        suf[j] = Bits<B>::Reverse(after) & positions;
    }
    B empty{};
    for (int j = 0; j < k; ++j) {
        const bool same = j + 1 < k && blocks[j + 1].colour == blocks[j].colour;
        t.end[j] = same ? (suf[j + 1] >> 1) & blank : suf[j + 1];
        if (rangesOnly) continue;
        const B starts = t.start[j] & t.fit[j] & (t.end[j] >> blocks[j].length);
        cover[slot(j)] |= Spread(starts, blocks[j].length);
    }
    if (rangesOnly) return true; // the tables are all Ranges reads
    for (int j = 0; j <= k; ++j) empty |= pre[j] & (suf[j] >> 1);
    empty &= blank;
    // Only the cells that lose a value are written.
    B narrowed = stray | (blank & ~empty);
    for (int c = 0; c < u; ++c) narrowed |= fill[c] & ~cover[c];
    for (int i = Lowest(narrowed); i >= 0 && i < n; i = Lowest(narrowed)) {
        uint16_t mask = uint16_t(Bit(empty, i));
        for (int c = 0; c < u; ++c) mask |= uint16_t(uint16_t(Bit(cover[c], i)) << colourOf[c]);
        cells[i] &= mask;
        ClearBit(narrowed, i);
    }
    return true;
}

// Each block's possible starts, left by the bit path.
template <class B>
void LineDeduction::RangesByBits(const PuzzleClues::Line& blocks, const BitTables<B>& t, Range* spans, int shift)
{
    for (size_t j = 0; j < blocks.size(); ++j) {
        const int len = blocks[j].length;
        const B starts = t.start[j] & t.fit[j] & (t.end[j] >> len);
        Range& span = spans[j];
        span.firstStart = Lowest(starts) + shift;
        span.lastStart = Highest(starts) + shift;
        span.firstEnd = span.firstStart + len;
        span.lastEnd = span.lastStart + len;
    }
}

namespace {

// Padded sets of up to 256 positions with a spare word, so that a window
// may be read or written at any place.
constexpr int kPadWords = 6;

uint64_t Window(const uint64_t* x, int at)
{
    const int word = at >> 6, bit = at & 63;
    return bit ? (x[word] >> bit) | (x[word + 1] << (64 - bit)) : x[word];
}

void Deposit(uint64_t* x, int at, uint64_t bits)
{
    const int word = at >> 6, bit = at & 63;
    x[word] |= bits << bit;
    if (bit) x[word + 1] |= bits >> (64 - bit);
}

// Bits [0, to) of a word (all of them from 64 on).
uint64_t Below(int to)
{
    return to <= 0 ? 0 : to >= 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
}

// Shifts down by `s`, up by −`s`.
uint64_t ShiftDown(uint64_t x, int s)
{
    return s >= 64 || s <= -64 ? 0 : s >= 0 ? x >> s : x << -s;
}

// The padded set of a line of n cells read backwards: bit n − i for bit i + 1.
void Turn(const uint64_t* x, int n, uint64_t* out)
{
    // Turned as 256 bits, bit i + 1 lands on 254 − i; down by 254 − n.
    uint64_t r[kPadWords] = {};
    for (int w = 0; w < 4; ++w) r[3 - w] = Bits<uint64_t>::Reverse(x[w]);
    const int shift = 254 - n, words = shift >> 6, bits = shift & 63;
    for (int w = 0; w + words < 4; ++w)
        out[w] = bits ? (r[w + words] >> bits) | (r[w + words + 1] << (64 - bits)) : r[w + words];
}

} // namespace

bool LineDeduction::Windowed(const PuzzleClues::Line& blocks, int n)
{
    if (n <= kWordLine || n > kWideLine || blocks.empty()) return false;
    int longest = 0, slack = n;
    for (size_t j = 0; j < blocks.size(); ++j) {
        const PuzzleClues::Block& b = blocks[j];
        if (b.hidden || b.colour < 1 || b.colour > 15 || b.length < 1) return false;
        slack -= b.length + (j > 0 && blocks[j - 1].colour == b.colour);
        longest = std::max(longest, b.length);
    }
    return slack >= 0 && slack + longest <= 60;
}

bool LineDeduction::WindowPass(const int* len, const uint8_t* gap, const uint64_t* const* fill, int k, int n,
                               int slack, int leading, const uint64_t* blank, uint64_t* pre, uint64_t* post,
                               uint64_t* starts)
{
    const uint64_t startsAt = Below(slack + 2) & ~uint64_t(1); // bits 1 .. slack + 1
    // Before the first block: every position with only empty cells before it.
    uint64_t before = Below(leading + 2) & ~uint64_t(1);
    for (int j = 0, first = 0; j < k; ++j) {
        const uint64_t b = Window(blank, first), f = Window(fill[j], first);
        if (j > 0) before = post[j - 1] >> (len[j - 1] + gap[j]);
        pre[j] = before;
        // A block of the colour of the one before needs an empty cell between.
        const uint64_t start = gap[j] ? (before & b) << 1 : before;
        const uint64_t fits = start & RunStarts(f, len[j]) & startsAt;
        starts[j] = fits;
        post[j] = FillUp(fits << len[j], b << 1) & Below(n + 2 - first);
        first += len[j] + (j + 1 < k ? gap[j + 1] : 0);
    }
    const int last = n - len[k - 1] - slack; // the last block's earliest start
    return (post[k - 1] >> (n + 1 - last)) & 1;
}

bool LineDeduction::NarrowWindowed(const PuzzleClues::Line& blocks, uint16_t* cells, int n, Range* spans, int shift)
{
    const int k = int(blocks.size());
    const ColourSlots slots(blocks); // Windowed checked the colours
    const int* slotOf = slots.of;
    const int* colourOf = slots.colour;
    const int u = slots.count;
    const uint16_t values = slots.values;
    uint64_t blank[kPadWords] = {}, stray[kPadWords] = {};
    uint64_t fill[15][kPadWords], fillBack[15][kPadWords], cover[15][kPadWords];
    for (int c = 0; c < u; ++c)
        for (int w = 0; w < kPadWords; ++w) fill[c][w] = fillBack[c][w] = cover[c][w] = 0;
    {
        // Bit i + 1 is cell i.
        uint64_t blankWords[kCellWords], strayWords[kCellWords], fillWords[15][kCellWords];
        CellSets(cells, n, colourOf, u, values, blankWords, strayWords, fillWords);
        auto up = [](const uint64_t* x, uint64_t* out) {
            for (int w = kCellWords; w >= 0; --w)
                out[w] = (w < kCellWords ? x[w] << 1 : 0) | (w ? x[w - 1] >> 63 : 0);
        };
        up(blankWords, blank);
        up(strayWords, stray);
        for (int c = 0; c < u; ++c) up(fillWords[c], fill[c]);
    }
    // Read backwards, bit i + 1 is cell n − 1 − i: the sets turned round.
    uint64_t blankBack[kPadWords] = {};
    Turn(blank, n, blankBack);
    for (int c = 0; c < u; ++c) Turn(fill[c], n, fillBack[c]);
    int firstSolid = 0, lastSolid = n;
    while (firstSolid < n && (cells[firstSolid] & 1)) ++firstSolid;
    while (lastSolid > 0 && (cells[lastSolid - 1] & 1)) --lastSolid;
    m_winLen.resize(size_t(2 * k));
    m_winGap.resize(size_t(2 * k));
    m_winFill.resize(size_t(2 * k));
    int *len = m_winLen.data(), *lenBack = len + k;
    uint8_t *gap = m_winGap.data(), *gapBack = gap + k;
    const uint64_t **fills = m_winFill.data(), **fillsBack = fills + k;
    int slack = n;
    for (int j = 0; j < k; ++j) {
        const int back = k - 1 - j;
        len[j] = lenBack[back] = blocks[j].length;
        gap[j] = j > 0 && blocks[j - 1].colour == blocks[j].colour;
        // Backwards the gap before block j is the one after it here.
        gapBack[back] = j + 1 < k && blocks[j + 1].colour == blocks[j].colour;
        fills[j] = fill[slotOf[blocks[j].colour]];
        fillsBack[back] = fillBack[slotOf[blocks[j].colour]];
        slack -= len[j] + gap[j];
    }
    m_win.resize(size_t(6 * k));
    uint64_t *pre = m_win.data(), *post = pre + k, *starts = post + k;
    uint64_t *preBack = starts + k, *postBack = preBack + k, *startsBack = postBack + k;
    if (!WindowPass(len, gap, fills, k, n, slack, firstSolid, blank, pre, post, starts)) return false;
    if (!WindowPass(lenBack, gapBack, fillsBack, k, n, slack, n - lastSolid, blankBack, preBack, postBack, startsBack))
        return false;

    uint64_t empty[kPadWords] = {};
    for (int j = 0, first = 0; j < k; ++j) {
        // A start both ways: backwards, bit t' of the block's window is its
        // start at slack + 2 − t' here.
        const uint64_t fits = starts[j] & (Bits<uint64_t>::Reverse(startsBack[k - 1 - j]) >> (61 - slack));
        if (spans) {
            // Only the ranges are asked for: the cells stay as they are.
            if (fits) {
                const int from = shift + first - 1 + __builtin_ctzll(fits);
                const int to = shift + first + 62 - __builtin_clzll(fits);
                spans[j] = {from, to, from + len[j], to + len[j]};
            }
            first += len[j] + (j + 1 < k ? gap[j + 1] : 0);
            continue;
        }
        Deposit(cover[slotOf[blocks[j].colour]], first, Spread(fits, len[j]));
        // The cells before block j: the blocks before it fit in front, the
        // others behind (bit t here is bit c − t of the window backwards).
        const int c = j == 0 ? slack + len[0] + 1 : slack + 1 - gap[j];
        const uint64_t behind = j == 0 ? postBack[k - 1] : preBack[k - j];
        const uint64_t between = pre[j] & ShiftDown(Bits<uint64_t>::Reverse(behind), 63 - c) & Window(blank, first);
        Deposit(empty, first, between);
        if (j == k - 1) {
            // After the last block: only empty cells behind.
            const uint64_t tail = post[j] & ~Below(lastSolid - first) & Window(blank, first);
            Deposit(empty, first, tail);
        }
        first += len[j] + (j + 1 < k ? gap[j + 1] : 0);
    }
    if (spans) return true;
    for (int w = 0; w < kPadWords; ++w) {
        uint64_t narrowed = stray[w] | (blank[w] & ~empty[w]);
        for (int c = 0; c < u; ++c) narrowed |= fill[c][w] & ~cover[c][w];
        for (; narrowed; narrowed &= narrowed - 1) {
            const int at = w * 64 + __builtin_ctzll(narrowed), i = at - 1, bit = at & 63;
            if (i < 0 || i >= n) continue;
            uint16_t mask = uint16_t((empty[w] >> bit) & 1);
            for (int c = 0; c < u; ++c) mask |= uint16_t(((cover[c][w] >> bit) & 1) << colourOf[c]);
            cells[i] &= mask;
        }
    }
    return true;
}

bool LineDeduction::NarrowByWords(const PuzzleClues::Line& blocks, uint16_t* cells, int n, bool rangesOnly)
{
    // Black-and-white lines take a copy of the path made for one colour.
    if (n <= kWordLine) return NarrowByBits<uint64_t, true>(blocks, cells, n, m_narrow, rangesOnly);
    if (n <= kWideLine2) return NarrowByBits<LineBitsN<2>, true>(blocks, cells, n, m_wide2, rangesOnly);
    if (n <= kWideLine3) return NarrowByBits<LineBitsN<3>, true>(blocks, cells, n, m_wide3, rangesOnly);
    return NarrowByBits<LineBits, true>(blocks, cells, n, m_wide, rangesOnly);
}

bool LineDeduction::NarrowByTables(const PuzzleClues::Line& blocks, uint16_t* cells, int n)
{
    m_k = int(blocks.size());
    m_n = n;
    m_w = size_t(n) + 2;
    if (!Prepare(blocks, cells)) return false;
    if (m_k == 0) {
        if (!Blank(0, n)) return false;
        std::fill(cells, cells + n, uint16_t(1));
        return true;
    }
    Forward();
    if (!m_pre[size_t(m_k) * m_w + n]) return false;
    Backward();
    Cover(cells);
    return true;
}

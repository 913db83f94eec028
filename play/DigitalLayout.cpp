/*
 * Turns a page's solution into digits and colours. Colour cells are claimed one at a time, group
 * by group, and each takes as its digit the number of neighbours claimed before it, so the first
 * cell of a group gets 0 and is revealed. Background cells then get a digit from 1 up and a colour
 * spread from nearby cells. The random choices come from one generator with a fixed seed, so
 * adding, dropping or reordering a draw changes the layouts.
 */
#include "play/DigitalLayout.h"
#include "model/NGPage.h"

namespace {

class Generator {
public:
    uint32_t Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return (m_state >> 16) & 32767u;
    }
    // A number below n. Up to 32768 it is the one draw the layouts have
    // always used; beyond, two draws, so every cell of a large page can come up.
    uint32_t Below(uint32_t n)
    {
        if (n <= 32768u) return Next() % n;
        const uint32_t high = Next();
        return ((high << 15) | Next()) % n;
    }

private:
    uint32_t m_state = 255;
};

} // namespace

DigitalLayout DigitalLayout::Build(const NGPage& page)
{
    DigitalLayout layout;
    const int W = page.DisplayWidth(), H = page.DisplayHeight(), N = W * H;
    layout.width = W;
    layout.height = H;
    std::vector<int> A(static_cast<size_t>(N)), K(static_cast<size_t>(N), 0);
    int unclaimed = 0;
    for (int i = 0; i < N; ++i) {
        A[size_t(i)] = page.SolutionCell(i % W, i / W);
        unclaimed += A[size_t(i)] >= 1 && A[size_t(i)] <= 15;
    }
    Generator rnd;
    std::vector<int> frontier;
    std::vector<uint8_t> inFrontier(size_t(N), 0);
    auto claim = [&](int p) {
        // Packed as colour * 16 + digit, so 16 and above means claimed: colour 3 with two claimed
        // neighbours becomes 50. K is read before the loop below counts this cell.
        A[size_t(p)] = A[size_t(p)] * 16 + K[size_t(p)];
        --unclaimed;
        const int px = p % W, py = p / W;
        for (int x = px - 1; x <= px + 1; ++x)
            for (int y = py - 1; y <= py + 1; ++y) {
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                const int q = x + W * y;
                ++K[size_t(q)];
                if (A[size_t(q)] >= 1 && A[size_t(q)] <= 15 && !inFrontier[size_t(q)]) {
                    frontier.push_back(q);
                    inFrontier[size_t(q)] = 1;
                }
            }
    };
    const bool anyColour = unclaimed > 0;
    while (unclaimed > 0) {
        int start;
        // The frontier is empty here, so earlier groups are used up and the cell found has no
        // claimed neighbour.
        do start = int(rnd.Below(uint32_t(N)));
        while (A[size_t(start)] < 1 || A[size_t(start)] > 15);
        claim(start);
        while (!frontier.empty()) {
            const size_t at = rnd.Below(uint32_t(frontier.size()));
            const int p = frontier[at];
            // The order of the remaining cells must be kept, or later draws would pick different
            // ones.
            frontier.erase(frontier.begin() + long(at));
            inFrontier[size_t(p)] = 0;
            claim(p);
        }
    }
    for (int j = 0; j < N; ++j) {
        if (A[size_t(j)] != 0) continue;
        int k = K[size_t(j)];
        if (k == 0) k = int(rnd.Next() & 7);
        // The added 1 keeps background digits at 1 to 9, apart from the 0 of a revealed cell.
        A[size_t(j)] = k + 1;
    }
    // Background cells take the colour of a neighbour. Without any colour
    // cell there is nothing to spread (the search would never end).
    for (bool open = anyColour; open;) {
        open = false;
        for (int i = 0; i < N; ++i) {
            if (A[size_t(i)] >= 16) continue;
            for (int t = 0; t < 9; ++t) {
                const uint32_t r1 = rnd.Next(), r2 = rnd.Next();
                const long n = long(i) + (long(r2 % 3) - 1) + (long(r1 % 3) - 1) * W;
                if (n >= 0 && n < N && A[size_t(n)] >= 16) {
                    // The mask takes only the neighbour's colour, so the cell's own digit stays.
                    // Cells coloured in this sweep can already pass their colour on.
                    A[size_t(i)] += A[size_t(n)] & 240;
                    break;
                }
            }
            open = open || A[size_t(i)] < 16;
        }
    }
    layout.digits.resize(size_t(N));
    layout.colours.resize(size_t(N));
    for (int i = 0; i < N; ++i) {
        layout.digits[size_t(i)] = uint8_t(A[size_t(i)] & 15);
        layout.colours[size_t(i)] = uint8_t(A[size_t(i)] / 16);
        if (anyColour && layout.digits[size_t(i)] == 0) layout.revealed.emplace_back(i % W, i / W);
    }
    return layout;
}

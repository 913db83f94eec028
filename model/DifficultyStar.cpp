// The difficulty star shared by the board header and the crossword cards,
// rasterised without a GUI toolkit so the core can build it.
#include "model/NGPage.h"

#include <array>
#include <cstdlib>

namespace {

// Three times the final 16 pixels, so averaging 3 by 3 blocks smooths the edges.
constexpr int kBig = 48;
// Corners relative to the top tip, x from -24 to 24 and y from 0 to 48. The first point is
// repeated last so that the outline closes.
constexpr std::array<std::pair<int, int>, 11> kStar = {{
    {0, 0}, {6, 18}, {24, 18}, {10, 27}, {16, 48}, {0, 33}, {-16, 48}, {-10, 27}, {-24, 18}, {-6, 18}, {0, 0},
}};

// Drops points outside the bitmap: corners at 48 and the shifted copy reach past its last pixel,
// 47.
void Put(RgbImage& img, int x, int y, uint8_t grey)
{
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = img.Pixel(x, y);
    p[0] = p[1] = p[2] = grey;
}

// Even-odd test: an edge crossed by a ray going right from the point flips the result. Horizontal
// edges fail the first condition, so the division never sees a zero height.
bool Inside(double px, double py, int ox, int oy)
{
    bool inside = false;
    for (size_t i = 0, j = kStar.size() - 1; i < kStar.size(); j = i++) {
        const double xi = kStar[i].first + ox, yi = kStar[i].second + oy;
        const double xj = kStar[j].first + ox, yj = kStar[j].second + oy;
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Bresenham's line for any direction, both ends included.
void Line(RgbImage& img, int x0, int y0, int x1, int y1, uint8_t grey)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        Put(img, x0, y0, grey);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Polygon(RgbImage& img, int ox, int oy, uint8_t pen)
{
    for (int y = 0; y < kBig; ++y)
        for (int x = 0; x < kBig; ++x)
            if (Inside(x + 0.5, y + 0.5, ox, oy)) Put(img, x, y, 254);
    for (size_t i = 0; i + 1 < kStar.size(); ++i)
        Line(img, kStar[i].first + ox, kStar[i].second + oy, kStar[i + 1].first + ox, kStar[i + 1].second + oy, pen);
}

RgbImage BuildStar()
{
    RgbImage big(kBig, kBig, 0);
    // The lighter copy, one pixel right and down, goes first because the main star has to cover
    // it.
    Polygon(big, 25, 1, 175);
    Polygon(big, 24, 0, 63);
    constexpr int kSmall = 16, kStep = kBig / kSmall;
    RgbImage star(kSmall, kSmall, 0);
    star.alpha.assign(kSmall * kSmall, 0);
    for (int y = 0; y < kSmall; ++y)
        for (int x = 0; x < kSmall; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < kStep; ++j)
                for (int i = 0; i < kStep; ++i) {
                    const uint8_t* p = big.Pixel(x * kStep + i, y * kStep + j);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    // Zero grey means background, so pens and fill must be above zero. Uncovered
                    // pixels still weigh in the colour: 3 fill pixels of 9 give grey 762 / 9 = 84
                    // and alpha 765 / 9 = 85.
                    sum[3] += p[0] != 0 ? 255 : 0;
                }
            uint8_t* out = star.Pixel(x, y);
            for (int c = 0; c < 3; ++c) out[c] = uint8_t(sum[c] / (kStep * kStep));
            star.alpha[size_t(y) * kSmall + x] = uint8_t(sum[3] / (kStep * kStep));
        }
    return star;
}

} // namespace

const RgbImage& NGPage::DifficultyStar()
{
    static const RgbImage star = BuildStar();
    return star;
}

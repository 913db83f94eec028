/*
 * Turns a number of seconds into the rectangles of a clock face, Digits choosing the numbers and
 * Shapes placing their segments.
 */
#include "app/WatchFace.h"

#include <cstddef>

namespace {

// Bit k switches segment k on; kCx and kCy give its place in steps of s.
constexpr int kMasks[10] = {95, 12, 118, 124, 45, 121, 123, 28, 127, 125};
constexpr int kCx[7] = {0, 0, 1, 1, 0, 0, 0};
constexpr int kCy[7] = {0, 1, 0, 1, 0, 1, 2};

} // namespace

std::vector<int> WatchFace::Digits(long elapsed)
{
    if (elapsed < 0 || elapsed >= 3600) return {};
    const int m = int(elapsed / 60), s = int(elapsed % 60);
    const int all[4] = {m / 10, m % 10, s / 10, s % 10};
    std::vector<int> shown(4, -1);
    bool started = false;
    // 65 seconds is 0, 1, 0, 5 and comes out as -1, 1, 0, 5: zeros after the first other digit
    // stay.
    for (int p = 0; p < 4; ++p) {
        started = started || all[p] != 0;
        if (started) shown[p] = all[p];
    }
    return shown;
}

std::vector<WatchFace::Rect> WatchFace::Shapes(long elapsed, int width, int height)
{
    std::vector<Rect> rects;
    const std::vector<int> digits = Digits(elapsed);
    if (digits.empty()) return rects;
    const int d = width / 16, s = width / 8;
    for (int p = 0; p < 4; ++p) {
        if (digits[size_t(p)] < 0) continue;
        // Width 160 gives d = 10 and s = 20, so the digits start from 11, 42, 84 and 115; the
        // wider middle gap holds the colon.
        const int e = p * (d + s + 1) + (d + 1) * (p / 2 + 1);
        for (int k = 0; k < 7; ++k) {
            if (!(kMasks[digits[size_t(p)]] >> k & 1)) continue;
            const int x = s * kCx[k] + e - 1, y = d + s * kCy[k];
            rects.push_back(k < 4 ? Rect{x, y, 2, s + 2} : Rect{x, y, s + 2, 2});
        }
        // Not reached when this digit is blank, so no colon shows under one minute.
        if (p == 1) {
            rects.push_back({e + d + s, height / 2 - 3, 2, 2});
            rects.push_back({e + d + s, height / 2 + 1, 2, 2});
        }
    }
    return rects;
}

#pragma once
#include <cstdint>

// The board's colour rules on 24-bit colours (R + 256 G + 65536 B), each
// component on its own.
class ColourRules {
public:
    static uint32_t Lighter(uint32_t colour);
    static uint32_t Darker(uint32_t colour);
    // Text colour on a box of `colour`; when faded the box colour itself is
    // replaced by its faded form.
    static uint32_t TextColour(uint32_t& colour, bool faded);
    // Black or white text on a cell (contest labels): white when dark.
    static bool IsDark(uint32_t colour);
    static uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
    static int R(uint32_t c) { return c & 0xFF; }
    static int G(uint32_t c) { return c >> 8 & 0xFF; }
    static int B(uint32_t c) { return c >> 16 & 0xFF; }
};

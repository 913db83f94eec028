#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class NGPage;

// The digital mode's layout of a crossword: a digit and a colour for every
// cell, grown from one revealed cell per group of colour cells with a fixed
// pseudo-random sequence, so the same page always gets the same layout.
struct DigitalLayout {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> digits;  // x + width * y
    std::vector<uint8_t> colours; // colour table index, 0 only on a page without colour cells
    std::vector<std::pair<int, int>> revealed;

    static DigitalLayout Build(const NGPage& page);
    uint8_t Digit(int x, int y) const { return digits[size_t(x) + size_t(width) * y]; }
    uint8_t Colour(int x, int y) const { return colours[size_t(x) + size_t(width) * y]; }
};

#pragma once
#include <cstdint>

// One clue number: a block's length (255 for a hidden number), its colour
// and whether it is crossed out.
struct ClueNumber {
    static constexpr uint8_t kHidden = 255;
    uint8_t length = 0;
    uint8_t colour = 0;
    uint8_t marked = 0;
    bool operator==(const ClueNumber&) const = default;
};

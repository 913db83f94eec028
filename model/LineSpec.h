#pragma once
#include <cstdint>
#include <vector>

// A line's special look from the issue: sorted numbers and hidden positions
// (counted from the start of the line).
struct LineSpec {
    uint8_t number = 0;
    uint8_t side = 0; // 0 columns, 1 rows
    uint8_t mixed = 0;
    std::vector<uint8_t> hidden;
};

#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// What the tutor shows on the board: the line (or the cell) a step is
// about, and on the second press its reasoning: the cells it decides and,
// for one block, the block at its leftmost and its rightmost place.
struct TutorMarks {
    int side = -1, index = -1;  // the outlined line: 0 column, 1 row
    int cellX = -1, cellY = -1; // the outlined cell
    bool reasons = false;
    int leftmost = -1, rightmost = -1, length = 0;
    std::vector<std::pair<int, int>> cells;
    uint64_t revision = 0; // shown only while the board is as it was
};

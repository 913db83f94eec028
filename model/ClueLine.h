#pragma once
#include <vector>
#include "model/ClueNumber.h"

// The numbers of one row or column, stored from the end of the line:
// element 0 is the block nearest the right (or bottom) end.
struct ClueLine {
    int mixed = 0;
    std::vector<ClueNumber> numbers;
    bool operator==(const ClueLine&) const = default;
};

#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/PuzzleClues.h"

// Decides a nonogram with a SAT solver (CaDiCaL) where the search by hand
// meets a long run of dead ends: each cell takes one of the values it may
// still take, and each line's clue is an automaton over its cells (a chain
// of gaps and block cells, a hidden number a state that repeats). A second
// run that excludes the first solution tells one from several.
class SatSearch {
public:
    enum class Outcome { NoSolution, Unique, Several, Cancelled };
    struct Result {
        Outcome outcome = Outcome::NoSolution;
        std::vector<std::vector<uint8_t>> solutions; // at most two, row by row
    };
    // Mixed lines have no chain of their own; the search by hand takes those.
    static bool Supports(const PuzzleClues& clues);
    // cells: per cell, row by row, the mask of values it may still take
    // (bit 0 empty, bit c colour c). `tick` is called now and then.
    // `known`: a solution already found (row by row), or empty; the search
    // then looks only for another.
    // `stopped` is asked often, while the clauses are made and while the
    // SAT solver runs; true ends the search as Cancelled.
    Result Solve(const PuzzleClues& clues, const std::vector<uint16_t>& cells, const std::function<bool()>& stopped,
                 const std::function<void()>& tick, const std::vector<uint8_t>& known = {});
};

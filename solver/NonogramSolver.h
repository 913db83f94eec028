#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "solver/LinePropagator.h"
#include "model/PuzzleClues.h"

// Solves a nonogram from its clues completely: line logic to a fixed point,
// a short plain search (most puzzles with several solutions show two at
// once), then probing (a cell tried with each value it may take; a value
// that leads to a contradiction is ruled out, and what every other value
// agrees on is kept), then a depth-first search with line logic and probing
// at every node that stops at the second solution. It says what the puzzle
// needed, so a publisher sees both uniqueness and difficulty.
//
// It may run long on a hard puzzle: callers off the GUI thread pass a flag
// that stops it and watch the progress callback.
class NonogramSolver {
public:
    enum class Outcome { NoSolution, Unique, Several, Cancelled, TimedOut, OutOfMemory };
    enum class Method { LineLogic, Probing, Search };
    struct Result {
        Outcome outcome = Outcome::NoSolution;
        Method method = Method::LineLogic;
        uint64_t nodes = 0;  // search nodes (0 without search)
        uint64_t probes = 0; // cells tried while probing
        std::vector<uint8_t> solution; // row by row: 0 empty, else the colour
        std::vector<uint8_t> second;   // another solution when there are several
        // For NoSolution, what fails (UTF-8): the clues that cannot agree,
        // the line whose numbers do not fit, the cell no value suits.
        std::string why;
    };
    // Called now and then with the search nodes so far.
    using Progress = std::function<void(uint64_t nodes)>;

    // What one solve may take: its time (0: no limit) and the memory it may
    // add to the process, the SAT back end's included. Past either it stops
    // within a fraction of a second with TimedOut or OutOfMemory.
    struct Limits {
        double seconds = 0;
        size_t memoryBytes = kMemoryBudget;
    };
    static constexpr size_t kMemoryBudget = size_t(1) << 30;

    Result Solve(const PuzzleClues& clues, const std::atomic<bool>* cancel, Progress progress, Limits limits);
    Result Solve(const PuzzleClues& clues, const std::atomic<bool>* cancel = nullptr, Progress progress = {});

private:
    // Whether the clues can hold a picture at all; else says why.
    bool Consistent(const PuzzleClues& clues, std::string& why) const;
    std::string LineWhy(int line) const;
    bool Propagate();
    bool ProbeCell(int cell, bool& changed, size_t* score = nullptr);
    bool ProbeNode(int& branch);
    bool NextToDecided(int cell) const;
    bool Search(Result& result, bool probeNodes, uint64_t budget, int first = -1);
    void Record(); // the current cells, a solution
    int BranchCell() const;
    bool Solved() const;
    std::vector<uint8_t> Picture() const;
    bool Stopped();
    void CheckLimits();

    const PuzzleClues* m_clues = nullptr;
    int m_w = 0, m_h = 0;
    LinePropagator m_grid;
    std::vector<std::vector<uint8_t>> m_found; // distinct solutions, at most two
    std::mt19937 m_rng;
    bool m_shuffle = false; // a restarted search chooses at random
    // Probing a node: each cell's score, the node it was probed at, and the
    // lines that changed in the last round.
    uint32_t m_call = 0;
    std::vector<size_t> m_score;
    std::vector<uint32_t> m_scored;
    std::vector<uint8_t> m_dirty;

    // Probing: the union of the masks the values of one cell lead to.
    std::vector<uint16_t> m_union;
    std::vector<uint32_t> m_hits, m_stamp;
    std::vector<int> m_touched;
    uint32_t m_epoch = 0;

    const std::atomic<bool>* m_cancel = nullptr;
    Progress m_progress;
    bool m_cancelled = false; // stopped, for the reason below
    Outcome m_stopped = Outcome::Cancelled;
    Limits m_limits;
    std::chrono::steady_clock::time_point m_deadline, m_memoryRead;
    size_t m_memoryAtStart = 0;
    uint32_t m_checks = 0;
    uint64_t m_work = 0; // lines solved, for the cancel and progress checks
    uint64_t m_probes = 0;
    uint64_t m_nodes = 0; // search nodes of this solve, for the progress callback
    // The cell every value of which failed in the last probe, or the line
    // that failed after it (−1: none).
    int m_probeCell = -1, m_probeLine = -1;
};

#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/PuzzleClues.h"

// Crosswords made up on request. A picture with shapes (a smoothed random
// field, mirrored when asked) is changed where two of its solutions differ
// until its clues allow only it, and kept when the tutor needs exactly the
// chosen level's rules to solve it. The same options and seed give the same
// crossword on every machine: the random numbers are the generator's own.
class PuzzleGenerator {
public:
    // Level 1: the simple rules only (overlaps, finished blocks, crosses);
    // 2: whole lines as well; 3: tried cells as well.
    static constexpr int kLevels = 3;
    static constexpr int kMinSide = 5, kMaxSide = 100, kMaxColours = 6;

    struct Options {
        int width = 15, height = 15;
        int colours = 1;
        int level = 2;
        uint64_t seed = 1;
        bool symmetric = false; // mirrored left to right
    };
    struct Result {
        bool ok = false;
        std::vector<uint8_t> picture; // row by row: 0 empty, else the colour
        int level = 0;
        int pictures = 0; // pictures begun before this one
        std::string why;  // UTF-8, when not ok
    };

    // The options' fault in Russian, or empty when they can be tried.
    static std::string Check(const Options& options);
    // What the tutor needs for the picture's clues, from an empty board:
    // 1–3 as above, 0 when it cannot finish.
    // `enough`: the walk stops at a step of this level or more.
    static int LevelOf(const PuzzleClues& clues, const std::vector<uint8_t>& picture, const std::atomic<bool>* cancel,
                       int enough = 4);
    // Gives up after `maxPictures` pictures, saying the level is out of
    // reach at this size.
    Result Make(const Options& options, const std::atomic<bool>* cancel = nullptr, int maxPictures = 400);
    // Called before each try with the pictures begun so far and the changes
    // made to the current one: a large crossword can take a while.
    std::function<void(int pictures, int changes)> progress;

private:
    uint64_t Next();
    int Below(int n);
    std::vector<uint8_t> Picture(const Options& o);
    std::vector<int> Field(int w, int h, int passes);
    // Changes the picture until its clues have one solution: false when
    // that takes too long or the solve is stopped.
    // `clues`: the picture's, once unique; `byLines`: line logic alone found
    // the solution.
    bool MakeUnique(const Options& o, std::vector<uint8_t>& picture, const std::atomic<bool>* cancel, PuzzleClues& clues,
                    bool& byLines);
    bool MakeLineSolvable(const Options& o, std::vector<uint8_t>& picture, const std::atomic<bool>* cancel,
                          PuzzleClues& clues, bool& byLines);
    void Flip(const Options& o, std::vector<uint8_t>& picture, int cell, uint8_t other);

    uint64_t m_state = 0;
};

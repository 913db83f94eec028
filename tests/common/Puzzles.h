#pragma once
#include <random>
#include <string>
#include <vector>

class NGPage;

// Pages for the hint engine's tests: the shared public puzzles and random
// pictures, prepared for play.
struct Puzzles {
    static std::vector<std::string> SharedFiles();
    static bool FromNon(const std::string& path, NGPage& page);
    // A random picture of the given colours; lineSpecs: extra <line> children.
    static std::string RandomElement(std::mt19937& rng, int width, int height, int colours,
                                     const std::string& lineSpecs = "");
    static NGPage FromElement(const std::string& xml);
    // A clue-only .non puzzle the solver needs many seconds for (about 20 s
    // here): a random 40 × 40 picture of half its cells, several solutions
    // that are hard to find.
    static std::string HardNon(bool withGoal = false);
    // One display row of the user's board: 'x' for a cell marked empty, else its value.
    static std::string BoardRow(const NGPage& page, int y);
};

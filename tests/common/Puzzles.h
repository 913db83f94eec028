#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class NGPage;
class NonPuzzle;
class wxString;

// Pages for the hint engine's tests: the shared public puzzles and random
// pictures, prepared for play.
struct Puzzles {
    static std::vector<std::string> SharedFiles();
    static bool FromNon(const std::string& path, NGPage& page);
    // A random picture of the given colours; lineElements: extra <line> children.
    static std::string RandomElement(std::mt19937& rng, int width, int height, int colours,
                                     const std::string& lineElements = "");
    static NGPage FromElement(const std::string& xml);
    // A clue-only 40 × 40 .non puzzle, titled "Hard", that the solver does not
    // decide in minutes (Knotty of the solver survey; with its goal image on request).
    static std::string HardNon(bool withGoal = false);
    // One display row of the user's board: 'x' for a cell marked empty, else its value.
    static std::string BoardRow(const NGPage& page, int y);
    // A crossword of a picture given as rows of digits (0 empty, k colour k of `colours`, shown RGB).
    static NonPuzzle Drawn(const wxString& title, const std::vector<std::string>& rows,
                           const std::vector<uint32_t>& colours = {0});
};

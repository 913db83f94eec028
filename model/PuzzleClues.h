#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A nonogram as its clues: for every row and column the blocks in line
// order. Colour 0 is the background; a picture has colours 1 to 15.
struct PuzzleClues {
    struct Block {
        int length = 1;
        int colour = 1;
        bool operator==(const Block&) const = default;
    };
    using Line = std::vector<Block>;

    int width = 0;
    int height = 0;
    std::vector<Line> rows, columns;

    // The clues of a picture given row by row (0 empty, else its colour).
    static PuzzleClues FromPicture(const std::vector<uint8_t>& cells, int width, int height);
    // The highest colour any block has.
    int ColourCount() const;
};

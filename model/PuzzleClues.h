#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ClueLine.h"

// A nonogram as its clues: for every row and column the blocks in line
// order. Colour 0 is the background; a picture has colours 1 to 15. A
// hidden number is a block of unknown length (at least 1); the numbers of a
// mixed line may lie in the line in any order.
struct PuzzleClues {
    struct Block {
        int length = 1; // 1 for a hidden number
        int colour = 1;
        bool hidden = false;
        bool operator==(const Block&) const = default;
    };
    using Line = std::vector<Block>;

    int width = 0;
    int height = 0;
    std::vector<Line> rows, columns;
    // Per row and column: 1 for a mixed line; empty when no line is.
    std::vector<uint8_t> mixedRows, mixedColumns;

    // The clues of a picture given row by row (0 empty, else its colour).
    static PuzzleClues FromPicture(const std::vector<uint8_t>& cells, int width, int height);
    // The clues as a page shows them (columns, then rows; numbers stored
    // from the end of the line), hidden numbers and mixed lines included.
    static PuzzleClues Shown(const std::array<std::vector<ClueLine>, 2>& sides);
    // The highest colour any block has.
    int ColourCount() const;
    bool RowMixed(int y) const { return size_t(y) < mixedRows.size() && mixedRows[y]; }
    bool ColumnMixed(int x) const { return size_t(x) < mixedColumns.size() && mixedColumns[x]; }
};

/*
 * Derives clues from a coloured picture or from the clue lines a page shows. Both ways give blocks
 * in line order, from left to right and from top to bottom, so their results can be compared block
 * by block.
 */
#include "model/PuzzleClues.h"

namespace {

PuzzleClues::Line LineOf(const std::vector<uint8_t>& cells, int start, int step, int n)
{
    PuzzleClues::Line line;
    int prev = 0;
    for (int i = 0; i < n; ++i) {
        // A row is read with step 1 and a column with step width: in a picture 5 wide, column 2
        // reads cells 2, 7, 12.
        const int c = cells[size_t(start + i * step)];
        // An empty cell resets prev, so the cells 1 1 2 0 2 give blocks of 2, 1 and 1: a change of
        // colour needs no gap, equal colours do.
        if (c != 0 && c == prev) ++line.back().length;
        else if (c != 0) line.push_back({1, c, false});
        prev = c;
    }
    return line;
}

} // namespace

PuzzleClues PuzzleClues::FromPicture(const std::vector<uint8_t>& cells, int width, int height)
{
    PuzzleClues clues;
    clues.width = width;
    clues.height = height;
    for (int y = 0; y < height; ++y) clues.rows.push_back(LineOf(cells, y * width, 1, width));
    for (int x = 0; x < width; ++x) clues.columns.push_back(LineOf(cells, x, width, height));
    return clues;
}

PuzzleClues PuzzleClues::Shown(const std::array<std::vector<ClueLine>, 2>& sides)
{
    PuzzleClues clues;
    clues.width = int(sides[0].size());
    clues.height = int(sides[1].size());
    bool anyMixed = false;
    for (int side = 0; side < 2; ++side) {
        std::vector<Line>& lines = side ? clues.rows : clues.columns;
        std::vector<uint8_t>& mixed = side ? clues.mixedRows : clues.mixedColumns;
        for (const ClueLine& clue : sides[side]) {
            Line line;
            // The page stores numbers from the end of the line, so they are walked backwards.
            for (auto n = clue.numbers.rbegin(); n != clue.numbers.rend(); ++n) {
                const bool hidden = n->length == ClueNumber::kHidden;
                line.push_back({hidden ? 1 : int(n->length), int(n->colour), hidden});
            }
            lines.push_back(std::move(line));
            mixed.push_back(clue.mixed != 0);
            anyMixed |= clue.mixed != 0;
        }
    }
    if (!anyMixed) clues.mixedRows.clear(), clues.mixedColumns.clear();
    return clues;
}

int PuzzleClues::ColourCount() const
{
    // The highest number, not how many differ: colours 1 and 3 give 3, no blocks give 0.
    int most = 0;
    for (const auto* lines : {&rows, &columns})
        for (const Line& line : *lines)
            for (const Block& b : line) most = b.colour > most ? b.colour : most;
    return most;
}

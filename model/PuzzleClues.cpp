#include "model/PuzzleClues.h"

namespace {

PuzzleClues::Line LineOf(const std::vector<uint8_t>& cells, int start, int step, int n)
{
    PuzzleClues::Line line;
    int prev = 0;
    for (int i = 0; i < n; ++i) {
        const int c = cells[size_t(start + i * step)];
        if (c != 0 && c == prev) ++line.back().length;
        else if (c != 0) line.push_back({1, c});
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

int PuzzleClues::ColourCount() const
{
    int most = 0;
    for (const auto* lines : {&rows, &columns})
        for (const Line& line : *lines)
            for (const Block& b : line) most = b.colour > most ? b.colour : most;
    return most;
}

/*
 * Recognises and reads black-and-white clue text: a size line, then one line of numbers per row
 * and per column. Looks and Parse both split the text with Lines and check lines with Numbers,
 * Looks for the shape alone and Parse for ranges and counts too. Parse then gathers the blocks
 * into PuzzleClues and has NonPuzzle::FromParts finish the puzzle.
 */
#include "model/NinPuzzle.h"
#include "base/RussianText.h"
#include "model/NonPuzzle.h"

#include <sstream>

namespace {

// The lines up to the last one with something on it.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
    return lines;
}

// Numbers separated by white space; false for anything else or a number
// that cannot be a block.
bool Numbers(const std::string& line, std::vector<int>& out)
{
    out.clear();
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        // Four digits at most keep stoi from overflowing. A line without words passes, with out
        // left empty.
        if (word.size() > 4 || word.find_first_not_of("0123456789") != std::string::npos) return false;
        out.push_back(std::stoi(word));
    }
    return true;
}

} // namespace

bool NinPuzzle::Looks(const std::string& text)
{
    const std::vector<std::string> lines = Lines(text);
    std::vector<int> size, numbers;
    // Three lines are the least possible: the size, one row and one column.
    if (lines.size() < 3 || !Numbers(lines[0], size) || size.size() != 2) return false;
    for (size_t i = 1; i < lines.size(); ++i)
        if (!Numbers(lines[i], numbers)) return false;
    return true;
}

bool NinPuzzle::Parse(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why)
{
    puzzles.clear();
    const std::vector<std::string> lines = Lines(text);
    std::vector<int> size;
    if (lines.empty() || !Numbers(lines[0], size) || size.size() != 2) {
        why = Ru("первая строка файла .nin — ширина и высота");
        return false;
    }
    NonPuzzle p;
    p.width = size[0];
    p.height = size[1];
    if (p.width < 1 || p.height < 1 || p.width > 255 || p.height > 255) {
        why = Ru("размеры должны быть от 1 до 255");
        return false;
    }
    // A 5 by 3 puzzle needs 9 lines: the size, 3 rows and 5 columns.
    if (lines.size() != size_t(1 + p.width + p.height)) {
        why = wxString::Format(Ru("строк с числами %zu, а нужно %d (по строке на каждую строку и столбец)"),
                               lines.size() - 1, p.width + p.height);
        return false;
    }
    PuzzleClues clues;
    clues.width = p.width;
    clues.height = p.height;
    std::vector<int> numbers;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!Numbers(lines[i], numbers)) {
            why = wxString::Format(Ru("строка %zu: только числа через пробел"), i + 1);
            return false;
        }
        // Zeros are dropped, so "0" and a blank line both give a line without blocks.
        PuzzleClues::Line line;
        for (int n : numbers)
            if (n > 0) line.push_back({n, 1, false});
        (int(i) <= p.height ? clues.rows : clues.columns).push_back(std::move(line));
    }
    if (!NonPuzzle::FromParts(p, {0}, &clues, nullptr, why)) return false; // black
    puzzles.push_back(std::move(p));
    return true;
}

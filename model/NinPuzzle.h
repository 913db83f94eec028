#pragma once
#include <string>
#include <vector>
#include <wx/string.h>

class NonPuzzle;

// Jakub Wilk's ".nin" clue files: "width height" on the first line, then a
// line of numbers for every row and then for every column ("0" or nothing
// for an empty line). Black and white only; no names.
class NinPuzzle {
public:
    // The text has the shape of such a file (judged by its content).
    static bool Looks(const std::string& text);
    static bool Parse(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why);
};

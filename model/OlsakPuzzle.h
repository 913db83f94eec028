#pragma once
#include <string>
#include <vector>
#include <wx/string.h>

class NonPuzzle;

// Mirek and Petr Olšák's ".g" clue files: free text (its first line taken
// as the name), then optionally a line starting with "#" and the colours
// ("m:%  blue", "0" the background, "1" the colour of numbers without a
// letter; X11 names or #RRGGBB), then a line starting with ":" and a line
// of numbers per row, another ":" and a line per column, and an optional
// closing ":". A number is followed by its colour's letter ("3m").
class OlsakPuzzle {
public:
    // The text has the shape of such a file (judged by its content).
    static bool Looks(const std::string& text);
    static bool Parse(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why);
};

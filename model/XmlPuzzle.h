#pragma once
#include <string>
#include <vector>
#include <wx/string.h>

class NonPuzzle;

// Reads webpbn's XML puzzle format: a <puzzleset> of <puzzle> elements with
// <color> definitions (name, char, RGB as 3 or 6 hex digits), <clues
// type="rows|columns"> lines of <count color="..."> and, when known, a
// <solution type="goal"> image. The paint colours are those the clues use.
class XmlPuzzle {
public:
    // False with a reason (in Russian) when any puzzle cannot become a page.
    static bool Parse(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why);
    // The text looks like XML (after a byte-order mark and white space).
    static bool LooksLikeXml(const std::string& text);
    // One puzzle as a puzzle set of that format: colours by name and
    // letter, <clues type="columns|rows">, and the goal image when known.
    static std::string Write(const NonPuzzle& puzzle);
};

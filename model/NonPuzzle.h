#pragma once
#include <map>
#include <string>
#include <wx/string.h>

class NGPage;

// A puzzle in the common open ".non" text format (width, height, rows,
// columns, goal, title, by, color).
class NonPuzzle {
public:
    // False with a reason (in Russian) when the text cannot become a page.
    static bool Parse(const std::string& text, NonPuzzle& puzzle, wxString& why);
    // The page element of an issue body.
    // The page, its name with letters hidden as the newspaper hides them.
    std::string PageElement() const;
    // Every second letter (the second, the fourth, ...) becomes the hidden
    // letter mark "Ђ", so finishing the board asks for the keyword; a name
    // of one letter hides it.
    static wxString HiddenLetters(const wxString& name);

    int width = 0;
    int height = 0;
    wxString title;
    wxString author;
    std::string goal;
    std::map<char, uint32_t> colours; // declared colours as RGB (R + 256 G + 65536 B)

private:
    std::string m_cells; // '0' + colour index, row by row
    int m_colourCount = 1;
    uint32_t m_table[16] = {};
};

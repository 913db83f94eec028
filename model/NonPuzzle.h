#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include <wx/string.h>

#include "model/PuzzleClues.h"

// A puzzle from an open nonogram format on its way to a page of an issue:
// its clues, its picture when known, its colours and names. Reads the
// ".non" text format (width, height, rows, columns, goal, title, by, color;
// several puzzles may be joined by "====" lines).
class NonPuzzle {
public:
    static constexpr const char* kFullName = "fullname";
    // False with a reason (in Russian) when the text cannot become a page.
    static bool Parse(const std::string& text, NonPuzzle& puzzle, wxString& why);
    static bool ParseAll(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why);
    // A puzzle from its parts: colours as RGB (R + 256 G + 65536 B) for
    // colours 1..n; the clues, the picture (row by row, 0 empty) or both,
    // which must agree.
    static bool FromParts(NonPuzzle& puzzle, const std::vector<uint32_t>& rgb, const PuzzleClues* clues,
                          const std::vector<uint8_t>* picture, wxString& why);

    // The page element of an issue body, its name with letters hidden as
    // the newspaper hides them. Needs the picture. `keepTitle` also keeps the
    // whole name (attribute "fullname") for the editor of the reader's own
    // issues; issues made for others never carry it.
    std::string PageElement(bool keepTitle = false) const;
    // The puzzle as a ".non" file: title, author, size, colours, the clues and,
    // when known, the picture (goal).
    std::string NonText() const;
    // Every second Russian letter (the second, the fourth, ...) becomes the
    // hidden letter mark "Ђ", so finishing the board asks for the keyword; a
    // name of one such letter hides it. Other letters stay: the keyword
    // dialog types Russian letters only.
    static wxString HiddenLetters(const wxString& name);

    bool HasPicture() const { return !m_picture.empty(); }
    const std::vector<uint8_t>& Picture() const { return m_picture; }
    void SetPicture(const std::vector<uint8_t>& picture) { m_picture = picture; }
    const PuzzleClues& Clues() const { return m_clues; }
    int ColourCount() const { return m_colourCount; }
    // Colour k (1..ColourCount) as R + 256 G + 65536 B: as stored in the
    // issue, and as the board shows it (what files for other programs carry).
    uint32_t Colour(int k) const { return k >= 1 && k <= 15 ? m_table[k] : 0; }
    uint32_t ShownColour(int k) const;
    // What the board shows for a stored colour: what FromParts takes back to it.
    static uint32_t ShownFor(uint32_t stored);

    int width = 0;
    int height = 0;
    int difficulty = 1; // stars on the page
    wxString title;
    // Whether its title is the keyword guessed at the end (letters hidden
    // on the page); a made-up crossword's title has nothing to guess.
    bool keyword = true;
    wxString author;

private:
    PuzzleClues m_clues;
    std::vector<uint8_t> m_picture; // colour per cell, row by row; empty when unknown
    int m_colourCount = 1;
    uint32_t m_table[16] = {};
};

#pragma once
#include <functional>
#include <vector>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/panel.h>

#include "model/PuzzleClues.h"

class EditorPicture;

// Where the reader draws a crossword: the picture's grid with its numbers
// around it, kept up to date with every stroke. The board's strokes: the
// left button paints a straight run in the current colour (or clears from a
// cell of that colour), the right button clears, Shift makes a rectangle,
// Alt fills an area; Ctrl+Z and Ctrl+Y undo and redo.
class EditorCanvas : public wxPanel {
public:
    EditorCanvas(wxWindow* parent, EditorPicture& picture);

    std::function<void()> onChanged;
    int colour = 1; // the current colour
    // Cells (row by row, non-zero) outlined: where two solutions differ.
    void SetDifferences(const std::vector<uint8_t>& cells);
    // The cell under a pixel of the window ({-1, -1} outside), and a cell's rectangle.
    wxPoint CellAt(const wxPoint& pixel) const;
    wxRect CellRect(int x, int y) const;
    static const wxColour kDifference;
    // The numbers' font on `dc`: as large as a cell allows with the number
    // `widest` (the longest block) inside the cell.
    static wxFont NumberFont(wxDC& dc, int cell, int widest);
    static constexpr int kLeastNumberPixels = 8; // smaller is not read; the number is let out of its cell

private:
    void OnPaint(wxPaintEvent& event);
    void OnDown(wxMouseEvent& event, bool left);
    void OnMotion(wxMouseEvent& event);
    void OnUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void Finish(const wxPoint& end, bool shift, bool alt);
    void Layout(int& cell, int& left, int& top, int& rowDepth, int& columnDepth) const;
    // The picture's numbers, made again only when the picture changed (not
    // on every paint and pointer move).
    const PuzzleClues& Clues() const;

    EditorPicture& m_picture;
    std::vector<uint8_t> m_differences;
    wxPoint m_start{-1, -1}, m_end{-1, -1};
    int m_value = -1; // the stroke's value while a button is down
    mutable PuzzleClues m_clues;
    mutable int m_rowDepth = 1, m_columnDepth = 1;
    mutable int m_widest = 1; // the longest block, the number the font must fit
    wxFont m_font;
    int m_fontCell = 0, m_fontWidest = 0;
    mutable uint64_t m_cluesRevision = ~uint64_t(0);
};

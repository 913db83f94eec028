#pragma once
#include <functional>
#include <map>
#include <tuple>
#include <vector>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "model/PuzzleClues.h"

class EditorPicture;

// Where the reader draws a crossword: the picture's grid with its numbers
// around it, kept up to date with every stroke. The board's strokes: the
// left button paints a straight run in the current colour (or clears from a
// cell of that colour), the right button clears, Shift makes a rectangle,
// Alt fills an area; Ctrl+Z and Ctrl+Y undo and redo.
//
// The grid stays where it is while the reader draws: room for the numbers is
// set aside when the window or the picture's size changes, and a line whose
// numbers outgrow it draws them closer together (hidden, with a note, when
// they would become too small to read) instead of pushing the grid away from
// under the pointer. Only what a stroke changed is painted again. A picture
// too large for the window at the least cell size scrolls (a 100 × 100
// picture on an 800 × 600 screen), every cell within reach.
class EditorCanvas : public wxScrolled<wxPanel> {
public:
    EditorCanvas(wxWindow* parent, EditorPicture& picture);

    std::function<void()> onChanged;
    std::function<void()> onBrush; // a digit key chose another colour
    std::function<void(bool)> onNumbersHidden; // some line's numbers no longer fit, or fit again
    int colour = 1;                // the current colour
    // Cells (row by row, non-zero) outlined: where two solutions differ.
    void SetDifferences(const std::vector<uint8_t>& cells);
    // The cell under a pixel of the window ({-1, -1} outside), and a cell's
    // rectangle in the window (as it is scrolled now).
    wxPoint CellAt(const wxPoint& window) const;
    wxRect CellRect(int x, int y) const;
    // Sets the numbers' room aside again (a new picture came in).
    void Relayout();
    // Whether some line's numbers are hidden for want of room.
    bool NumbersHidden() const { return m_hidden; }
    static const wxColour kDifference;
    // The numbers' font on `dc`: as large as a box of `width` × `height`
    // allows with the number `widest` (the longest block) inside it; below
    // kLeastNumberPixels, the least font (and `fits` false).
    static wxFont NumberFont(wxDC& dc, int width, int height, int widest, bool* fits = nullptr);
    static wxFont NumberFont(wxDC& dc, int cell, int widest) { return NumberFont(dc, cell, cell, widest); }
    static constexpr int kLeastNumberPixels = 8; // smaller is not read

private:
    // Room set aside for the numbers of a side of `side` cells holding lines of up to `depth` numbers.
    static int Reserve(int side, int depth);
    struct Geometry {
        wxSize client{-1, -1};
        int width = 0, height = 0;     // the picture's, when set aside
        int rowRoom = 1, columnRoom = 1; // numbers the room holds before they draw closer
        int cell = 4, left = 0, top = 0;
    };
    void OnPaint(wxPaintEvent& event);
    void OnDown(wxMouseEvent& event, bool left);
    void OnMotion(wxMouseEvent& event);
    void OnUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void Finish(const wxPoint& end, bool shift, bool alt);
    const Geometry& Placed() const;
    // The room the grid and its numbers take, for scrolling.
    void FitVirtualSize();
    // From the window's pixels to the drawing's, and back.
    wxRect ToWindow(const wxRect& drawn) const;
    void PaintNumbers(wxDC& dc, const wxRect& box);
    // The pixels of cells x0..x1, y0..y1, with their rows' and columns' numbers when `numbers`.
    void RefreshCells(int x0, int y0, int x1, int y1, bool numbers);
    void RefreshStroke();
    wxRect StrokeCells() const; // in cells
    const wxFont& FontFor(wxDC& dc, int width, int height, int widest, bool& fits);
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
    mutable uint64_t m_cluesRevision = ~uint64_t(0);
    mutable Geometry m_geometry;
    struct FontFit {
        wxFont font;
        bool fits;
    };
    std::map<std::tuple<int, int, int>, FontFit> m_fonts; // by box and widest number

    bool m_hidden = false;
    bool m_classicBars = false;
};

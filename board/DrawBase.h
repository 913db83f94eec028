#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>

#include "board/BoardGeometry.h"
#include "model/NGPage.h"
#include "play/PlaySession.h"
#include "play/TutorMarks.h"

class BoardWindow;

// The common renderer of every board: layout, the sheet with its header,
// the clue and cell boxes, the plain grid. The play itself is the session's;
// the renderer turns pixels and held keys into its calls and paints it.
class DrawBase {
public:
    DrawBase(NGPage& page, const wxString& caption, BoardWindow& window, PlaySession::Kind kind);
    virtual ~DrawBase();
    DrawBase(const DrawBase&) = delete;
    DrawBase& operator=(const DrawBase&) = delete;

    virtual int CellPos(int i) const { return BoardGeometry::CellPos(i, m_cellSize, HasGroups()); }
    virtual wxPoint HitCell(int px, int py) const;
    virtual void Layout();
    virtual wxSize TotalSize() const;
    virtual void PrintBoard(wxDC& dc, int cellSize, int x, int y) = 0;
    virtual void DrawCells(wxDC& dc, const wxRect& visible) = 0;
    virtual void DrawStroke(wxDC& dc) = 0;
    virtual void DrawGrid(wxDC& dc);
    virtual void Paint(wxDC&, const wxRect&) {}

    void PaintSheet(wxDC& dc, const wxPoint& viewStart, const wxSize& window);
    void FitDirection(bool vertical);
    void BuildHeader();
    void DrawBox(wxDC& dc, uint32_t colour, uint8_t n, bool marked, bool hide, int x, int y, int s, bool framed);
    void DrawClueBox(wxDC& dc, uint8_t b, uint8_t n, int x, int y, int s, bool framed);

    using TutorMarks = ::TutorMarks;
    static const wxColour kTutorColour;
    static const wxColour kKeyCursorColour;
    void SetTutorMarks(const TutorMarks& marks) { m_tutor = marks; }
    void ClearTutorMarks() { m_tutor = TutorMarks(); }
    const TutorMarks& tutorMarks() const { return m_tutor; }
    // The rectangle (virtual pixels) of cells [from, to] of a display line.
    wxRect LineRect(int side, int index, int from, int to) const;

    // The crossword being played, by the settings as they are now.
    PlaySession& play();
    const PlaySession& play() const { return m_play; }
    // Pointer input (called by the canvas): a button pressed at a pixel of
    // the window; 1 when it was on the header (the keyword is asked for).
    int MouseDown(const wxPoint& viewStart, bool left, const wxPoint& pixel);
    // The button released: see PlaySession::Release.
    bool FinishStroke();
    // The current stroke's cells, as the held Shift shapes them.
    CellRect StrokeRect() const;
    PlaySession::Stroke Stroke() const { return m_play.stroke(); }
    std::pair<int, int> Cursor() const { return m_play.Cursor(); }
    bool CursorShown() const { return m_play.onBoard(); }
    // A key for the colours: a digit picks one; without the keyboard's cell
    // cursor, Space steps on (back with Shift).
    void ColourKey(int code);
    // The keyboard's cell cursor's cell (virtual pixels).
    wxRect KeyCursorRect() const;

    // A font of size s on a 96-dpi screen at this screen's resolution.
    const wxFont& Font(int size, bool bold) const;
    static wxColour Colour(uint32_t rgb) { return wxColour((unsigned long)rgb); }
    // Copies an opaque prepared bitmap: a plain blit, without the per-draw
    // conversion that drawing a bitmap costs.
    static void Put(wxDC& dc, const wxBitmap& bitmap, int x, int y);
    // The font of `size` (as Font), smaller where needed for `text` to fit
    // `room` (digits stand for all numbers of as many digits).
    const wxFont& FitFont(wxDC& dc, int size, bool bold, const wxString& text, const wxSize& room) const;
    // A bitmap of this size in window pixels, at the screen's pixel scale.
    wxBitmap NewBitmap(int width, int height) const;

    NGPage& page() { return m_page; }
    int cellSize() const { return m_cellSize; }
    int fixedCellSize() const { return m_fixedCellSize; }
    void SetFixedCellSize(int size) { m_fixedCellSize = size; }
    wxPoint gridOrigin() const { return {m_gridX, m_gridY}; }
    wxRect headerRect() const;
    const wxBitmap& headerImage() const { return m_header; }

protected:
    int W() const { return m_page.DisplayWidth(); }
    int H() const { return m_page.DisplayHeight(); }
    bool Held(int key) const;
    virtual bool HasGroups() const { return false; } // cells in groups of five
    // Parts of the board's inside that Paint does not cover completely: they
    // get the frame's background first.
    virtual std::vector<wxRect> UncoveredInside() const;
    // The board frame with its two dividing lines; filled with its background.
    void DrawFrame(wxDC& dc, bool filled);
    // The keyboard's cell cursor: a frame on its cell and on the clues of its
    // row and column.
    void DrawKeyCursor(wxDC& dc) const;

    int m_gridX = 0, m_gridY = 0;
    int m_left = 0, m_top = 0;
    int m_gridWidth = 0, m_gridHeight = 0;
    int m_rowAreaWidth = 0, m_columnAreaHeight = 0;
    wxBitmap m_header;
    int m_rulerMargin = 0;
    NGPage& m_page;
    PlaySession m_play;
    int m_fixedCellSize = 0;
    int m_cellSize = 0;
    int m_resolution = 96;
    wxString m_caption;
    BoardWindow& m_window;
    std::unordered_map<uint64_t, wxBitmap> m_boxCache;
    std::unordered_map<int, wxSize> m_numberSizes; // text extents at the cell size
    mutable std::unordered_map<int, wxFont> m_fonts; // by size and weight, at the current resolution
    mutable std::unordered_map<wxString, wxFont> m_fitted; // fonts fitted to their boxes

private:
    void LayoutOnce();
    void DrawTutorMarks(wxDC& dc) const;

    TutorMarks m_tutor;
};

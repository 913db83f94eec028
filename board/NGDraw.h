#pragma once

#include "board/DrawBase.h"

// The renderer of an ordinary crossword: grid in groups of five, clue areas,
// rulers, crosses, provisional marks, stroke preview, contest labels and the
// corner strips.
class NGDraw : public DrawBase {
public:
    NGDraw(NGPage& page, const wxString& caption, BoardWindow& window);
    ~NGDraw() override;

    wxPoint HitCell(int px, int py) const override { return DrawBase::HitCell(px, py); }
    void Layout() override;
    wxSize TotalSize() const override;
    void PrintBoard(wxDC&, int, int, int) override {}
    void DrawCells(wxDC& dc, const wxRect& visible) override;
    void DrawStroke(wxDC& dc) override;
    void DrawGrid(wxDC& dc) override;
    void Paint(wxDC& dc, const wxRect& visible) override;

    void BuildClueImages();
    int RowDepth() const { return m_play.RowDepth(); }
    int ColumnDepth() const { return m_play.ColumnDepth(); }

protected:
    bool HasGroups() const override { return true; }
    std::vector<wxRect> UncoveredInside() const override;

private:
    void BuildBoardImage();
    wxRect BoardImageRect() const;
    void DrawCell(wxDC& dc, int x, int y, bool lit);
    void DrawCross(wxDC& dc, int x, int y, bool lit);
    void BuildRulers();
    void BuildCrosses();
    void DrawMarks(wxDC& dc);
    void DrawCrosses(wxDC& dc, const wxRect& visible);
    void DrawContestLabels(wxDC& dc);
    void DrawCorner(wxDC& dc);
    wxBitmap BuildStrip(int side, int line, int length, uint32_t runColour, bool horizontal);
    wxBitmap MakeStrip(int side, int line, int length, uint32_t runColour, bool horizontal);
    void Circle(wxDC& dc, int x, int y, const wxColour& fill);
    int LineLength(int side, int line, int at) const;
    uint8_t ClueByte(const ClueLine& line, const ClueNumber& n) const;
    int CellInset(int i) const { return i % 5 == 0 ? 2 : 1; }

    wxBitmap m_rulers[2];
    wxBitmap m_clues[2];
    wxBitmap m_cross, m_crossLit;
    // The board's inside (clue areas, cells, crosses, grid lines) drawn once
    // per change and blitted on every paint.
    wxBitmap m_boardImage;
    // The last corner strip of each direction and what it was built from.
    struct StripCache {
        std::vector<long> key;
        wxBitmap bitmap;
    } m_strips[2];
    uint64_t m_boardRevision = 0;
    uint64_t m_clueRevision = 0; // the board the clue images show
    bool m_boardValid = false;
};

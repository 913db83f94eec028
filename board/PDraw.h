#pragma once
#include <vector>

#include "board/DrawBase.h"

// The link puzzle: numbered cells joined by drawn paths of exactly that
// many cells.
class PDraw : public DrawBase {
public:
    PDraw(NGPage& page, const wxString& caption, BoardWindow& window);

    void PrintBoard(wxDC& dc, int cellSize, int x, int y) override;
    void DrawCells(wxDC& dc, const wxRect& visible) override;
    void DrawStroke(wxDC& dc) override;
    void Paint(wxDC& dc, const wxRect& visible) override;

private:
    void DrawPaths(wxDC& dc, int s, int x0, int y0, int inset, int width);
    int Number(int x, int y) const { return m_play.LinkNumber(x, y); }
};

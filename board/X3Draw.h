#pragma once
#include "play/DigitalLayout.h"
#include "board/DrawBase.h"

// The digital mode: a digit in every cell instead of clue lines; a painted
// cell shows its layout colour.
class X3Draw : public DrawBase {
public:
    X3Draw(NGPage& page, const wxString& caption, BoardWindow& window);

    void PrintBoard(wxDC& dc, int cellSize, int x, int y) override;
    void DrawCells(wxDC& dc, const wxRect& visible) override;
    void DrawStroke(wxDC& dc) override;
    void Paint(wxDC& dc, const wxRect& visible) override;
    const DigitalLayout& layout() const { return m_play.layout(); }
};

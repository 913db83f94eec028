#pragma once
#include <vector>

#include "board/DrawBase.h"

// The link puzzle: numbered cells joined by drawn paths of exactly that
// many cells.
class PDraw : public DrawBase {
public:
    PDraw(NGPage& page, const wxString& caption, BoardWindow& window);

    bool Undo() override { return false; } // not offered for link puzzles
    bool Redo() override { return false; }
    void ClearAll() override;
    void PrintBoard(wxDC& dc, int cellSize, int x, int y) override;
    CellRect ApplyStroke(int8_t value) override;
    void DrawCells(wxDC& dc, const wxRect& visible) override;
    void DrawStroke(wxDC& dc) override;
    void Paint(wxDC& dc, const wxRect& visible) override;

    int Number(int x, int y) const;
    bool ValidStart() const;
    // The page's path edits.
    void DrawPath(int8_t value, const std::vector<std::pair<int, int>>& cells);
    void ErasePath(int x, int y);

private:
    void DrawPaths(wxDC& dc, int s, int x0, int y0, int inset, int width);
    std::vector<uint8_t> m_numbers; // x + W * y
};

/*
 * Draws the link puzzle on screen and on the printer. Paint lays down the cells, the grid, the
 * paths stored in the board and last the stroke in progress, so each layer lies over the one
 * before. PrintBoard repeats cells and paths with the cell size and origin it is given, and leaves
 * out the stroke. DrawPaths serves both.
 */
#include "board/PDraw.h"

#include <algorithm>

PDraw::PDraw(NGPage& page, const wxString& caption, BoardWindow& window)
    : DrawBase(page, caption, window, PlaySession::Kind::Link)
{
}

void PDraw::DrawCells(wxDC& dc, const wxRect& visible)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(Font(m_cellSize / 2, false));
    for (int x = 0; x < W(); ++x)
        for (int y = 0; y < H(); ++y) {
            const int v = m_page.BoardCell(x, y), n = Number(x, y);
            // A cell with neither number nor colour is not drawn, so what is already on the dc
            // stays.
            if (n <= 0 && v <= 0) continue;
            const int left = m_gridX + CellPos(x), top = m_gridY + CellPos(y);
            if (!visible.Contains(left, top)) continue;
            // A negative value (from a progress file) shows as the background.
            DrawBox(dc, m_page.colours[std::max(v, 0) & 15], uint8_t(n), false, false, left, top, m_cellSize, false);
        }
}

// Joins the centres of neighbouring points in each path. With s 20, inset 1 and x0 0, cell 3 has
// its centre at 60 - 1 + 10 = 69. A path of fewer than two cells draws nothing; the test is i + 1
// < size because size() - 1 would wrap on an empty path.
void PDraw::DrawPaths(wxDC& dc, int s, int x0, int y0, int inset, int width)
{
    dc.SetPen(wxPen(*wxWHITE, std::max(width, 1)));
    for (const CellPath& path : m_page.board.paths) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const auto [ax, ay] = path[i];
            const auto [bx, by] = path[i + 1];
            dc.DrawLine(x0 + s * ax - inset + s / 2, y0 + s * ay - inset + s / 2, x0 + s * bx - inset + s / 2,
                        y0 + s * by - inset + s / 2);
        }
    }
}

void PDraw::DrawStroke(wxDC& dc)
{
    if (Stroke() == PlaySession::Stroke::None || !m_play.ValidLinkStart()) return;
    const int s = m_cellSize;
    dc.SetPen(wxPen(wxColour(255, 0, 0)));
    for (size_t i = 0; i + 1 < m_play.path().size(); ++i) {
        const auto [ax, ay] = m_play.path()[i];
        const auto [bx, by] = m_play.path()[i + 1];
        dc.DrawLine(m_gridX + CellPos(ax) - 1 + s / 2, m_gridY + CellPos(ay) - 1 + s / 2, m_gridX + CellPos(bx) - 1 + s / 2,
                    m_gridY + CellPos(by) - 1 + s / 2);
    }
    if (m_play.path().size() > 1) {
        const auto [lx, ly] = m_play.path().back();
        const int x = m_gridX + CellPos(lx), y = m_gridY + CellPos(ly);
        dc.SetBrush(*wxWHITE_BRUSH);
        // The disc's diameter is even and leaves two pixels at the cell's left and top: s 21 gives
        // 16. Below s 6 there is no room for it and only the count is drawn, with the font's room
        // held at one pixel or more.
        const int d = 2 * (s / 2) - 4;
        if (d > 0) dc.DrawEllipse(x + 2, y + 2, d, d);
        const wxString count = wxString::Format("%d", int(m_play.path().size()));
        dc.SetFont(FitFont(dc, s / 2, true, count, wxSize(std::max(d - 2, 1), std::max(d, 1))));
        dc.SetTextForeground(wxColour(255, 0, 0));
        const wxSize e = dc.GetTextExtent(count);
        dc.DrawText(count, x + s / 2 - e.x / 2, y + s / 2 - e.y / 2);
    }
}

void PDraw::Paint(wxDC& dc, const wxRect& visible)
{
    DrawCells(dc, visible);
    DrawGrid(dc);
    DrawPaths(dc, m_cellSize, m_gridX, m_gridY, 1, 1);
    DrawStroke(dc);
}

void PDraw::PrintBoard(wxDC& dc, int s, int x0, int y0)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int x = 0; x < W(); ++x)
        for (int y = 0; y < H(); ++y) {
            const int v = m_page.BoardCell(x, y), n = Number(x, y);
            if (n > 0 || v > 0)
                DrawBox(dc, m_page.colours[std::max(v, 0) & 15], uint8_t(n), false, false, x0 + s * x, y0 + s * y, s, false);
        }
    // Lines thicken with the cell, 2 pixels at s 48; under 24 the division gives 0 and DrawPaths
    // raises it to 1.
    DrawPaths(dc, s, x0, y0, 0, s / 24);
}

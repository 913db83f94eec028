/*
 * Draws the digital mode, where the play session's layout supplies both a digit and a colour for
 * each cell. A board value above zero only says that the cell is painted; the colour shown then
 * comes from the layout. Paint draws the grid last, so its lines stay on top of the stroke
 * preview, whose boxes are one pixel larger than a cell. PrintBoard puts out digits only.
 */
#include "board/X3Draw.h"
#include "settings/NGOptions.h"

X3Draw::X3Draw(NGPage& page, const wxString& caption, BoardWindow& window)
    : DrawBase(page, caption, window, PlaySession::Kind::Digital)
{
}

void X3Draw::DrawCells(wxDC& dc, const wxRect& visible)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    const bool hide = GetOptions().CloseType != 0;
    for (int x = 0; x < W(); ++x)
        for (int y = 0; y < H(); ++y) {
            // The first cell of each group of five is moved one pixel on, so columns 0, 5 and 10
            // get the extra pixel and column 6 does not.
            const int left = m_gridX + CellPos(x) + (x % 5 == 0 ? 1 : 0), top = m_gridY + CellPos(y) + (y % 5 == 0 ? 1 : 0);
            if (!visible.Contains(left, top)) continue;
            if (m_page.BoardCell(x, y) > 0)
                DrawBox(dc, m_page.colours[layout().Colour(x, y) & 15], 0, false, hide, left, top, m_cellSize, false);
            else
                DrawBox(dc, m_page.colours[0], layout().Digit(x, y), false, hide, left, top, m_cellSize, false);
        }
}

void X3Draw::DrawStroke(wxDC& dc)
{
    if (Stroke() == PlaySession::Stroke::None) return;
    const CellRect r = StrokeRect();
    for (int x = r.x; x < r.x + r.width; ++x)
        for (int y = r.y; y < r.y + r.height; ++y) {
            // A painting stroke previews each cell in its own layout colour; other strokes show
            // the background colour.
            const uint32_t colour = Stroke() == PlaySession::Stroke::Paint ? m_page.colours[layout().Colour(x, y) & 15] : m_page.colours[0];
            DrawBox(dc, colour, 0, false, false, m_gridX + CellPos(x), m_gridY + CellPos(y), m_cellSize + 1, false);
        }
}

void X3Draw::Paint(wxDC& dc, const wxRect& visible)
{
    DrawCells(dc, visible);
    DrawStroke(dc);
    DrawGrid(dc);
}

void X3Draw::PrintBoard(wxDC& dc, int s, int x0, int y0)
{
    if (m_play.Finished() || s <= 0) return;
    for (int x = 0; x < W(); ++x)
        for (int y = 0; y < H(); ++y) {
            if (m_page.BoardCell(x, y) != 0) continue;
            const wxString digit = wxString::Format("%d", int(layout().Digit(x, y)));
            dc.SetTextForeground(Colour(m_page.colours[layout().Colour(x, y) & 15]));
            // Measured and drawn in the font the caller has selected in the dc, since none is set
            // here.
            const wxSize e = dc.GetTextExtent(digit);
            dc.DrawText(digit, x0 + s * x + (s - e.x) / 2, y0 + s * y + (s - e.y) / 2);
        }
}

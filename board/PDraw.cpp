#include "board/PDraw.h"
#include "model/NGPathCommand.h"

#include <algorithm>

PDraw::PDraw(NGPage& page, const wxString& caption, BoardWindow& window) : DrawBase(page, caption, window)
{
    m_numbers.assign(size_t(W()) * H(), 0);
    for (const LinkCell& c : page.linkCells)
        if (c.x >= 0 && c.y >= 0 && c.x < W() && c.y < H()) m_numbers[size_t(c.x) + size_t(W()) * c.y] = uint8_t(c.number);
    page.rowDepth = page.columnDepth = 0; // no clue areas
}

int PDraw::Number(int x, int y) const
{
    if (x < 0 || y < 0 || x >= W() || y >= H()) return 0;
    return m_numbers[size_t(x) + size_t(W()) * y];
}

bool PDraw::ValidStart() const
{
    if (m_path.empty()) return false;
    auto [x, y] = m_path.front();
    return Number(x, y) >= 1 && m_page.BoardCell(x, y) == 0;
}

void PDraw::DrawPath(int8_t value, const std::vector<std::pair<int, int>>& cells)
{
    NGBoard& board = m_page.board;
    if (cells.size() == 1) {
        board.ApplyCell(cells[0].first, cells[0].second, value);
    } else {
        for (size_t i = 0; i + 1 < cells.size(); ++i) {
            const auto [ax, ay] = cells[i];
            const auto [bx, by] = cells[i + 1];
            for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x)
                for (int y = std::min(ay, by); y <= std::max(ay, by); ++y)
                    if (m_page.BoardCell(x, y) != value) board.ApplyCell(x, y, value);
        }
    }
    board.ApplyPath(cells, 1);
    if (!m_page.holdCommits) m_page.Commit();
}

void PDraw::ErasePath(int x, int y)
{
    m_page.board.ApplyPath({{x, y}}, 0);
}

CellRect PDraw::ApplyStroke(int8_t value)
{
    if (value > 0) {
        if (ValidStart() && !m_path.empty()) {
            const size_t k = m_path.size();
            const auto a = m_path.front(), z = m_path.back();
            bool ok = int(k) == Number(a.first, a.second) && int(k) == Number(z.first, z.second);
            for (size_t i = 0; ok && i < k; ++i) {
                auto [x, y] = m_path[i];
                if (i != 0 && i + 1 != k && Number(x, y) != 0) ok = false;
                if (m_page.BoardCell(x, y) != 0) ok = false;
            }
            if (ok) DrawPath(value, m_path);
        }
        m_path.clear();
    } else if (!m_path.empty()) {
        ErasePath(m_path.back().first, m_path.back().second);
    }
    return CellRect{0, 0, 1, 1};
}

void PDraw::ClearAll()
{
    m_page.ClearAll();
}

void PDraw::DrawCells(wxDC& dc, const wxRect& visible)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(Font(m_cellSize / 2, false));
    for (int x = 0; x < W(); ++x)
        for (int y = 0; y < H(); ++y) {
            const int v = m_page.BoardCell(x, y), n = Number(x, y);
            if (n <= 0 && v <= 0) continue;
            const int left = m_gridX + CellPos(x), top = m_gridY + CellPos(y);
            if (!visible.Contains(left, top)) continue;
            // A negative value (from a progress file) shows as the background.
            DrawBox(dc, m_page.colours[std::max(v, 0) & 15], uint8_t(n), false, false, left, top, m_cellSize, false);
        }
}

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
    if (m_strokeTool == 0 || !ValidStart()) return;
    const int s = m_cellSize;
    dc.SetPen(wxPen(wxColour(255, 0, 0)));
    for (size_t i = 0; i + 1 < m_path.size(); ++i) {
        const auto [ax, ay] = m_path[i];
        const auto [bx, by] = m_path[i + 1];
        dc.DrawLine(m_gridX + CellPos(ax) - 1 + s / 2, m_gridY + CellPos(ay) - 1 + s / 2, m_gridX + CellPos(bx) - 1 + s / 2,
                    m_gridY + CellPos(by) - 1 + s / 2);
    }
    if (m_path.size() > 1) {
        const auto [lx, ly] = m_path.back();
        const int x = m_gridX + CellPos(lx), y = m_gridY + CellPos(ly);
        dc.SetBrush(*wxWHITE_BRUSH);
        const int d = 2 * (s / 2) - 4;
        if (d > 0) dc.DrawEllipse(x + 2, y + 2, d, d);
        const wxString count = wxString::Format("%d", int(m_path.size()));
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
    DrawPaths(dc, s, x0, y0, 0, s / 24);
}

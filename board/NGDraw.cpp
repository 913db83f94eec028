#include "board/NGDraw.h"
#include "board/BoardWindow.h"
#include "board/ColourRules.h"
#include "settings/NGOptions.h"
#include "solver/NGCalc.h"
#include "solver/SolutionCheck.h"

#include <algorithm>
#include <wx/dcmemory.h>

namespace {

const wxColour kRulerBack(0, 63, 63), kRulerText(127, 175, 175), kMarkPen(127, 175, 175);

uint16_t Key(int x, int y)
{
    return uint16_t(x + 256 * y);
}

} // namespace

NGDraw::NGDraw(NGPage& page, const wxString& caption, BoardWindow& window) : DrawBase(page, caption, window)
{
    m_rulerMargin = 12;
}

NGDraw::~NGDraw() = default;

wxSize NGDraw::TotalSize() const
{
    const bool rotated = m_page.IsRotated();
    const int rd = rotated ? m_page.columnDepth : m_page.rowDepth, cd = rotated ? m_page.rowDepth : m_page.columnDepth;
    return {W() + rd, H() + cd};
}

int NGDraw::Check() const
{
    return SolutionCheck::Strict(m_page);
}

void NGDraw::Layout()
{
    DrawBase::Layout();
    BuildRulers();
    BuildCrosses();
    BuildClueImages();
}

int8_t NGDraw::ValueAt(int x, int y) const
{
    if (m_marksMode) {
        auto found = m_marks.find(Key(x, y));
        if (found != m_marks.end() && found->second != 0) return int8_t(found->second);
    }
    return m_page.BoardCell(x, y);
}

int8_t NGDraw::AnchorValue() const
{
    if (m_path.empty()) return 0;
    return m_marksMode ? ValueAt(m_path.front().first, m_path.front().second) : DrawBase::AnchorValue();
}

void NGDraw::SetColour(int k)
{
    if (k >= 1 && k <= m_page.colourCount) m_page.currentColour = k;
}

void NGDraw::StepColour(bool forward)
{
    int& c = m_page.currentColour;
    c = forward ? (c >= m_page.colourCount ? 1 : c + 1) : (c <= 1 ? m_page.colourCount : c - 1);
}

void NGDraw::ColourKey(int code)
{
    if (code >= 49 && code <= 48 + m_page.colourCount) SetColour(code - 48);
    else if (code >= WXK_NUMPAD1 && code < WXK_NUMPAD1 + m_page.colourCount) SetColour(code - WXK_NUMPAD0);
    else if (code == WXK_SPACE) StepColour(!Held(WXK_SHIFT));
}

void NGDraw::AcceptMarks()
{
    m_page.HoldCommits();
    const auto marks = m_marks;
    for (const auto& [key, value] : marks) {
        const int x = key % 256, y = key / 256;
        if (value == 255) {
            if (GetOptions().ActiveEmptyPomet) m_page.SetCell(x, y, -1);
        } else if (value != 0) {
            m_page.SetCell(x, y, int8_t(value));
        }
    }
    DropMarks();
    Hint(CellRect{});
    m_page.ReleaseCommits();
}

void NGDraw::DropMarks()
{
    m_marks.clear();
    m_marksMode = false;
}

void NGDraw::Hint(const CellRect& rect)
{
    if (GetOptions().TipLevel == 0 || !m_page.hintsAllowed) return;
    NGCalc engine(m_page);
    engine.Run(rect.IsEmpty() ? nullptr : &rect);
    BuildClueImages();
}

void NGDraw::ClearAll()
{
    m_page.ClearAll();
    BuildClueImages();
}

bool NGDraw::Undo()
{
    if (m_marksMode) return false;
    const bool done = m_page.Undo();
    BuildClueImages();
    return done;
}

bool NGDraw::Redo()
{
    if (m_marksMode) return false;
    const bool done = m_page.Redo();
    BuildClueImages();
    return done;
}

CellRect NGDraw::ApplyStroke(int8_t value)
{
    if (m_marksMode) {
        const CellRect r = StrokeRect();
        for (int x = r.x; x < r.x + r.width; ++x)
            for (int y = r.y; y < r.y + r.height; ++y) m_marks[Key(x, y)] = uint8_t(value);
        return r;
    }
    m_page.HoldCommits();
    const CellRect r = DrawBase::ApplyStroke(value);
    Hint(r.IsEmpty() ? CellRect{0, 0, 0, 0} : r);
    m_page.ReleaseCommits();
    return r;
}

void NGDraw::ClickClue(int area)
{
    if (m_path.empty()) return;
    auto [cx, cy] = m_path.front();
    const int side = area == 1 ? 0 : 1, line = area == 1 ? cx : cy, index = area == 1 ? -cy - 1 : -cx - 1;
    const ClueLine clue = m_page.GetClueLine(side, line);
    if (GetOptions().TipLevel == 0) {
        if (index >= 0 && index < int(clue.numbers.size())) m_page.ToggleNumberMark(side, line, index);
        BuildClueImages();
        return;
    }
    if (m_page.colourCount >= 2 && index >= 0 && index < int(clue.numbers.size()) && clue.numbers[index].colour >= 1)
        m_page.currentColour = clue.numbers[index].colour;
}

int NGDraw::HitArea(int x, int y) const
{
    if (x >= 0 && y >= 0 && x < W() && y < H()) return 0;
    if (x >= 0 && x < W() && y < 0 && y >= -ColumnDepth()) return 1;
    if (y >= 0 && y < H() && x < 0 && x >= -RowDepth()) return 2;
    return 3;
}

// ---- Prepared images ---------------------------------------------------------------------

void NGDraw::BuildRulers()
{
    const wxSize sizes[2] = {{m_gridWidth + m_rowAreaWidth + 17, 14}, {14, m_gridHeight + m_columnAreaHeight + 17}};
    for (int r = 0; r < 2; ++r) {
        m_rulers[r] = wxBitmap(sizes[r]);
        wxMemoryDC dc(m_rulers[r]);
        dc.SetBackground(wxBrush(kRulerBack));
        dc.Clear();
        dc.SetFont(Font(8, true));
        dc.SetTextForeground(kRulerText);
        for (int n = 5; n <= (r == 0 ? W() : H()); n += 5) {
            const wxString label = wxString::Format("%ld", long(n % 100));
            const wxSize e = dc.GetTextExtent(label);
            if (r == 0)
                dc.DrawText(label, CellPos(n) + m_rowAreaWidth - e.x + 2, -1);
            else
                dc.DrawText(label, 1, CellPos(n) + m_columnAreaHeight - e.y + 4);
        }
    }
}

void NGDraw::BuildCrosses()
{
    const int a = m_cellSize / 2;
    if (a <= 0) {
        m_cross = m_crossLit = wxBitmap();
        return;
    }
    const uint32_t back = m_page.colours[0];
    const uint32_t fills[2] = {back, ColourRules::Lighter(back)};
    wxBitmap* targets[2] = {&m_cross, &m_crossLit};
    for (int k = 0; k < 2; ++k) {
        *targets[k] = wxBitmap(a, a);
        wxMemoryDC dc(*targets[k]);
        dc.SetBackground(wxBrush(Colour(fills[k])));
        dc.Clear();
        for (int i = 0; i < a; ++i) {
            dc.SetPen(wxPen(wxColour(175, 175, 175)));
            dc.DrawPoint(i, i);
            dc.DrawPoint(i, a - i);
            dc.SetPen(wxPen(wxColour(127, 127, 127)));
            dc.DrawPoint(i - 1, i);
            dc.DrawPoint(i - 1, a - i);
        }
    }
}

uint8_t NGDraw::ClueByte(const ClueLine& line, const ClueNumber& n) const
{
    uint8_t b = uint8_t(n.colour | (n.marked ? 16 : 0));
    if (line.mixed) b ^= 1;
    return b;
}

void NGDraw::BuildClueImages()
{
    const int cd = ColumnDepth(), rd = RowDepth(), cs = m_cellSize;
    const wxSize sizes[2] = {{m_gridWidth - 1, m_columnAreaHeight}, {m_rowAreaWidth, m_gridHeight - 1}};
    for (int side = 0; side < 2; ++side) {
        if (sizes[side].x <= 0 || sizes[side].y <= 0 || cs <= 0) {
            m_clues[side] = wxBitmap();
            continue;
        }
        m_clues[side] = wxBitmap(sizes[side]);
        wxMemoryDC dc(m_clues[side]);
        dc.SetBackground(wxBrush(wxColour(175, 175, 175)));
        dc.Clear();
        const int lines = side == 0 ? W() : H();
        for (int j = 0; j < lines; ++j) {
            const ClueLine line = m_page.GetClueLine(side, j);
            for (size_t k = 0; k < line.numbers.size(); ++k) {
                const ClueNumber& n = line.numbers[k];
                if (n.length == 0) continue;
                const int depth = side == 0 ? cd : rd;
                const int across = cs * (depth - 1 - int(k)) + 1, along = CellPos(j) + 1;
                if (side == 0)
                    DrawClueBox(dc, ClueByte(line, n), n.length, along, across, cs, false);
                else
                    DrawClueBox(dc, ClueByte(line, n), n.length, across, along, cs, false);
            }
        }
    }
}

// ---- Painting ------------------------------------------------------------------------------

void NGDraw::Paint(wxDC& dc, const wxRect& visible)
{
    if (m_rulers[0].IsOk()) dc.DrawBitmap(m_rulers[0], m_left - 2, m_gridY + m_gridHeight + 1);
    if (m_rulers[1].IsOk()) dc.DrawBitmap(m_rulers[1], m_gridX + m_gridWidth + 1, m_top - 2);
    DrawCells(dc, visible);
    if (m_marksMode) DrawMarks(dc);
    DrawCrosses(dc, visible);
    DrawStroke(dc);
    DrawContestLabels(dc);
    if (m_clues[0].IsOk()) dc.DrawBitmap(m_clues[0], m_gridX, m_top);
    if (m_clues[1].IsOk()) dc.DrawBitmap(m_clues[1], m_left, m_gridY);
    DrawGrid(dc);
    DrawCorner(dc);
}

void NGDraw::DrawCells(wxDC& dc, const wxRect& visible)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    const auto cur = Cursor();
    const bool highlight = m_cursorShown && GetOptions().HighlightCurrent;
    const int cs = m_cellSize;
    // Only the columns and rows whose corner can lie in the visible rectangle.
    const int x0 = std::max(0, BoardGeometry::HitAxis(visible.x - m_gridX, cs, true) - 1);
    const int y0 = std::max(0, BoardGeometry::HitAxis(visible.y - m_gridY, cs, true) - 1);
    const int x1 = std::min(W(), BoardGeometry::HitAxis(visible.GetRight() - m_gridX, cs, true) + 2);
    const int y1 = std::min(H(), BoardGeometry::HitAxis(visible.GetBottom() - m_gridY, cs, true) + 2);
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) {
            const int left = m_gridX + CellPos(x) + CellInset(x), top = m_gridY + CellPos(y) + CellInset(y);
            if (!visible.Contains(left, top)) continue;
            int8_t v = m_page.BoardCell(x, y);
            if (v < 1) v = 0;
            uint32_t colour = m_page.colours[v];
            const bool lit = highlight && (x == cur.first || y == cur.second);
            if (lit) colour = ColourRules::Lighter(colour);
            if (v > 0 || lit) {
                dc.SetBrush(wxBrush(Colour(colour)));
                dc.DrawRectangle(left, top, cs - 1, cs - 1);
            }
        }
}

void NGDraw::Circle(wxDC& dc, int x, int y, const wxColour& fill)
{
    const int e = m_cellSize / 2 - 2;
    if (e <= 0) return;
    dc.SetPen(wxPen(kMarkPen));
    dc.SetBrush(wxBrush(fill));
    dc.DrawEllipse(x, y, 2 * e, 2 * e);
}

void NGDraw::DrawMarks(wxDC& dc)
{
    const auto cur = Cursor();
    for (const auto& [key, value] : m_marks) {
        if (value == 0) continue;
        const int x = key % 256, y = key / 256;
        uint32_t colour = m_page.colours[std::max<int>(int8_t(value), 0)];
        if (m_cursorShown && (x == cur.first || y == cur.second)) colour = ColourRules::Lighter(colour);
        Circle(dc, m_gridX + CellPos(x) + 2, m_gridY + CellPos(y) + 2, Colour(colour));
    }
}

void NGDraw::DrawCrosses(wxDC& dc, const wxRect& visible)
{
    if (!m_cross.IsOk()) return;
    const auto cur = Cursor();
    const bool highlight = GetOptions().HighlightCurrent;
    const int inset = (m_cellSize + 3) / 4;
    for (int x = 0; x < W(); ++x)
        for (int y = 0; y < H(); ++y) {
            if (m_page.BoardCell(x, y) != -1) continue;
            const int px = m_gridX + CellPos(x) + inset, py = m_gridY + CellPos(y) + inset;
            if (!visible.Contains(px, py)) continue;
            const bool lit = highlight && (x == cur.first || y == cur.second);
            dc.DrawBitmap(lit ? m_crossLit : m_cross, px, py);
        }
}

void NGDraw::DrawStroke(wxDC& dc)
{
    if (m_strokeTool == 0) return;
    const CellRect r = StrokeRect();
    for (int col = r.x; col < r.x + r.width; ++col)
        for (int row = r.y; row < r.y + r.height; ++row) {
            const int x = m_gridX + CellPos(col), y = m_gridY + CellPos(row);
            if (m_marksMode && m_strokeTool != 2) {
                Circle(dc, x + 2, y + 2,
                       m_strokeTool == 1 ? Colour(m_page.colours[m_page.currentColour & 15]) : *wxWHITE);
            } else if (m_strokeTool == 3) {
                if (m_crossLit.IsOk()) dc.DrawBitmap(m_crossLit, x + (m_cellSize + 3) / 4, y + (m_cellSize + 3) / 4);
            } else {
                const uint32_t colour = m_strokeTool == 1 ? m_page.colours[m_page.currentColour & 15] : m_page.colours[0];
                DrawBox(dc, colour, 0, false, false, x, y, m_cellSize + 1, false);
            }
        }
}

void NGDraw::DrawContestLabels(wxDC& dc)
{
    if (!GetOptions().ShowKonkurs) return;
    const auto cells = m_page.ContestCells();
    if (cells.empty() || m_cellSize / 2 <= 0) return;
    dc.SetFont(Font(m_cellSize / 2, false));
    for (const ContestCell& c : cells) {
        const int8_t v = std::max<int8_t>(m_page.BoardCell(c.x, c.y), 0);
        dc.SetTextForeground(ColourRules::IsDark(m_page.colours[v]) ? *wxWHITE : *wxBLACK);
        const wxString label(c.label);
        const int width = dc.GetTextExtent(label).x;
        dc.DrawText(label, m_gridX + CellPos(c.x) + (c.x % 5 == 0 ? 1 : 0) + 1 + (m_cellSize - width) / 2,
                    m_gridY + CellPos(c.y) + (c.y % 5 == 0 ? 1 : 0) + 1);
    }
}

void NGDraw::DrawGrid(wxDC& dc)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(127, 127, 127)));
    const int cd = m_columnAreaHeight, rd = m_rowAreaWidth;
    for (int i = 0; i < W() || i < H(); ++i) {
        const int t = i % 5 == 0 ? 1 : 0, w = i % 5 == 0 ? 3 : 1;
        if (i < W()) dc.DrawRectangle(m_gridX + CellPos(i) - t, m_gridY - cd, w, cd + m_gridHeight - 1);
        if (i < H()) dc.DrawRectangle(m_gridX - rd, m_gridY + CellPos(i) - t, rd + m_gridWidth - 1, w);
    }
    for (int k = 1; k < RowDepth(); ++k) dc.DrawRectangle(m_gridX - k * m_cellSize, m_gridY, 1, m_gridHeight - 1);
    for (int k = 1; k < ColumnDepth(); ++k) dc.DrawRectangle(m_gridX, m_gridY - k * m_cellSize, m_gridWidth - 1, 1);
    dc.SetBrush(wxBrush(Colour(m_page.colours[0])));
    for (int i = 5; i < W() || i < H(); i += 10) {
        if (i < W()) dc.DrawRectangle(m_gridX + CellPos(i), m_gridY - cd, 1, cd + m_gridHeight - 2);
        if (i < H()) dc.DrawRectangle(m_gridX - rd, m_gridY + CellPos(i), rd + m_gridWidth - 2, 1);
    }
}

// ---- Corner ---------------------------------------------------------------------------------

int NGDraw::LineLength(int side, int line, int at) const
{
    // side 1: the cursor row, read left to right; side 0: the cursor column.
    const int n = side == 1 ? W() : H();
    std::vector<int> values(n);
    for (int i = 0; i < n; ++i) values[i] = side == 1 ? ValueAt(i, line) : ValueAt(line, i);
    if (m_strokeTool == 0) return BoardGeometry::RunLength(values, at, values[at]);
    const CellRect r = StrokeRect();
    const int value = m_strokeTool == 1 ? m_page.currentColour : -1;
    return side == 1 ? BoardGeometry::StrokeRunLength(values, r.x, r.x + r.width - 1, value)
                     : BoardGeometry::StrokeRunLength(values, r.y, r.y + r.height - 1, value);
}

wxBitmap NGDraw::BuildStrip(int side, int line, int length, uint32_t runColour, bool horizontal)
{
    const NGOptions& o = GetOptions();
    const int P = o.PodsSize, F = o.FrameSize;
    const ClueLine clue = m_page.GetClueLine(side, line);
    const int n = int(clue.numbers.size());
    const int m = P + 2 * F, longSide = m + (std::max(n, 1) - 1 + (length > 1 ? 2 : 0)) * P;
    const wxSize size = horizontal ? wxSize(longSide, m) : wxSize(m, longSide);
    if (size.x <= 0 || size.y <= 0) return wxBitmap();
    wxBitmap strip(size);
    wxMemoryDC dc(strip);
    const wxDirection dir = horizontal ? wxSOUTH : wxEAST;
    const wxRect first = horizontal ? wxRect(0, 0, size.x, size.y / 2) : wxRect(0, 0, size.x / 2, size.y);
    const wxRect second = horizontal ? wxRect(0, size.y / 2, size.x, size.y - size.y / 2)
                                     : wxRect(size.x / 2, 0, size.x - size.x / 2, size.y);
    dc.GradientFillLinear(first, *wxWHITE, kMarkPen, dir);
    dc.GradientFillLinear(second, wxColour(63, 127, 127), kMarkPen, dir);
    int slot = 0;
    for (int i = n - 1; i >= 0; --i, ++slot) {
        const int along = F + slot * P;
        const ClueNumber& num = clue.numbers[i];
        if (horizontal)
            DrawClueBox(dc, ClueByte(clue, num), num.length, along, F, P, true);
        else
            DrawClueBox(dc, ClueByte(clue, num), num.length, F, along, P, true);
    }
    if (length > 1) {
        const int along = F + (slot + 1) * P;
        dc.SetPen(wxPen(kMarkPen));
        dc.SetBrush(wxBrush(Colour(runColour)));
        if (horizontal)
            dc.DrawRectangle(along - 3, F - 3, P + 7, 7);
        else
            dc.DrawRectangle(F - 3, along - 3, 7, P + 7);
        if (horizontal)
            DrawClueBox(dc, 0, uint8_t(std::min(length, 255)), along, F, P, true);
        else
            DrawClueBox(dc, 0, uint8_t(std::min(length, 255)), F, along, P, true);
    }
    return strip;
}

void NGDraw::DrawCorner(wxDC& dc)
{
    const NGOptions& o = GetOptions();
    if (!(m_cursorShown || m_strokeTool != 0) || Held(WXK_CONTROL) || !o.ShowPods || m_path.empty()) return;
    const auto cur = Cursor();
    if (cur.first < 0 || cur.second < 0 || cur.first >= W() || cur.second >= H()) return;
    const bool show = Held(WXK_SHIFT) != o.ShowLen;
    int runValue = 0;
    int rowLength = 0, columnLength = 0;
    if (show) {
        if (m_strokeTool == 0) {
            const int8_t v = ValueAt(cur.first, cur.second);
            if (v > 0 || (v == -1 && m_marksMode) || o.ShowEmpty) {
                runValue = v;
                rowLength = LineLength(1, cur.second, cur.first);
                columnLength = LineLength(0, cur.first, cur.second);
            }
        } else if (m_strokeTool == 1 || (m_strokeTool == 3 && m_marksMode)) {
            runValue = m_strokeTool == 1 ? m_page.currentColour : -1;
            rowLength = LineLength(1, cur.second, cur.first);
            columnLength = LineLength(0, cur.first, cur.second);
        }
    }
    const uint32_t runColour = m_page.colours[std::max(runValue, 0) & 15];
    const int cellX = m_gridX + CellPos(cur.first), cellY = m_gridY + CellPos(cur.second);
    const wxPoint view = m_window.ViewStart();
    const wxSize client = m_window.ClientSize();
    const int vx = view.x * m_cellSize, vy = view.y * m_cellSize;
    bool rows = true, columns = true;
    if (m_strokeTool != 0 && !Held(WXK_SHIFT)) {
        const CellRect r = StrokeRect();
        if (r.width > 1) columns = false;
        else if (r.height > 1) rows = false;
    }
    if (rows) {
        const wxBitmap strip = BuildStrip(1, cur.second, rowLength, runColour, true);
        if (strip.IsOk()) {
            const auto at = BoardGeometry::RowStrip(cellX, cellY, m_cellSize, strip.GetWidth(), vx, vy, client.y,
                                                    o.PodsSize, o.FrameSize);
            dc.DrawBitmap(strip, at.x, at.y);
        }
    }
    if (columns) {
        const wxBitmap strip = BuildStrip(0, cur.first, columnLength, runColour, false);
        if (strip.IsOk()) {
            const auto at = BoardGeometry::ColumnStrip(cellX, cellY, m_cellSize, strip.GetHeight(), vx, vy, client.x,
                                                       o.PodsSize, o.FrameSize);
            dc.DrawBitmap(strip, at.x, at.y);
        }
    }
}

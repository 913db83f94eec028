#include "library/EditorCanvas.h"
#include "library/EditorPicture.h"

#include <algorithm>
#include <wx/dcbuffer.h>

const wxColour EditorCanvas::kDifference(220, 0, 0);

namespace {

wxColour Shown(uint32_t stored)
{
    return wxColour(stored & 0xFF, stored >> 8 & 0xFF, stored >> 16 & 0xFF);
}

} // namespace

EditorCanvas::EditorCanvas(wxWindow* parent, EditorPicture& picture)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(520, 420), wxWANTS_CHARS), m_picture(picture)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &EditorCanvas::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnDown(e, true); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { OnDown(e, false); });
    Bind(wxEVT_MOTION, &EditorCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &EditorCanvas::OnUp, this);
    Bind(wxEVT_RIGHT_UP, &EditorCanvas::OnUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_value = -1; });
    Bind(wxEVT_KEY_DOWN, &EditorCanvas::OnKey, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Refresh();
        e.Skip();
    });
}

void EditorCanvas::SetDifferences(const std::vector<uint8_t>& cells)
{
    m_differences = cells;
    Refresh();
}

const PuzzleClues& EditorCanvas::Clues() const
{
    if (m_cluesRevision != m_picture.Revision()) {
        m_clues = m_picture.Clues();
        m_rowDepth = m_columnDepth = 1;
        for (const auto& line : m_clues.rows) m_rowDepth = std::max(m_rowDepth, int(line.size()));
        for (const auto& line : m_clues.columns) m_columnDepth = std::max(m_columnDepth, int(line.size()));
        m_widest = 1;
        for (const auto* side : {&m_clues.rows, &m_clues.columns})
            for (const PuzzleClues::Line& line : *side)
                for (const PuzzleClues::Block& b : line) m_widest = std::max(m_widest, int(b.length));
        m_cluesRevision = m_picture.Revision();
    }
    return m_clues;
}

void EditorCanvas::Layout(int& cell, int& left, int& top, int& rowDepth, int& columnDepth) const
{
    Clues();
    rowDepth = m_rowDepth;
    columnDepth = m_columnDepth;
    const wxSize size = GetClientSize();
    const int across = m_picture.Width() + rowDepth, down = m_picture.Height() + columnDepth;
    cell = std::max(4, std::min((size.x - 8) / across, (size.y - 8) / down));
    // In the middle of the room the window gives.
    left = 4 + std::max(0, (size.x - 8 - across * cell) / 2) + rowDepth * cell;
    top = 4 + std::max(0, (size.y - 8 - down * cell) / 2) + columnDepth * cell;
}

wxFont EditorCanvas::NumberFont(wxDC& dc, int cell, int widest)
{
    // Two- and three-digit numbers in small cells ran into their neighbours.
    const wxString text = wxString::Format("%d", widest);
    for (int px = std::max(kLeastNumberPixels, cell * 4 / 5);; --px) {
        const wxFont font(wxFontInfo(wxSize(0, px)).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetFont(font);
        if (px <= kLeastNumberPixels || dc.GetTextExtent(text).x <= cell - 2) return font;
    }
}

wxRect EditorCanvas::CellRect(int x, int y) const
{
    int cell, left, top, rd, cd;
    Layout(cell, left, top, rd, cd);
    return wxRect(left + x * cell, top + y * cell, cell, cell);
}

wxPoint EditorCanvas::CellAt(const wxPoint& pixel) const
{
    int cell, left, top, rd, cd;
    Layout(cell, left, top, rd, cd);
    const int x = (pixel.x - left) / cell, y = (pixel.y - top) / cell;
    if (pixel.x < left || pixel.y < top || x >= m_picture.Width() || y >= m_picture.Height()) return {-1, -1};
    return {x, y};
}

void EditorCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    int cell, left, top, rowDepth, columnDepth;
    Layout(cell, left, top, rowDepth, columnDepth);
    const int w = m_picture.Width(), h = m_picture.Height();
    const PuzzleClues& clues = Clues();
    const auto& colours = m_picture.Colours();
    // The numbers, right- and bottom-aligned against the grid, in their colours.
    // The font is fitted again only when the cell or the widest number changed, not on every stroke's paint.
    if (cell != m_fontCell || m_widest != m_fontWidest) {
        m_font = NumberFont(dc, cell, m_widest);
        m_fontCell = cell;
        m_fontWidest = m_widest;
    }
    dc.SetFont(m_font);
    auto number = [&](const PuzzleClues::Block& b, int x, int y) {
        const wxString text = wxString::Format("%d", b.length);
        const wxSize extent = dc.GetTextExtent(text);
        const uint32_t c = b.colour >= 1 && b.colour <= int(colours.size()) ? colours[b.colour - 1] : 0;
        dc.SetTextForeground(Shown(c));
        dc.DrawText(text, x + (cell - extent.x) / 2, y + (cell - extent.y) / 2);
    };
    for (int y = 0; y < h; ++y) {
        const auto& line = clues.rows[y];
        for (size_t i = 0; i < line.size(); ++i)
            number(line[i], left - int(line.size() - i) * cell, top + y * cell);
    }
    for (int x = 0; x < w; ++x) {
        const auto& line = clues.columns[x];
        for (size_t i = 0; i < line.size(); ++i)
            number(line[i], left + x * cell, top - int(line.size() - i) * cell);
    }
    // The cells, with the stroke in progress shown as it will be.
    std::vector<uint8_t> shown = m_picture.Cells();
    if (m_value >= 0 && m_start.x >= 0 && m_end.x >= 0) {
        int x0 = m_start.x, y0 = m_start.y, x1 = m_end.x, y1 = m_end.y;
        if (!wxGetKeyState(WXK_SHIFT)) {
            if (std::abs(x1 - x0) >= std::abs(y1 - y0)) y1 = y0;
            else x1 = x0;
        }
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) shown[size_t(y) * w + x] = uint8_t(m_value);
    }
    dc.SetPen(wxPen(wxColour(170, 170, 170)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = shown[size_t(y) * w + x];
            dc.SetBrush(v == 0 ? *wxWHITE_BRUSH : wxBrush(Shown(colours[v - 1])));
            dc.DrawRectangle(left + x * cell, top + y * cell, cell + 1, cell + 1);
        }
    // Every fifth line darker, as on the board.
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    for (int x = 0; x <= w; x += 5) dc.DrawLine(left + x * cell, top, left + x * cell, top + h * cell);
    for (int y = 0; y <= h; y += 5) dc.DrawLine(left, top + y * cell, left + w * cell, top + y * cell);
    dc.DrawLine(left + w * cell, top, left + w * cell, top + h * cell);
    dc.DrawLine(left, top + h * cell, left + w * cell, top + h * cell);
    if (m_differences.size() == shown.size()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(kDifference, std::max(2, cell / 6)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (m_differences[size_t(y) * w + x]) dc.DrawRectangle(left + x * cell + 1, top + y * cell + 1, cell - 1, cell - 1);
    }
}

void EditorCanvas::OnDown(wxMouseEvent& event, bool left)
{
    SetFocus();
    const wxPoint at = CellAt(event.GetPosition());
    if (at.x < 0) return;
    const uint8_t here = m_picture.At(at.x, at.y);
    const int current = std::clamp(colour, 1, int(m_picture.Colours().size()));
    m_value = left ? (here == current ? 0 : current) : 0;
    m_start = m_end = at;
    if (!HasCapture()) CaptureMouse();
    Refresh();
}

void EditorCanvas::OnMotion(wxMouseEvent& event)
{
    if (m_value < 0) return;
    const wxPoint at = CellAt(event.GetPosition());
    if (at.x >= 0 && at != m_end) {
        m_end = at;
        Refresh();
    }
}

void EditorCanvas::OnUp(wxMouseEvent& event)
{
    if (HasCapture()) ReleaseMouse();
    if (m_value < 0) return;
    const wxPoint at = CellAt(event.GetPosition());
    Finish(at.x >= 0 ? at : m_end, event.ShiftDown(), event.AltDown());
}

void EditorCanvas::Finish(const wxPoint& end, bool shift, bool alt)
{
    const uint8_t value = uint8_t(m_value);
    m_value = -1;
    bool changed;
    if (alt && end == m_start) changed = m_picture.Fill(end.x, end.y, value);
    else if (shift) changed = m_picture.Rectangle(m_start.x, m_start.y, end.x, end.y, value);
    else changed = m_picture.Run(m_start.x, m_start.y, end.x, end.y, value);
    Refresh();
    if (changed && onChanged) onChanged();
}

void EditorCanvas::OnKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    bool changed = false;
    if (event.ControlDown() && (code == 'Z' || code == 'Y')) {
        changed = (code == 'Y' || event.ShiftDown()) ? m_picture.Redo() : m_picture.Undo();
    } else if (!event.HasAnyModifiers() && code >= '1' && code <= '9' && code - '0' <= int(m_picture.Colours().size())) {
        colour = code - '0';
    } else {
        event.Skip();
        return;
    }
    Refresh();
    if (changed && onChanged) onChanged();
}

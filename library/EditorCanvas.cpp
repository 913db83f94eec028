/*
 * Draws a picture's grid with its clue numbers and turns mouse strokes and keys into changes of
 * that picture. A press fixes the stroke's value and start, motion moves its end and repaints the
 * preview, and the release hands the stroke to the picture. Painting and hit testing share one
 * cached geometry, and the clues are cached by the picture's revision. The geometry is in
 * unscrolled drawing pixels, while mouse positions and refreshes are in window pixels, so each
 * crossing between them needs a conversion.
 */
#include "library/EditorCanvas.h"
#include "library/EditorPicture.h"
#include "gui/Toolkit.h"

#include <algorithm>
#include <wx/dcbuffer.h>

const wxColour EditorCanvas::kDifference(220, 0, 0);

namespace {

wxColour Shown(uint32_t stored)
{
    // The lowest byte is red: 0x2020D0 gives red 208, green 32, blue 32.
    return wxColour(stored & 0xFF, stored >> 8 & 0xFF, stored >> 16 & 0xFF);
}

} // namespace

EditorCanvas::EditorCanvas(wxWindow* parent, EditorPicture& picture)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxSize(520, 420), wxWANTS_CHARS | wxHSCROLL | wxVSCROLL),
      m_picture(picture)
{
    // The buffered paint DC in OnPaint needs this style, set before the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(8, 8);
    Bind(wxEVT_PAINT, &EditorCanvas::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnDown(e, true); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { OnDown(e, false); });
    Bind(wxEVT_MOTION, &EditorCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &EditorCanvas::OnUp, this);
    Bind(wxEVT_RIGHT_UP, &EditorCanvas::OnUp, this);
    // Once the capture is lost the release may never arrive, so the stroke is dropped with the
    // picture untouched. The toolkit expects a window that captures the mouse to handle this
    // event.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_value = -1;
        Refresh();
    });
    Bind(wxEVT_KEY_DOWN, &EditorCanvas::OnKey, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        FitVirtualSize();
        Refresh();
        e.Skip();
    });
}

void EditorCanvas::FitVirtualSize()
{
    const Geometry& g = Placed();
    // left and top already hold the near margin and the numbers' room, so only the cells and the
    // far margin are added.
    const wxSize content(g.left + m_picture.Width() * g.cell + 4, g.top + m_picture.Height() * g.cell + 4);
    if (GetVirtualSize() == content) return;
    // Bars that are always drawn, so the reader sees there is more of the picture.
    const wxSize client = GetClientSize();
    // Asked for only once the content outgrows the window, and again on later calls until it
    // succeeds.
    if (!m_classicBars && (content.x > client.x || content.y > client.y)) m_classicBars = Toolkit::ClassicScrollbars(*this);
    SetVirtualSize(content);
}

wxRect EditorCanvas::ToWindow(const wxRect& drawn) const
{
    return wxRect(CalcScrolledPosition(drawn.GetPosition()), drawn.GetSize());
}

void EditorCanvas::SetDifferences(const std::vector<uint8_t>& cells)
{
    if (cells.empty() && m_differences.empty()) return; // nothing outlined before or now: no repaint
    m_differences = cells;
    Refresh();
}

void EditorCanvas::Relayout()
{
    // No client area has this size, so the next Placed() cannot take its early return and lays
    // everything out again.
    m_geometry.client = wxSize(-1, -1);
    FitVirtualSize();
    Refresh();
}

// A side of 20 gets 20 / 4 + 2 = 7 numbers, under its limit of 10; a side of 3 is held to 2. A
// greater depth, already present in the picture, wins over both.
int EditorCanvas::Reserve(int side, int depth)
{
    // A line holds at most (side + 1) / 2 black-and-white blocks; most pictures need far fewer.
    return std::max(depth, std::min((side + 1) / 2, std::max(3, side / 4 + 2)));
}

// The clues, both depths and m_widest are renewed together, so code that reads the depths or
// m_widest directly has to call this first. They start at 1, which leaves a picture without blocks
// room for one number. The reference points into the cache, and the first call after a change
// rewrites it.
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

const EditorCanvas::Geometry& EditorCanvas::Placed() const
{
    // Brings the two depths up to date for the reservation below.
    Clues();
    Geometry& g = m_geometry;
    const wxSize size = GetClientSize();
    const int w = m_picture.Width(), h = m_picture.Height();
    // Set aside again only when the window or the picture's size changed: never under a stroke.
    if (size == g.client && w == g.width && h == g.height) return g;
    g.client = size;
    g.width = w;
    g.height = h;
    g.rowRoom = Reserve(w, m_rowDepth);
    g.columnRoom = Reserve(h, m_columnDepth);
    const int across = w + g.rowRoom, down = h + g.columnRoom;
    // The tighter direction decides, with a margin of 4 on both sides. A 15 × 15 picture with room
    // for 5 numbers in a client area of 520 × 420 gives min(512 / 20, 412 / 20) = 20.
    g.cell = std::max(4, std::min((size.x - 8) / across, (size.y - 8) / down));
    // In the middle of the room the window gives.
    g.left = 4 + std::max(0, (size.x - 8 - across * g.cell) / 2) + g.rowRoom * g.cell;
    // In that example left is 4 + 56 + 100 = 160 and top is 4 + 6 + 100 = 110. A drawing larger
    // than the window gets no centring offset, since a negative one would put its start where
    // scrolling cannot reach.
    g.top = 4 + std::max(0, (size.y - 8 - down * g.cell) / 2) + g.columnRoom * g.cell;
    return g;
}

wxFont EditorCanvas::NumberFont(wxDC& dc, int width, int height, int widest, bool* fits)
{
    // Two- and three-digit numbers in small cells ran into their neighbours.
    const wxString text = wxString::Format("%d", widest);
    // Begins at four fifths of the box's height (16 for a height of 20) and goes down a pixel at a
    // time. At the least size it stops whether the number fits or not, so the loop ends.
    for (int px = std::max(kLeastNumberPixels, height * 4 / 5);; --px) {
        const wxFont font(wxFontInfo(wxSize(0, px)).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetFont(font);
        // Two pixels of the width stay free between neighbours. A box lower than the least size
        // fails even when the number is narrow enough.
        const bool inside = dc.GetTextExtent(text).x <= width - 2 && height >= kLeastNumberPixels;
        if (inside || px <= kLeastNumberPixels) {
            if (fits) *fits = inside;
            return font;
        }
    }
}

// The reference points into m_fonts and stays good while entries are added, but not past a call
// that empties the map, so it is used at once and not kept.
const wxFont& EditorCanvas::FontFor(wxDC& dc, int width, int height, int widest, bool& fits)
{
    if (m_fonts.size() > 4096) m_fonts.clear(); // boxes come and go with the window's size
    const auto key = std::make_tuple(width, height, widest);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        FontFit fit;
        fit.font = NumberFont(dc, width, height, widest, &fit.fits);
        found = m_fonts.emplace(key, fit).first;
    }
    fits = found->second.fits;
    return found->second.font;
}

wxRect EditorCanvas::CellRect(int x, int y) const
{
    const Geometry& g = Placed();
    return ToWindow(wxRect(g.left + x * g.cell, g.top + y * g.cell, g.cell, g.cell));
}

wxPoint EditorCanvas::CellAt(const wxPoint& window) const
{
    const Geometry& g = Placed();
    const wxPoint pixel = CalcUnscrolledPosition(window);
    const int x = (pixel.x - g.left) / g.cell, y = (pixel.y - g.top) / g.cell;
    // The pixel itself is compared with left and top because integer division rounds toward zero:
    // with cells of 20, a point 5 pixels left of the grid would come out as column 0.
    if (pixel.x < g.left || pixel.y < g.top || x >= m_picture.Width() || y >= m_picture.Height()) return {-1, -1};
    return {x, y};
}

void EditorCanvas::PaintNumbers(wxDC& dc, const wxRect& box)
{
    const Geometry& g = Placed();
    const PuzzleClues& clues = Clues();
    const auto& colours = m_picture.Colours();
    bool hidden = false;
    // One side's lines: numbers right- (or bottom-) aligned against the grid, each line drawing its
    // numbers closer when they outgrow the room, never over each other.
    auto side = [&](const std::vector<PuzzleClues::Line>& lines, int room, bool rows) {
        const int roomPx = room * g.cell;
        for (int i = 0; i < int(lines.size()); ++i) {
            const PuzzleClues::Line& line = lines[size_t(i)];
            const int n = int(line.size());
            if (n == 0) continue;
            // Numbers keep the grid's pitch while they fit. With room for 5 in cells of 20, a line
            // of 8 gets 100 / 8 = 12 pixels for each.
            const int step = n <= room ? g.cell : roomPx / std::max(1, n);
            const int boxW = rows ? step : g.cell, boxH = rows ? g.cell : step;
            bool fits = true;
            const wxFont* font = &FontFor(dc, boxW, boxH, m_widest, fits);
            if (!fits) { // the line's own numbers may be narrower than the widest of all
                int widest = 1;
                for (const PuzzleClues::Block& b : line) widest = std::max(widest, int(b.length));
                font = &FontFor(dc, boxW, boxH, widest, fits);
            }
            const wxRect strip = rows ? wxRect(g.left - roomPx, g.top + i * g.cell, roomPx, g.cell)
                                      : wxRect(g.left + i * g.cell, g.top - roomPx, g.cell, roomPx);
            // Noted before the clip test, so the answer covers every line even when only a few
            // cells are being painted.
            if (!fits) hidden = true;
            if (!strip.Intersects(box)) continue;
            if (!fits) {
                // Too many to read here: a grey bar says numbers are missing.
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
                dc.DrawRectangle(wxRect(strip).Deflate(2));
                continue;
            }
            // FontFor leaves its font on the dc only when it has to measure, not when the font was
            // cached, so it is set here before the text is measured and drawn.
            dc.SetFont(*font);
            for (int k = 0; k < n; ++k) {
                const PuzzleClues::Block& b = line[size_t(k)];
                const wxString text = wxString::Format("%d", b.length);
                const wxSize extent = dc.GetTextExtent(text);
                // Block colours count from 1; one outside the list is drawn black.
                const uint32_t c = b.colour >= 1 && b.colour <= int(colours.size()) ? colours[b.colour - 1] : 0;
                dc.SetTextForeground(Shown(c));
                // Distance from the grid: the last number starts one step away, the first n steps
                // away.
                const int at = (n - k) * step;
                if (rows) dc.DrawText(text, g.left - at + (step - extent.x) / 2, strip.y + (g.cell - extent.y) / 2);
                else dc.DrawText(text, strip.x + (g.cell - extent.x) / 2, g.top - at + (step - extent.y) / 2);
            }
        }
    };
    side(clues.rows, g.rowRoom, true);
    side(clues.columns, g.columnRoom, false);
    if (hidden != m_hidden) {
        m_hidden = hidden;
        // Runs from the event loop once this paint is over, because the handler may change other
        // controls; it passes m_hidden as it is by then.
        if (onNumbersHidden) CallAfter([this] { onNumbersHidden(m_hidden); });
    }
}

wxRect EditorCanvas::StrokeCells() const
{
    int x0 = m_start.x, y0 = m_start.y, x1 = m_end.x, y1 = m_end.y;
    // Without Shift the stroke keeps to its longer direction, a tie going to the row: from (2, 3)
    // to (6, 5) it covers columns 2 to 6 of row 3. The keyboard is asked directly, since a paint
    // has no mouse event to read Shift from.
    if (!wxGetKeyState(WXK_SHIFT)) {
        if (std::abs(x1 - x0) >= std::abs(y1 - y0)) y1 = y0;
        else x1 = x0;
    }
    // A rectangle made from two points includes both, so a stroke of one cell is 1 × 1.
    return wxRect(wxPoint(std::min(x0, x1), std::min(y0, y1)), wxPoint(std::max(x0, x1), std::max(y0, y1)));
}

void EditorCanvas::OnPaint(wxPaintEvent&)
{
    // The picture's size can change without a size event, by an undo for example, so the scrolling
    // range is brought up to date before anything is drawn.
    FitVirtualSize();
    wxAutoBufferedPaintDC dc(this);
    DoPrepareDC(dc);
    // Only what the toolkit asks for: a 100 × 100 picture is ten thousand cells.
    wxRect box = GetUpdateRegion().GetBox();
    // DoPrepareDC has shifted the origin by the scroll position, so the update box has to be in
    // drawing coordinates as well.
    box.SetPosition(CalcUnscrolledPosition(box.GetPosition()));
    dc.SetClippingRegion(box);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const Geometry& g = Placed();
    const int w = m_picture.Width(), h = m_picture.Height(), cell = g.cell;
    const auto& colours = m_picture.Colours();
    PaintNumbers(dc, box);
    // One cell more on each side, because neighbours share their border lines. A box wholly past
    // the grid gives x0 = w above x1 = w - 1, and the loops draw nothing.
    const int x0 = std::clamp((box.x - g.left) / cell - 1, 0, w), x1 = std::clamp((box.GetRight() - g.left) / cell + 1, 0, w - 1);
    const int y0 = std::clamp((box.y - g.top) / cell - 1, 0, h), y1 = std::clamp((box.GetBottom() - g.top) / cell + 1, 0, h - 1);
    // The cells, with the stroke in progress shown as it will be.
    const std::vector<uint8_t>& cells = m_picture.Cells();
    // The empty rectangle contains no cell, so without a stroke the picture's own values are
    // drawn.
    const wxRect stroke = m_value >= 0 && m_start.x >= 0 && m_end.x >= 0 ? StrokeCells() : wxRect();
    dc.SetPen(wxPen(wxColour(170, 170, 170)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint8_t v = stroke.Contains(x, y) ? uint8_t(m_value) : cells[size_t(y) * w + x];
            dc.SetBrush(v == 0 || v > colours.size() ? *wxWHITE_BRUSH : wxBrush(Shown(colours[v - 1])));
            // One pixel larger than the pitch, so that adjoining cells share a line instead of
            // drawing two.
            dc.DrawRectangle(g.left + x * cell, g.top + y * cell, cell + 1, cell + 1);
        }
    // Every fifth line darker, as on the board.
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    for (int x = 0; x <= w; x += 5) dc.DrawLine(g.left + x * cell, g.top, g.left + x * cell, g.top + h * cell);
    for (int y = 0; y <= h; y += 5) dc.DrawLine(g.left, g.top + y * cell, g.left + w * cell, g.top + y * cell);
    dc.DrawLine(g.left + w * cell, g.top, g.left + w * cell, g.top + h * cell);
    dc.DrawLine(g.left, g.top + h * cell, g.left + w * cell, g.top + h * cell);
    // The marks are indexed like the cells, so a list of another length, the empty one included,
    // is not drawn.
    if (m_differences.size() == cells.size()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(kDifference, std::max(2, cell / 6)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (m_differences[size_t(y) * w + x])
                    dc.DrawRectangle(g.left + x * cell + 1, g.top + y * cell + 1, cell - 1, cell - 1);
    }
}

void EditorCanvas::RefreshCells(int x0, int y0, int x1, int y1, bool numbers)
{
    const Geometry& g = Placed();
    const int cell = g.cell;
    // Reaches 2 pixels before the first cell and 3 past the last, over the lines shared with the
    // neighbours: two cells of 20 give a width of 45.
    const wxRect cells(g.left + x0 * cell - 2, g.top + y0 * cell - 2, (x1 - x0 + 1) * cell + 5, (y1 - y0 + 1) * cell + 5);
    RefreshRect(ToWindow(cells), false);
    if (!numbers) return;
    // Their rows' and columns' numbers.
    RefreshRect(ToWindow(wxRect(0, cells.y, g.left, cells.height)), false);
    RefreshRect(ToWindow(wxRect(cells.x, 0, cells.width, g.top)), false);
}

void EditorCanvas::OnDown(wxMouseEvent& event, bool left)
{
    SetFocus();
    const wxPoint at = CellAt(event.GetPosition());
    if (at.x < 0) return;
    const uint8_t here = m_picture.At(at.x, at.y);
    // The brush number may be left from a longer list of colours, so it is held to the present
    // one, which must have at least one entry.
    const int current = std::clamp(colour, 1, int(m_picture.Colours().size()));
    // Decided once, by the first cell: a stroke begun on a cell of the current colour clears all
    // along its way, whatever the other cells hold.
    m_value = left ? (here == current ? 0 : current) : 0;
    m_start = m_end = at;
    // With the capture, the release reaches this window even when the pointer has left it.
    if (!HasCapture()) CaptureMouse();
    RefreshCells(at.x, at.y, at.x, at.y, false);
}

void EditorCanvas::OnMotion(wxMouseEvent& event)
{
    if (m_value < 0) return;
    const wxPoint at = CellAt(event.GetPosition());
    if (at.x >= 0 && at != m_end) {
        // The old extent is repainted with the new one, since cells the preview has left must show
        // their own values again.
        const wxRect before = StrokeCells();
        m_end = at;
        const wxRect both = before.Union(StrokeCells());
        RefreshCells(both.x, both.y, both.GetRight(), both.GetBottom(), false);
    }
}

void EditorCanvas::OnUp(wxMouseEvent& event)
{
    if (HasCapture()) ReleaseMouse();
    if (m_value < 0) return;
    const wxPoint at = CellAt(event.GetPosition());
    // A release outside the grid ends the stroke at the last cell the pointer was over.
    Finish(at.x >= 0 ? at : m_end, event.ShiftDown(), event.AltDown());
}

void EditorCanvas::Finish(const wxPoint& end, bool shift, bool alt)
{
    const uint8_t value = uint8_t(m_value);
    // What the preview showed and what the stroke may change: both lie within these corners.
    const wxRect shown = wxRect(m_start, m_end).Union(wxRect(m_start, end));
    // Cleared before the picture changes, so that the next paint shows the picture's cells and not
    // the preview.
    m_value = -1;
    bool changed;
    // Alt fills only when press and release fall on the same cell; after a drag it is ignored and
    // the stroke is a rectangle or a run.
    if (alt && end == m_start) changed = m_picture.Fill(end.x, end.y, value);
    else if (shift) changed = m_picture.Rectangle(m_start.x, m_start.y, end.x, end.y, value);
    else changed = m_picture.Run(m_start.x, m_start.y, end.x, end.y, value);
    // The widest number from before the stroke; Clues() then renews m_widest for the comparison.
    const int widest = m_widest;
    Clues();
    if (alt || widest != m_widest) {
        Refresh(); // a fill reaches anywhere; another widest number changes every number's font
    } else {
        RefreshCells(shown.x, shown.y, shown.GetRight(), shown.GetBottom(), changed);
    }
    if (changed && onChanged) onChanged();
}

void EditorCanvas::OnKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    bool changed = false;
    if (event.ControlDown() && (code == 'Z' || code == 'Y')) {
        // Ctrl+Y and Ctrl+Shift+Z redo, plain Ctrl+Z undoes.
        changed = (code == 'Y' || event.ShiftDown()) ? m_picture.Redo() : m_picture.Undo();
    } else if (!event.HasAnyModifiers() && code >= '1' && code <= '9' && code - '0' <= int(m_picture.Colours().size())) {
        colour = code - '0';
        if (onBrush) onBrush();
        return;
    } else {
        // Other keys, and digits beyond the number of colours, go on to the toolkit's own
        // handling.
        event.Skip();
        return;
    }
    // An undone step may touch any cell or the picture's size, so the whole canvas is repainted.
    Refresh();
    if (changed && onChanged) onChanged();
}

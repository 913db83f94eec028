/*
 * Lays a puzzle page out in a window, paints it and passes presses and keys to the play session.
 * Layout stores the figures from BoardGeometry in members, drops the caches that depend on them
 * and prepares the header; painting and hit testing read those members, so a layout must come
 * first. PaintSheet works from the white sheet to the frame, then the board's contents, then the
 * tutor's marks and the keyboard cursor on top. Positions come as window pixels, as virtual pixels
 * with the scroll added, or as cells, where negative numbers mean clue slots.
 */
#include "board/DrawBase.h"
#include "board/Assets.h"
#include "board/BoardWindow.h"
#include "board/ColourRules.h"
#include "board/SheetHeader.h"
#include "settings/NGOptions.h"

#include <algorithm>
#include <wx/dcmemory.h>

namespace {

const wxColour kText(63, 63, 63);

} // namespace

DrawBase::DrawBase(NGPage& page, const wxString& caption, BoardWindow& window, PlaySession::Kind kind)
    : m_page(page), m_play(page, kind), m_caption(caption), m_window(window)
{
}

// The options can change between calls, so the rules are set anew here. Code that uses m_play
// directly works with the rules of the last call.
PlaySession& DrawBase::play()
{
    const NGOptions& o = GetOptions();
    m_play.SetRules({o.TipLevel, o.ActiveEmptyPomet != 0});
    return m_play;
}

DrawBase::~DrawBase() = default;

void DrawBase::Put(wxDC& dc, const wxBitmap& bitmap, int x, int y)
{
    if (!bitmap.IsOk()) return;
    wxMemoryDC source;
    // Selecting as a source takes a const bitmap and does not make it copy its shared pixels. The
    // blit below uses logical sizes, matching the scaled bitmaps of NewBitmap.
    source.SelectObjectAsSource(bitmap);
    dc.Blit(x, y, int(bitmap.GetLogicalWidth()), int(bitmap.GetLogicalHeight()), &source, 0, 0);
}

wxBitmap DrawBase::NewBitmap(int width, int height) const
{
    // In window pixels, with as many device pixels behind each as the
    // screen has: lines and text stay sharp at any scale factor.
    wxBitmap bitmap;
    const double scale = m_window.PixelScale();
    if (scale > 1)
        bitmap.CreateWithDIPSize(wxSize(width, height), scale);
    else
        bitmap.Create(width, height);
    return bitmap;
}

// Finds the largest font, from the asked size down, whose text fits the room, and remembers it.
// "12" and "47" are both measured as "88" and share an entry. The reference must not be kept
// across a Layout, which empties the cache.
const wxFont& DrawBase::FitFont(wxDC& dc, int size, bool bold, const wxString& text, const wxSize& room) const
{
    // Digits stand for any digits of their count: one font per count and box.
    const wxString sample = text.find_first_not_of("0123456789") == wxString::npos ? wxString('8', text.length()) : text;
    const wxString key = wxString::Format("%d %d %d %d ", size, int(bold), room.x, room.y) + sample;
    auto found = m_fitted.find(key);
    if (found != m_fitted.end()) return found->second;
    // A larger text setting of the desktop (GDK_DPI_SCALE) grows the text
    // but not the cells: the font shrinks until the text fits its box.
    wxFont font = Font(size, bold);
    // Ends at one point even if the text still does not fit.
    for (int points = font.GetPointSize(); points > 1; --points) {
        dc.SetFont(font);
        const wxSize extent = dc.GetTextExtent(sample);
        if (extent.x <= room.x && extent.y <= room.y) break;
        font.SetPointSize(points - 1);
    }
    return m_fitted.emplace(key, font).first->second;
}

bool DrawBase::Held(int key) const
{
    return m_window.KeyHeld(wxKeyCode(key));
}

// The point size falls as the resolution rises, so text keeps its height in pixels: size 20 is 20
// points at 96 pixels per inch and 10 at 192.
const wxFont& DrawBase::Font(int size, bool bold) const
{
    const int points = std::max(1, size * 96 / std::max(m_resolution, 1));
    // Doubling leaves the lowest bit for bold: 20 points give key 40, or 41 in bold.
    const int key = points * 2 + (bold ? 1 : 0);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second;
    wxFontInfo info(points);
    info.FaceName("Arial");
    if (bold) info.Bold();
    return m_fonts.emplace(key, wxFont(info)).first->second;
}

// The view start counts scroll units, and LayoutOnce makes one unit a cell wide. With cells of 20,
// the grid at 107 and a scroll of 2, pixel 100 lies 100 + 40 - 107 = 33 from the grid, in cell 1.
// Left of or above the grid the result is negative.
wxPoint DrawBase::HitCell(int px, int py) const
{
    if (m_cellSize <= 0) return {0, 0};
    const wxPoint view = m_window.ViewStart();
    const int x = px + m_cellSize * view.x - m_gridX, y = py + m_cellSize * view.y - m_gridY;
    return {BoardGeometry::HitAxis(x, m_cellSize, HasGroups()), BoardGeometry::HitAxis(y, m_cellSize, HasGroups())};
}

wxSize DrawBase::TotalSize() const
{
    // Counts the grid without clue slots; laid out with this size, both clue areas come out as 0.
    return {W(), H()};
}

// ---- Layout ----------------------------------------------------------------------------

void DrawBase::LayoutOnce()
{
    const wxSize total = TotalSize();
    wxSize avail = m_window.OuterSize();
    // A fitted board measures the outer window. With a fixed cell size the sheet may be larger
    // than the window, so the larger of client and virtual size counts in each direction.
    if (m_fixedCellSize != 0) {
        const wxSize client = m_window.ClientSize(), virt = m_window.VirtualSize();
        avail = wxSize(std::max(client.x, virt.x), std::max(client.y, virt.y));
    }
    const BoardGeometry::Figures f =
        BoardGeometry::Layout(W(), H(), total.x, total.y, avail.x, avail.y, m_fixedCellSize, HasGroups());
    m_cellSize = f.cellSize;
    m_gridWidth = f.gridWidth;
    m_gridHeight = f.gridHeight;
    m_rowAreaWidth = f.rowAreaWidth;
    m_columnAreaHeight = f.columnAreaHeight;
    m_left = f.left;
    m_top = f.top;
    m_gridX = f.gridX;
    m_gridY = f.gridY;
    // The cached boxes and number sizes belong to the old cell size and would be drawn wrongly at
    // the new one.
    m_boxCache.clear();
    m_numberSizes.clear();
    // Needs the new widths, so it comes after the figures are stored.
    BuildHeader();
    // The scroll rate is the cell size, as HitCell and PaintSheet assume; it stays at least 1
    // because a rate of 0 switches scrolling off.
    m_window.SetVirtual(wxSize(f.virtualWidth, f.virtualHeight), std::max(m_cellSize, 1));
}

void DrawBase::Layout()
{
    const int resolution = m_window.ScreenResolution();
    // Font sizes in points are computed from the resolution, so they outlive a layout but not a
    // change of screen. The new resolution must be stored before LayoutOnce, whose header already
    // asks for fonts.
    if (resolution != m_resolution) m_fonts.clear();
    m_fitted.clear();
    m_resolution = resolution;
    // The first pass sets the virtual size, which can change the window sizes that the second pass
    // reads.
    LayoutOnce();
    LayoutOnce();
}

// Leaves the board at a fixed cell size, since FitCell returns at least 1 and 0 stands for fitting
// the window. The second pass measures again after the first has laid the board out.
void DrawBase::FitDirection(bool vertical)
{
    for (int pass = 0; pass < 2; ++pass) {
        const wxSize total = TotalSize(), outer = m_window.OuterSize();
        m_fixedCellSize = BoardGeometry::FitCell(vertical, W(), H(), total.x, total.y, outer.x, outer.y, HasGroups(),
                                                 m_window.ScrollbarThickness());
        Layout();
    }
}

// ---- Sheet and header ----------------------------------------------------------------

void DrawBase::DrawFrame(wxDC& dc, bool filled)
{
    const int L = m_left, T = m_top;
    dc.SetPen(wxPen(wxColour(0, 63, 63), 2));
    dc.SetBrush(filled ? wxBrush(wxColour(239, 239, 239)) : *wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(L - 1, T - 1, m_rowAreaWidth + m_gridWidth + 2, m_columnAreaHeight + m_gridHeight + 2);
    dc.DrawLine(L - 1, m_gridY, L + m_rowAreaWidth + m_gridWidth, m_gridY);
    dc.DrawLine(m_gridX, T, m_gridX, T + m_columnAreaHeight + m_gridHeight);
}

// The areas PaintSheet fills with grey before the contents are drawn. A pixel that is neither
// listed here nor covered by Paint keeps what was there before.
std::vector<wxRect> DrawBase::UncoveredInside() const
{
    return {wxRect(m_left, m_top, m_rowAreaWidth + m_gridWidth, m_columnAreaHeight + m_gridHeight)};
}

wxRect DrawBase::headerRect() const
{
    // In virtual pixels, at the same corner where PaintSheet puts the header; the two offsets must
    // change together.
    return wxRect(m_left - 3, m_top - 58, m_header.IsOk() ? m_header.GetWidth() : 0, 56);
}

void DrawBase::PaintSheet(wxDC& dc, const wxPoint& viewStart, const wxSize& window)
{
    const int L = m_left, T = m_top;
    dc.SetFont(Font(m_cellSize / 2, true));
    const wxString author =
        m_page.author.empty() ? wxString() : wxString::FromUTF8("Автор - ") + m_page.author;
    // The white sheet, the frame's background and the board's contents are
    // painted as the sheet, the frame and its contents would be, but no pixel
    // of the board's inside is filled before the drawing that covers it.
    // Down to the author line and a margin under it: at large cells the
    // text is taller than the room a fixed margin leaves.
    const wxRect sheet(L - 7, T - 58, m_rulerMargin + m_rowAreaWidth + m_gridWidth + 16,
                       58 + m_columnAreaHeight + m_gridHeight + BoardGeometry::BelowGrid(m_cellSize, m_rulerMargin));
    const wxRect inside(L, T, m_rowAreaWidth + m_gridWidth, m_columnAreaHeight + m_gridHeight);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // Four white bands above, left, right and below leave the inside untouched. GetRight is the
    // last pixel within a rectangle, hence the + 1: an inside at 107 and 300 wide ends at 406, and
    // the right band starts at 407.
    dc.DrawRectangle(sheet.x, sheet.y, sheet.width, inside.y - sheet.y);
    dc.DrawRectangle(sheet.x, inside.y, inside.x - sheet.x, inside.height);
    dc.DrawRectangle(inside.GetRight() + 1, inside.y, sheet.GetRight() - inside.GetRight(), inside.height);
    dc.DrawRectangle(sheet.x, inside.GetBottom() + 1, sheet.width, sheet.GetBottom() - inside.GetBottom());
    if (!author.empty()) {
        // The space left of the right-aligned author line; a name too long for the sheet is left
        // out.
        const int room = m_rulerMargin + m_rowAreaWidth + m_gridWidth - dc.GetTextExtent(author).x;
        if (room > 0) {
            dc.SetTextForeground(kText);
            dc.DrawText(author, L + room,
                        m_rulerMargin + m_cellSize / 4 + m_columnAreaHeight + m_gridHeight + T + 4);
        }
    }
    Put(dc, m_header, L - 3, T - 58);
    dc.SetBrush(wxBrush(wxColour(239, 239, 239)));
    for (const wxRect& r : UncoveredInside()) dc.DrawRectangle(r);
    // The frame's own border pixels outside the inside, as its brush would fill them.
    dc.DrawRectangle(L - 1, T - 1, inside.width + 2, 1);
    dc.DrawRectangle(L - 1, T, 1, inside.height + 1);
    // Unfilled, or it would paint over the inside.
    DrawFrame(dc, false);
    if (m_cellSize <= 0) return;
    // The area in virtual pixels, begun one cell early: with cells of 20, a view start of 5 and a
    // window 400 wide it runs from 80 to 500, where the view itself runs from 100 to 500.
    Paint(dc, wxRect(m_cellSize * (viewStart.x - 1), m_cellSize * (viewStart.y - 1), window.x + m_cellSize,
                     window.y + m_cellSize));
    DrawTutorMarks(dc);
    DrawKeyCursor(dc);
}

wxRect DrawBase::KeyCursorRect() const
{
    const auto [x, y] = m_play.Cursor();
    // An empty rectangle tells DrawKeyCursor that there is nothing to draw: the cursor is off or
    // stands outside the grid.
    if (!m_play.keyCursor() || x < 0 || y < 0) return wxRect();
    return LineRect(1, y, x, x);
}

void DrawBase::DrawKeyCursor(wxDC& dc) const
{
    const wxRect cell = KeyCursorRect();
    if (cell.IsEmpty() || m_cellSize <= 0) return;
    // The white frame under it is 2 wider, which leaves an edge of one pixel on both sides of the
    // coloured line.
    const int pen = std::max(2, m_cellSize / 8);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // A colour no cell, clue or tutor frame uses, light edged so that it
    // shows on black cells too.
    dc.SetPen(wxPen(*wxWHITE, pen + 2));
    dc.DrawRectangle(cell);
    dc.SetPen(wxPen(kKeyCursorColour, pen));
    dc.DrawRectangle(cell);
    dc.SetPen(wxPen(kKeyCursorColour, std::max(1, pen / 2)));
    // Also frames the clues of the cursor's row and, below, of its column. A clue area of 2 pixels
    // or less would give an empty or negative width.
    if (m_gridX - m_left > 2)
        dc.DrawRectangle(wxRect(m_left + 1, cell.y + 1, m_gridX - m_left - 2, cell.height - 2));
    if (m_gridY - m_top > 2)
        dc.DrawRectangle(wxRect(cell.x + 1, m_top + 1, cell.width - 2, m_gridY - m_top - 2));
}

const wxColour DrawBase::kTutorColour(230, 90, 0);
const wxColour DrawBase::kKeyCursorColour(200, 0, 140);

// The cells from..to of row `index` when side is 1, of column `index` when it is 0, including the
// grid lines on both sides. With the grid at 107 and cells of 20, column 2 spans 146 to 166, so it
// is 21 wide.
wxRect DrawBase::LineRect(int side, int index, int from, int to) const
{
    const int a = m_gridX + CellPos(side ? from : index) - 1, b = m_gridY + CellPos(side ? index : from) - 1;
    const int c = m_gridX + CellPos(side ? to + 1 : index + 1) - 1, d = m_gridY + CellPos(side ? index + 1 : to + 1) - 1;
    return wxRect(a, b, c - a + 1, d - b + 1);
}

void DrawBase::DrawTutorMarks(wxDC& dc) const
{
    const TutorMarks& t = m_tutor;
    // The marks describe one state of the board; once its revision moves on they are no longer
    // drawn, without anyone having to clear them.
    if (m_cellSize <= 0 || t.revision != m_page.board.revision) return;
    const int pen = std::max(2, m_cellSize / 8);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(kTutorColour, pen));
    // The rulers' digits lie just below and right of the grid: a frame
    // there keeps inside the grid's outer line instead of covering them.
    const int gridRight = m_gridX + CellPos(W()) - 1 - (pen + 1) / 2;
    const int gridBottom = m_gridY + CellPos(H()) - 1 - (pen + 1) / 2;
    auto outline = [&](wxRect r) {
        r.Deflate(-(pen / 2)); // the frame sits on the grid lines around the cells
        if (r.GetRight() > gridRight) r.SetRight(gridRight);
        if (r.GetBottom() > gridBottom) r.SetBottom(gridBottom);
        dc.DrawRectangle(r);
    };
    // A negative side or index means no line is marked, and the cell below is checked on its own.
    if (t.side >= 0 && t.index >= 0) outline(LineRect(t.side, t.index, 0, (t.side ? W() : H()) - 1));
    if (t.cellX >= 0 && t.cellY >= 0) outline(LineRect(1, t.cellY, t.cellX, t.cellX));
    if (!t.reasons) return;
    // The decided cells: a square inside each.
    dc.SetPen(wxPen(kTutorColour, std::max(1, pen / 2)));
    for (const auto& [x, y] : t.cells) {
        wxRect r = LineRect(1, y, x, x);
        r.Deflate(std::max(2, m_cellSize / 4));
        dc.DrawRectangle(r);
    }
    if (t.leftmost < 0 || t.side < 0) return;
    // The block at its leftmost place along one edge of the line, at its
    // rightmost along the other: what both cover is forced.
    const int bar = std::max(2, m_cellSize / 6);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(0, 110, 220)));
    for (int place : {0, 1}) {
        // A block of 4 that can start at 0 at the earliest and at 2 at the latest covers cells 0
        // to 3 and 2 to 5; the bars overlap on the forced cells 2 and 3.
        const int start = place ? t.rightmost : t.leftmost;
        wxRect r = LineRect(t.side, t.index, start, start + t.length - 1);
        r.Deflate(pen, pen);
        // In a row the bars lie along the top and bottom edges, in a column along the left and
        // right.
        if (t.side) r = place ? wxRect(r.x, r.GetBottom() - bar + 1, r.width, bar) : wxRect(r.x, r.y, r.width, bar);
        else r = place ? wxRect(r.GetRight() - bar + 1, r.y, bar, r.height) : wxRect(r.x, r.y, bar, r.height);
        dc.DrawRectangle(r);
    }
}

void DrawBase::BuildHeader()
{
    // Measured from the frame's left edge. The header starts 3 pixels before that edge and ends 3
    // after B, hence the 6 more.
    const int B = m_rulerMargin + m_rowAreaWidth + m_gridWidth;
    m_header = NewBitmap(B + 6, 56);
    wxMemoryDC dc(m_header);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const SheetHeader head = SheetHeader::Screen(
        m_page, m_caption, B, dc, [this](int size) { return Font(size, true); },
        [this, &dc](const wxString& letter, wxSize room) { return FitFont(dc, 10, true, letter, room); });
    head.Paint(dc);
}

// ---- Boxes ----------------------------------------------------------------------------

void DrawBase::DrawBox(wxDC& dc, uint32_t colour, uint8_t n, bool marked, bool hide, int x, int y, int s, bool framed)
{
    if (framed) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(127, 175, 175)));
        dc.DrawRectangle(x - 1, y - 1, s + 1, s + 1);
    }
    // The box is s - 1 pixels wide, so nothing would be left to draw.
    if (s <= 1) return;
    // The cache key holds neither the size nor `hide`, so only boxes of the current cell size and
    // CloseType may enter. The cache has to be emptied when either changes.
    const bool cacheable = s == m_cellSize && hide == (GetOptions().CloseType != 0);
    const uint64_t key = uint64_t(colour) + (uint64_t(n) << 24) + (uint64_t(marked) << 31);
    if (cacheable) {
        auto found = m_boxCache.find(key);
        if (found != m_boxCache.end()) {
            Put(dc, found->second, x, y);
            return;
        }
    }
    wxBitmap box = NewBitmap(s - 1, s - 1);
    {
        // The inner block releases the bitmap before Put selects it as a source; a bitmap can be
        // in only one memory DC at a time.
        wxMemoryDC mdc(box);
        const bool faded = marked && !hide;
        uint32_t fill = colour;
        // Must come before the brushes below, because for a faded box it also replaces `fill`.
        const uint32_t text = ColourRules::TextColour(fill, faded);
        mdc.SetPen(*wxTRANSPARENT_PEN);
        mdc.SetBrush(wxBrush(Colour(ColourRules::Lighter(fill))));
        // Three overlapping squares make the raised look: the light one stays visible as the top
        // and left edge, the dark one as the bottom and right edge.
        mdc.DrawRectangle(0, 0, s - 1, s - 1);
        mdc.SetBrush(wxBrush(Colour(ColourRules::Darker(fill))));
        mdc.DrawRectangle(1, 1, s - 2, s - 2);
        mdc.SetBrush(wxBrush(Colour(fill)));
        mdc.DrawRectangle(1, 1, s - 3, s - 3);
        // A marked clue either loses its number, when `hide` is set, or keeps it on faded colours.
        if (n != 0 && (!marked || !hide) && s / 2 > 0) {
            const wxString label = n > 127 ? wxString("*") : wxString::Format("%d", int(n));
            mdc.SetFont(FitFont(mdc, s / 2, false, label, wxSize(s - 3, s - 1)));
            mdc.SetTextForeground(Colour(text));
            wxSize extent;
            if (s == m_cellSize) {
                // Numbers above 127 share the label "*" and so one entry, -1. The sizes hold for
                // the current cell size, so other boxes are measured afresh.
                auto found = m_numberSizes.find(n > 127 ? -1 : n);
                if (found == m_numberSizes.end())
                    found = m_numberSizes.emplace(n > 127 ? -1 : n, mdc.GetTextExtent(label)).first;
                extent = found->second;
            } else {
                extent = mdc.GetTextExtent(label);
            }
            mdc.DrawText(label, (s - 1 - extent.x) / 2, (s - 1 - extent.y) / 2);
        }
    }
    if (cacheable) m_boxCache.emplace(key, box);
    Put(dc, box, x, y);
}

void DrawBase::DrawClueBox(wxDC& dc, uint8_t b, uint8_t n, int x, int y, int s, bool framed)
{
    // The low four bits of b pick the colour and bit 16 is the mark. With a single colour the
    // indexes 0 and 1 trade places: 1 becomes 0, and a marked 17 becomes 16, which is drawn grey
    // below.
    if (m_page.colourCount == 1) b ^= 1;
    uint32_t colour = m_page.colours[b & 15];
    if (n == 0 || b == 16) colour = ColourRules::Rgb(175, 175, 175);
    const bool marked = (b & 16) && (m_page.colourCount > 1 || !m_page.board.lineSpecs.empty());
    DrawBox(dc, colour, n, marked, GetOptions().CloseType != 0, x, y, s, framed);
}

// ---- The plain grid ----------------------------------------------------------------

void DrawBase::DrawGrid(wxDC& dc)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(127, 127, 127)));
    // A line takes the pixel just before its cell, as in LineRect. The loops stop before the far
    // edges, whose lines are not drawn here.
    for (int i = 0; i < W(); ++i) dc.DrawRectangle(m_gridX + CellPos(i) - 1, m_gridY, 1, CellPos(H()) - 1);
    for (int i = 0; i < H(); ++i) dc.DrawRectangle(m_gridX, m_gridY + CellPos(i) - 1, CellPos(W()) - 1, 1);
}

// ---- Pointer input ------------------------------------------------------------------------

CellRect DrawBase::StrokeRect() const
{
    // Shift is read at the moment of the call, so the shape follows the key during a stroke;
    // FinishStroke reads it again at release.
    return m_play.StrokeRect(Held(WXK_SHIFT));
}

// Returns 1 when the press hits the header, otherwise 0.
int DrawBase::MouseDown(const wxPoint& viewStart, bool left, const wxPoint& pixel)
{
    const wxPoint cell = HitCell(pixel.x, pixel.y);
    if (play().AreaAt(cell.x, cell.y) == PlaySession::Area::Outside) {
        // The session is told of presses outside too, but without the Ctrl state.
        m_play.Press(cell.x, cell.y, left, false);
        // The header's rectangle is in virtual pixels, so the scroll is added to the window pixel
        // first.
        const wxPoint virt(pixel.x + viewStart.x * std::max(m_cellSize, 1), pixel.y + viewStart.y * std::max(m_cellSize, 1));
        return headerRect().Contains(virt) ? 1 : 0;
    }
    m_play.Press(cell.x, cell.y, left, Held(WXK_CONTROL));
    return 0;
}

bool DrawBase::FinishStroke()
{
    return play().Release(Held(WXK_SHIFT), Held(WXK_ALT));
}

void DrawBase::ColourKey(int code)
{
    // With 3 colours the keys 1 to 3 choose one and 4 does nothing. Space steps through the
    // colours only while the keyboard cursor is off.
    const int colours = m_page.colourCount;
    if (code >= '1' && code <= '0' + colours)
        m_play.SetColour(code - '0');
    else if (code >= WXK_NUMPAD1 && code < WXK_NUMPAD1 + colours)
        m_play.SetColour(code - WXK_NUMPAD0);
    else if (code == WXK_SPACE && !m_play.keyCursor())
        m_play.StepColour(!Held(WXK_SHIFT));
}

/*
 * Draws an ordinary crossword in two stages. Layout prepares bitmaps for the rulers, crosses and
 * clue areas; Paint then joins cells, crosses, clues and grid lines into one board image, which it
 * copies to the screen and rebuilds after a new layout or a new board revision. Whatever depends
 * on the cursor, the running stroke or the marks mode is drawn over that copy at each paint. The
 * grid is then redrawn, clipped to the places those drawings may have touched, and the corner
 * strips with the clues of the cursor's row and column come last.
 */
#include "board/NGDraw.h"
#include "board/BoardWindow.h"
#include "board/ColourRules.h"
#include "settings/NGOptions.h"

#include <algorithm>
#include <wx/dcmemory.h>

namespace {

const wxColour kRulerBack(0, 63, 63), kRulerText(127, 175, 175), kMarkPen(127, 175, 175);

} // namespace

NGDraw::NGDraw(NGPage& page, const wxString& caption, BoardWindow& window)
    : DrawBase(page, caption, window, PlaySession::Kind::Ordinary)
{
    // No images are built here. They need the measured sizes, so they wait for Layout.
    m_rulerMargin = BoardGeometry::kRulerMargin;
}

NGDraw::~NGDraw() = default;

// Counted in cells, not pixels: a 20 by 15 board with a row depth of 6 and a column depth of 4
// gives 26 by 19.
wxSize NGDraw::TotalSize() const
{
    return {W() + RowDepth(), H() + ColumnDepth()};
}

void NGDraw::Layout()
{
    // The base goes first because the builders below work from the cell size and the area sizes.
    DrawBase::Layout();
    // A new layout can change the cell size while the board revision stays the same, so the
    // revision test in Paint would not notice it. This flag forces the rebuild.
    m_boardValid = false;
    BuildRulers();
    BuildCrosses();
    BuildClueImages();
}

// ---- Prepared images ---------------------------------------------------------------------

void NGDraw::BuildRulers()
{
    // Index 0 is the ruler below the board, numbering columns; index 1 is the one to its right,
    // numbering rows. Paint places them outside the board image.
    const wxSize sizes[2] = {{m_gridWidth + m_rowAreaWidth + 17, 14}, {14, m_gridHeight + m_columnAreaHeight + 17}};
    for (int r = 0; r < 2; ++r) {
        m_rulers[r] = NewBitmap(sizes[r].x, sizes[r].y);
        wxMemoryDC dc(m_rulers[r]);
        dc.SetBackground(wxBrush(kRulerBack));
        dc.Clear();
        dc.SetFont(Font(8, true));
        dc.SetTextForeground(kRulerText);
        // CellPos(n) with a zero-based n is the far edge of the nth cell. Subtracting the text's
        // extent makes the label end near that edge, so 5 stands at the end of the fifth cell. The
        // loop includes the board size itself, so a board 20 wide also gets its 20.
        for (int n = 5; n <= (r == 0 ? W() : H()); n += 5) {
            // Two digits at most: 100 is shown as 0 and 105 as 5.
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
    // With a cell smaller than two pixels there is nothing to draw. The emptied bitmaps also
    // replace those of an earlier, larger layout, and DrawCross tests for this.
    if (a <= 0) {
        m_cross = m_crossLit = wxBitmap();
        return;
    }
    const uint32_t back = m_page.colours[0];
    // Two versions of the cross: one on the plain empty-cell colour, one on its lightened form for
    // the cursor's lines. The background is part of the bitmap, so it must match the cell beneath.
    const uint32_t fills[2] = {back, ColourRules::Lighter(back)};
    wxBitmap* targets[2] = {&m_cross, &m_crossLit};
    for (int k = 0; k < 2; ++k) {
        *targets[k] = NewBitmap(a, a);
        wxMemoryDC dc(*targets[k]);
        dc.SetBackground(wxBrush(Colour(fills[k])));
        dc.Clear();
        // Two light diagonals, each with a darker point to its left as a shadow. Some points fall
        // outside and leave no trace: with a = 6, the step i = 0 asks for y = 6 and x = -1.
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

// Packs the number's look into the byte DrawClueBox takes: colour in the low bits, 16 for a marked
// number, and the lowest bit flipped on a mixed line. Colour 2 marked gives 18, and 19 on a mixed
// line.
uint8_t NGDraw::ClueByte(const ClueLine& line, const ClueNumber& n) const
{
    uint8_t b = uint8_t(n.colour | (n.marked ? 16 : 0));
    if (line.mixed) b ^= 1;
    return b;
}

void NGDraw::BuildClueImages()
{
    // The board image contains copies of these clue images, so it is out of date as soon as they
    // are rebuilt.
    m_boardValid = false;
    // Recorded so that Paint rebuilds the clues once per board revision and not at each paint.
    m_clueRevision = m_page.board.revision;
    const int cd = ColumnDepth(), rd = RowDepth(), cs = m_cellSize;
    const wxSize sizes[2] = {{m_gridWidth - 1, m_columnAreaHeight}, {m_rowAreaWidth, m_gridHeight - 1}};
    for (int side = 0; side < 2; ++side) {
        // A side without clues, or a layout without size, gets an empty bitmap, since one of zero
        // size cannot be created.
        if (sizes[side].x <= 0 || sizes[side].y <= 0 || cs <= 0) {
            m_clues[side] = wxBitmap();
            continue;
        }
        m_clues[side] = NewBitmap(sizes[side].x, sizes[side].y);
        wxMemoryDC dc(m_clues[side]);
        dc.SetBackground(wxBrush(wxColour(175, 175, 175)));
        dc.Clear();
        const int lines = side == 0 ? W() : H();
        for (int j = 0; j < lines; ++j) {
            const ClueLine line = m_page.GetClueLine(side, j);
            for (size_t k = 0; k < line.numbers.size(); ++k) {
                const ClueNumber& n = line.numbers[k];
                // An empty number is skipped but still uses up its index, so the others keep their
                // slots.
                if (n.length == 0) continue;
                const int depth = side == 0 ? cd : rd;
                // Number 0 lies next to the grid and higher ones move away from it. With a depth
                // of 4 and cells of 20, number 0 starts at 61 and number 3 at 1. The extra pixel
                // leaves room for the grid line.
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
    Put(dc, m_rulers[0], m_left - 2, m_gridY + m_gridHeight + 1);
    Put(dc, m_rulers[1], m_gridX + m_gridWidth + 1, m_top - 2);
    // Cells, crosses, clue areas and grid lines come prepared. What follows
    // is drawn over them in the order of a full paint; the grid lines under
    // the only drawings that reach them (stroke boxes, contest labels) are
    // drawn again, so every pixel ends as a full paint would leave it.
    // Strokes, hints, undo and crossed-out numbers all change the board.
    if (m_clueRevision != m_page.board.revision) BuildClueImages();
    // This test must follow the clue rebuild above, which clears m_boardValid and whose images are
    // copied into the board image.
    if (!m_boardValid || m_boardRevision != m_page.board.revision) BuildBoardImage();
    if (m_boardImage.IsOk()) {
        // Just the visible part is copied. The image's corner is subtracted to get source
        // coordinates: with the image at x = 10 and the part at x = 50, copying starts at source
        // column 40.
        const wxRect image = BoardImageRect(), part = image.Intersect(visible);
        wxMemoryDC source;
        // Selected as a source only, so the kept bitmap is not modified or separated from its
        // shared data.
        source.SelectObjectAsSource(m_boardImage);
        if (!part.IsEmpty())
            dc.Blit(part.x, part.y, part.width, part.height, &source, part.x - image.x, part.y - image.y);
    }
    DrawCells(dc, visible);
    if (m_play.marksMode()) DrawMarks(dc);
    DrawCrosses(dc, visible);
    DrawStroke(dc);
    DrawContestLabels(dc);
    std::vector<wxRect> over;
    // The rectangle starts one pixel before the stroke and ends a cell beyond it: for columns 2 to
    // 4 it runs from CellPos(2) - 1 to CellPos(5) plus a cell and two pixels.
    if (Stroke() != PlaySession::Stroke::None) {
        const CellRect r = StrokeRect();
        if (!r.IsEmpty())
            over.emplace_back(m_gridX + CellPos(r.x) - 1, m_gridY + CellPos(r.y) - 1,
                              CellPos(r.x + r.width) - CellPos(r.x) + m_cellSize + 3,
                              CellPos(r.y + r.height) - CellPos(r.y) + m_cellSize + 3);
    }
    if (CursorShown() && GetOptions().HighlightCurrent) {
        // The lightened cells of the cursor's row and column reach over the
        // grid lines beside them.
        const auto cur = Cursor();
        // The cursor can lie outside the board in one direction and inside in the other, so row
        // and column are tested separately.
        if (cur.second >= 0 && cur.second < H())
            over.emplace_back(m_gridX - 1, m_gridY + CellPos(cur.second) - 1, m_gridWidth + 2, m_cellSize + 3);
        if (cur.first >= 0 && cur.first < W())
            over.emplace_back(m_gridX + CellPos(cur.first) - 1, m_gridY - 1, m_cellSize + 3, m_gridHeight + 2);
    }
    if (GetOptions().ShowKonkurs)
        for (const ContestCell& c : m_page.ContestCells())
            over.emplace_back(m_gridX + CellPos(c.x) - 2 * m_cellSize, m_gridY + CellPos(c.y) - 1, 5 * m_cellSize,
                              2 * m_cellSize);
    // The clip is removed after each rectangle because wxWidgets intersects a new clipping region
    // with the current one. Without that, the second rectangle would be cut down to its overlap
    // with the first.
    for (const wxRect& r : over) {
        dc.SetClippingRegion(r);
        DrawGrid(dc);
        dc.DestroyClippingRegion();
    }
    // The strips lie over the board, so they follow the last grid drawing, which would otherwise
    // run through them.
    DrawCorner(dc);
}

// BuildBoardImage and Paint both take the image's position from here. If they used different
// rectangles, the copied board would be shifted against what is drawn over it.
wxRect NGDraw::BoardImageRect() const
{
    // The inside of the frame and its own edge, where the grid lines may reach.
    return wxRect(m_left - 1, m_top - 1, m_rowAreaWidth + m_gridWidth + 2, m_columnAreaHeight + m_gridHeight + 2);
}

void NGDraw::BuildBoardImage()
{
    // Set before the size test, so a board that cannot have an image is not tried again at each
    // paint, but only after a new revision or layout.
    m_boardValid = true;
    m_boardRevision = m_page.board.revision;
    const wxRect r = BoardImageRect();
    if (r.width <= 2 || r.height <= 2 || m_cellSize <= 0 || r.x < 0 || r.y < 0) {
        m_boardImage = wxBitmap();
        return;
    }
    // Drawn at the sheet's own coordinates, moved by whole pixels to the
    // image's corner, so that every pixel comes out exactly as a full paint
    // draws it; the sheet's margins and head around it take no memory.
    m_boardImage = NewBitmap(r.width, r.height);
    wxMemoryDC dc(m_boardImage);
    // A drawing at (r.x, r.y) now lands on the bitmap's pixel (0, 0), so the drawing methods need
    // not know whether they draw to the image or the screen.
    dc.SetDeviceOrigin(-r.x, -r.y);
    // The frame comes first because DrawCell leaves plain empty cells to its background.
    DrawFrame(dc, true);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int x = 0; x < W(); ++x)
        for (int y = 0; y < H(); ++y) DrawCell(dc, x, y, false);
    for (int x = 0; x < W(); ++x)
        for (int y = 0; y < H(); ++y) DrawCross(dc, x, y, false);
    Put(dc, m_clues[0], m_gridX, m_top);
    Put(dc, m_clues[1], m_left, m_gridY);
    // Last, so that the lines run over the clue images as well as the cells.
    DrawGrid(dc);
}

std::vector<wxRect> NGDraw::UncoveredInside() const
{
    // The board image fills the whole inside of the frame, so nothing is left uncovered. Without
    // an image the base's answer applies.
    if (m_boardImage.IsOk()) return {};
    return DrawBase::UncoveredInside();
}

// Sets the brush but not the pen: the caller must have chosen a transparent pen, or each cell
// would get an outline.
void NGDraw::DrawCell(wxDC& dc, int x, int y, bool lit)
{
    int8_t v = m_page.BoardCell(x, y);
    // A crossed cell (-1) has the colour of an empty one; its cross is drawn separately.
    if (v < 1) v = 0;
    if (v == 0 && !lit) return; // the board frame's background shows through
    uint32_t colour = m_page.colours[v];
    if (lit) colour = ColourRules::Lighter(colour);
    dc.SetBrush(wxBrush(Colour(colour)));
    dc.DrawRectangle(m_gridX + CellPos(x) + CellInset(x), m_gridY + CellPos(y) + CellInset(y), m_cellSize - 1,
                     m_cellSize - 1);
}

void NGDraw::DrawCross(wxDC& dc, int x, int y, bool lit)
{
    // Only cells holding -1 have a cross, so callers may pass a whole row or column without
    // checking.
    if (m_page.BoardCell(x, y) != -1 || !m_cross.IsOk()) return;
    // Centres the half-size cross: a cell of 20 gives an inset of 23 / 4 = 5, then 10 pixels of
    // cross and 5 left over.
    const int inset = (m_cellSize + 3) / 4;
    Put(dc, lit ? m_crossLit : m_cross, m_gridX + CellPos(x) + inset, m_gridY + CellPos(y) + inset);
}

void NGDraw::DrawCells(wxDC& dc, const wxRect& visible)
{
    // The plain cells are in the board image; here the cursor's row and
    // column, lightened.
    if (!CursorShown() || !GetOptions().HighlightCurrent) return;
    const auto cur = Cursor();
    dc.SetPen(*wxTRANSPARENT_PEN);
    auto show = [&](int x, int y) {
        if (visible.Contains(m_gridX + CellPos(x) + CellInset(x), m_gridY + CellPos(y) + CellInset(y)))
            DrawCell(dc, x, y, true);
    };
    // The cell where row and column meet is drawn twice in the same solid colour, which changes
    // nothing.
    if (cur.second >= 0 && cur.second < H())
        for (int x = 0; x < W(); ++x) show(x, cur.second);
    if (cur.first >= 0 && cur.first < W())
        for (int y = 0; y < H(); ++y) show(cur.first, y);
}

// x and y are the corner of the circle's box, not its centre. A cell of 20 gives a circle 16
// across, which the callers' offset of 2 centres in the cell. Cells of 5 pixels or less get none.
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
    for (const auto& [key, value] : m_play.marks()) {
        if (value == 0) continue;
        // The key is row * 256 + column: 773 is column 5 of row 3.
        const int x = key % 256, y = key / 256;
        // A negative mark stands for a cross and takes the empty colour. DrawCrosses adds the
        // cross afterwards for cells that hold -1.
        uint32_t colour = m_page.colours[std::max<int>(int8_t(value), 0)];
        if (CursorShown() && (x == cur.first || y == cur.second)) colour = ColourRules::Lighter(colour);
        Circle(dc, m_gridX + CellPos(x) + 2, m_gridY + CellPos(y) + 2, Colour(colour));
    }
}

void NGDraw::DrawCrosses(wxDC& dc, const wxRect&)
{
    // The plain crosses are in the board image; here those on a provisional
    // mark (drawn after the marks) and those of the cursor's lines.
    const auto cur = Cursor();
    const bool highlight = GetOptions().HighlightCurrent;
    auto lit = [&](int x, int y) { return highlight && (x == cur.first || y == cur.second); };
    // DrawCross still looks at the cell itself, so a mark on a cell without a cross gets none
    // here.
    if (m_play.marksMode())
        for (const auto& [key, value] : m_play.marks())
            if (value != 0) DrawCross(dc, key % 256, key / 256, lit(key % 256, key / 256));
    if (!highlight) return;
    if (cur.second >= 0 && cur.second < H())
        for (int x = 0; x < W(); ++x) DrawCross(dc, x, cur.second, true);
    if (cur.first >= 0 && cur.first < W())
        for (int y = 0; y < H(); ++y) DrawCross(dc, cur.first, y, true);
}

void NGDraw::DrawStroke(wxDC& dc)
{
    if (Stroke() == PlaySession::Stroke::None) return;
    const CellRect r = StrokeRect();
    for (int col = r.x; col < r.x + r.width; ++col)
        for (int row = r.y; row < r.y + r.height; ++row) {
            const int x = m_gridX + CellPos(col), y = m_gridY + CellPos(row);
            // In marks mode a stroke previews as circles, like the marks themselves. Clearing is
            // the exception: it falls through to the box in the empty colour, which hides what the
            // cell held.
            if (m_play.marksMode() && Stroke() != PlaySession::Stroke::Clear) {
                Circle(dc, x + 2, y + 2,
                       Stroke() == PlaySession::Stroke::Paint ? Colour(m_page.colours[m_page.currentColour & 15]) : *wxWHITE);
            } else if (Stroke() == PlaySession::Stroke::Cross) {
                Put(dc, m_crossLit, x + (m_cellSize + 3) / 4, y + (m_cellSize + 3) / 4);
            } else {
                const uint32_t colour = Stroke() == PlaySession::Stroke::Paint ? m_page.colours[m_page.currentColour & 15] : m_page.colours[0];
                DrawBox(dc, colour, 0, false, false, x, y, m_cellSize + 1, false);
            }
        }
}

void NGDraw::DrawContestLabels(wxDC& dc)
{
    if (!GetOptions().ShowKonkurs) return;
    const auto cells = m_page.ContestCells();
    if (cells.empty() || m_cellSize / 2 <= 0) return;
    // Every label is one letter: the widest decides the font.
    dc.SetFont(FitFont(dc, m_cellSize / 2, false, wxString::FromUTF8("Ж"), wxSize(m_cellSize - 2, m_cellSize - 1)));
    for (const ContestCell& c : cells) {
        // Crosses count as empty, so the text colour is chosen against the background that is
        // really under the letter.
        const int8_t v = std::max<int8_t>(m_page.BoardCell(c.x, c.y), 0);
        dc.SetTextForeground(ColourRules::IsDark(m_page.colours[v]) ? *wxWHITE : *wxBLACK);
        const wxString label(c.label);
        const int width = dc.GetTextExtent(label).x;
        // Centred across the cell, and one pixel further in on every fifth column, where the grid
        // line is thicker. In a cell of 20 at column 5, a letter 8 wide starts at 1 + 1 + 6 = 8.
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
    for (int i = 0; i < n; ++i) values[i] = side == 1 ? m_play.ValueAt(i, line) : m_play.ValueAt(line, i);
    // Without a stroke, the length is that of the run around `at`, which must lie inside the line;
    // DrawCorner checks the cursor before calling.
    if (Stroke() == PlaySession::Stroke::None) return BoardGeometry::RunLength(values, at, values[at]);
    const CellRect r = StrokeRect();
    const int value = Stroke() == PlaySession::Stroke::Paint ? m_page.currentColour : -1;
    // The bounds passed are inclusive: a stroke from column 4 with a width of 3 covers 4 to 6.
    return side == 1 ? BoardGeometry::StrokeRunLength(values, r.x, r.x + r.width - 1, value)
                     : BoardGeometry::StrokeRunLength(values, r.y, r.y + r.height - 1, value);
}

wxBitmap NGDraw::BuildStrip(int side, int line, int length, uint32_t runColour, bool horizontal)
{
    const NGOptions& o = GetOptions();
    // Strips change only with the cursor's line, the board and the options:
    // the last one of each direction is kept.
    StripCache& cache = m_strips[horizontal ? 0 : 1];
    // Whatever changes a strip's look has to be in this key, or an outdated strip stays on screen.
    // The direction is left out because each has its own cache entry.
    const std::vector<long> key = {side, line, length, long(runColour), long(m_page.board.revision), o.PodsSize,
                                   o.FrameSize, o.CloseType, m_cellSize};
    if (cache.key == key) return cache.bitmap;
    cache.key = key;
    cache.bitmap = MakeStrip(side, line, length, runColour, horizontal);
    return cache.bitmap;
}

wxBitmap NGDraw::MakeStrip(int side, int line, int length, uint32_t runColour, bool horizontal)
{
    const NGOptions& o = GetOptions();
    const int P = o.PodsSize, F = o.FrameSize;
    const ClueLine clue = m_page.GetClueLine(side, line);
    const int n = int(clue.numbers.size());
    // One slot of P per number, plus two when a run length is shown: a gap and its box. With P =
    // 16, F = 4, three numbers and a run of 5, the length is 24 + (2 + 2) * 16 = 88.
    const int m = P + 2 * F, longSide = m + (std::max(n, 1) - 1 + (length > 1 ? 2 : 0)) * P;
    const wxSize size = horizontal ? wxSize(longSide, m) : wxSize(m, longSide);
    if (size.x <= 0 || size.y <= 0) return wxBitmap();
    wxBitmap strip = NewBitmap(size.x, size.y);
    wxMemoryDC dc(strip);
    const wxDirection dir = horizontal ? wxSOUTH : wxEAST;
    const wxRect first = horizontal ? wxRect(0, 0, size.x, size.y / 2) : wxRect(0, 0, size.x / 2, size.y);
    // The second half takes the remainder, so an odd size leaves no unpainted line: 25 splits into
    // 12 and 13.
    const wxRect second = horizontal ? wxRect(0, size.y / 2, size.x, size.y - size.y / 2)
                                     : wxRect(size.x / 2, 0, size.x - size.x / 2, size.y);
    dc.GradientFillLinear(first, *wxWHITE, kMarkPen, dir);
    dc.GradientFillLinear(second, wxColour(63, 127, 127), kMarkPen, dir);
    int slot = 0;
    // Number 0 is the one nearest the grid, so counting down puts the numbers in the same order as
    // in the clue area.
    for (int i = n - 1; i >= 0; --i, ++slot) {
        const int along = F + slot * P;
        const ClueNumber& num = clue.numbers[i];
        if (horizontal)
            DrawClueBox(dc, ClueByte(clue, num), num.length, along, F, P, true);
        else
            DrawClueBox(dc, ClueByte(clue, num), num.length, F, along, P, true);
    }
    if (length > 1) {
        // After the loop `slot` equals the number of clues, so adding one skips a slot. In the
        // example of 88 pixels the box starts at 4 + 4 * 16 = 68 and ends at 84, leaving the frame
        // of 4.
        const int along = F + (slot + 1) * P;
        dc.SetPen(wxPen(kMarkPen));
        // A bar in the run's colour, drawn before the box so that the box covers part of it and
        // the rest shows at the edge.
        dc.SetBrush(wxBrush(Colour(runColour)));
        if (horizontal)
            dc.DrawRectangle(along - 3, F - 3, P + 7, 7);
        else
            dc.DrawRectangle(F - 3, along - 3, 7, P + 7);
        // The box takes the length as one byte, so longer runs are shown as 255 instead of
        // wrapping round.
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
    if (!(CursorShown() || Stroke() != PlaySession::Stroke::None) || Held(WXK_CONTROL) || !o.ShowPods || m_play.path().empty()) return;
    const auto cur = Cursor();
    // Beyond this point the cursor is a valid index for the clue lines and for LineLength.
    if (cur.first < 0 || cur.second < 0 || cur.first >= W() || cur.second >= H()) return;
    // Shift reverses the option: with ShowLen on it hides the lengths, with it off it shows them.
    // Lengths left at 0 make MakeStrip omit the run box.
    const bool show = Held(WXK_SHIFT) != o.ShowLen;
    int runValue = 0;
    int rowLength = 0, columnLength = 0;
    if (show) {
        if (Stroke() == PlaySession::Stroke::None) {
            const int8_t v = m_play.ValueAt(cur.first, cur.second);
            // Painted cells count in either mode, crosses only in marks mode, and empty cells only
            // if the option asks for it.
            if (v > 0 || (v == -1 && m_play.marksMode()) || o.ShowEmpty) {
                runValue = v;
                rowLength = LineLength(1, cur.second, cur.first);
                columnLength = LineLength(0, cur.first, cur.second);
            }
        } else if (Stroke() == PlaySession::Stroke::Paint || (Stroke() == PlaySession::Stroke::Cross && m_play.marksMode())) {
            runValue = Stroke() == PlaySession::Stroke::Paint ? m_page.currentColour : -1;
            rowLength = LineLength(1, cur.second, cur.first);
            columnLength = LineLength(0, cur.first, cur.second);
        }
    }
    // Crosses and empty cells use colour 0, and the mask keeps the index within 16 colours.
    const uint32_t runColour = m_page.colours[std::max(runValue, 0) & 15];
    const int cellX = m_gridX + CellPos(cur.first), cellY = m_gridY + CellPos(cur.second);
    const wxPoint view = m_window.ViewStart();
    const wxSize client = m_window.ClientSize();
    // The view start is counted in scroll steps, taken here as one cell each: a start of 3 with
    // cells of 20 is 60 pixels.
    const int vx = view.x * m_cellSize, vy = view.y * m_cellSize;
    bool rows = true, columns = true;
    // During a stroke only the strip along its direction is shown: the row's for a wide stroke,
    // the column's for a tall one. A single cell keeps both, and so does holding Shift.
    if (Stroke() != PlaySession::Stroke::None && !Held(WXK_SHIFT)) {
        const CellRect r = StrokeRect();
        if (r.width > 1) columns = false;
        else if (r.height > 1) rows = false;
    }
    if (rows) {
        const wxBitmap strip = BuildStrip(1, cur.second, rowLength, runColour, true);
        if (strip.IsOk()) {
            const auto at = BoardGeometry::RowStrip(cellX, cellY, m_cellSize, strip.GetWidth(), vx, vy, client.y,
                                                    o.PodsSize, o.FrameSize);
            Put(dc, strip, at.x, at.y);
        }
    }
    if (columns) {
        const wxBitmap strip = BuildStrip(0, cur.first, columnLength, runColour, false);
        if (strip.IsOk()) {
            const auto at = BoardGeometry::ColumnStrip(cellX, cellY, m_cellSize, strip.GetHeight(), vx, vy, client.x,
                                                       o.PodsSize, o.FrameSize);
            Put(dc, strip, at.x, at.y);
        }
    }
}

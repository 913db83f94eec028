#include "board/BoardGeometry.h"

#include <algorithm>
#include <cstdlib>

int BoardGeometry::HitAxis(int p, int cellSize, bool groups)
{
    if (cellSize <= 0) return 0;
    // Left of or above the grid lie the clue slots, all of one cell size:
    // the floor of the division. (Lowering by a whole cell size before a
    // truncating division would put each slot's first pixel in the slot
    // before it.)
    if (p < 0) return -((-p + cellSize - 1) / cellSize);
    if (!groups) return p / cellSize;
    const int g = 5 * cellSize + 1;
    return 5 * (p / g) + (p - (p / g) * g) / cellSize;
}

// The sheet reaches 7 pixels left of the board frame and 21 right of it
// (the ruler), 62 above (the header) and, below, the ruler and the author
// line: half a cell and 30 pixels; the scroll range below the board was a
// cell and 16 pixels, which the sheet now never exceeds.
int BoardGeometry::SheetWidth(int W, int Wt, int cs, bool groups)
{
    return (Wt - W) * cs + CellPos(W, cs, groups) + 28;
}

int BoardGeometry::BelowGrid(int cs, int rulerMargin)
{
    return std::max(rulerMargin + cs / 2 + 18, rulerMargin + cs / 4 + 6 + AuthorHeight(cs));
}

int BoardGeometry::SheetHeight(int H, int Ht, int cs, bool groups)
{
    // The board with the widest ruler there is.
    return 62 + (Ht - H) * cs + CellPos(H, cs, groups) + BelowGrid(cs, kRulerMargin);
}

BoardGeometry::Figures BoardGeometry::Layout(int W, int H, int Wt, int Ht, int cw, int ch, int fixed, bool groups)
{
    Figures f;
    if (fixed != 0) {
        f.cellSize = fixed;
    } else {
        // The largest cell that shows the whole sheet; a window smaller than
        // the fixed margins leaves no room for a cell: size 0.
        int cs = std::clamp((cw - W / 5 - 28) / std::max(Wt, 1), 0, MaxCellSize(W, H, Wt, Ht, groups));
        while (cs > 0 && (SheetWidth(W, Wt, cs, groups) > cw || SheetHeight(H, Ht, cs, groups) > ch)) --cs;
        f.cellSize = cs;
    }
    f.cellSize = std::clamp(f.cellSize, 0, MaxCellSize(W, H, Wt, Ht, groups));
    const int cs = f.cellSize;
    f.gridWidth = CellPos(W, cs, groups);
    f.gridHeight = CellPos(H, cs, groups);
    f.rowAreaWidth = (Wt - W) * cs;
    f.columnAreaHeight = (Ht - H) * cs;
    const int sheetW = SheetWidth(W, Wt, cs, groups), sheetH = SheetHeight(H, Ht, cs, groups);
    // Centred when the sheet fits, else from its own edge: the header and
    // the left margin are always reachable by scrolling.
    f.left = (sheetW <= cw ? (cw - sheetW) / 2 : 0) + 7;
    f.top = (sheetH <= ch ? (ch - sheetH) / 2 : 0) + 62;
    f.gridX = f.rowAreaWidth + f.left;
    f.gridY = f.columnAreaHeight + f.top;
    f.virtualWidth = sheetW;
    f.virtualHeight = sheetH;
    return f;
}

int BoardGeometry::MaxCellSize(int W, int H, int Wt, int Ht, bool groups)
{
    auto pixels = [&](int s) { return int64_t(SheetWidth(W, Wt, s, groups)) * SheetHeight(H, Ht, s, groups); };
    int s = kMaxCellSize;
    while (s > 1 && pixels(s) > kImagePixels) --s;
    return s;
}

int BoardGeometry::FitCell(bool vertical, int W, int H, int Wt, int Ht, int cw, int ch, bool groups, int scrollbar)
{
    const int start = vertical ? (ch - H / 5 - 78) / std::max(Ht + 1, 1) : (cw - W / 5 - 28) / std::max(Wt, 1);
    int cs = std::clamp(start, 0, MaxCellSize(W, H, Wt, Ht, groups));
    auto fits = [&](int s) {
        if (vertical) {
            const int room = ch - (SheetWidth(W, Wt, s, groups) > cw ? scrollbar : 0);
            return SheetHeight(H, Ht, s, groups) <= room;
        }
        const int room = cw - (SheetHeight(H, Ht, s, groups) > ch ? scrollbar : 0);
        return SheetWidth(W, Wt, s, groups) <= room;
    };
    while (cs > 1 && !fits(cs)) --cs;
    return std::max(cs, 1);
}

int BoardGeometry::RunLength(const std::vector<int>& line, int at, int v)
{
    if (at < 0 || at >= int(line.size())) return 0;
    int n = 1;
    for (int i = at - 1; i >= 0 && line[i] == v; --i) ++n;
    for (int i = at + 1; i < int(line.size()) && line[i] == v; ++i) ++n;
    return n;
}

int BoardGeometry::StrokeRunLength(const std::vector<int>& line, int from, int to, int v)
{
    if (from > to) std::swap(from, to);
    int n = to - from + 1;
    for (int i = from - 1; i >= 0 && line[i] == v; --i) ++n;
    for (int i = to + 1; i < int(line.size()) && line[i] == v; ++i) ++n;
    return n;
}

BoardGeometry::Strip BoardGeometry::RowStrip(int cellX, int cellY, int cellSize, int width, int viewX, int viewY,
                                             int windowHeight, int pods, int frame)
{
    Strip s{cellX - width, cellY + 2 * cellSize};
    s.x = std::max(s.x, viewX);
    s.y = std::min(s.y, viewY + windowHeight - int(1.5 * pods + 2 * frame));
    return s;
}

BoardGeometry::Strip BoardGeometry::ColumnStrip(int cellX, int cellY, int cellSize, int height, int viewX, int viewY,
                                                int windowWidth, int pods, int frame)
{
    Strip s{cellX + 2 * cellSize, cellY - height};
    s.y = std::max(s.y, viewY);
    s.x = std::min(s.x, viewX + windowWidth - int(1.5 * pods + 2 * frame));
    return s;
}

#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/NGPage.h"
#include "settings/NGOptions.h"

// The board's pure geometry: cell positions, hit tests, layout figures and
// the corner strips. The renderers turn these numbers into pixels; tests
// call them directly.
class BoardGeometry {
public:
    // Pixel offset of line i from the grid origin; with groups one extra
    // pixel per completed group of five.
    static int CellPos(int i, int cellSize, bool groups) { return i * cellSize + (groups ? i / 5 : 0); }
    // Cell under a pixel offset from the grid origin (floor for negatives).
    static int HitAxis(int p, int cellSize, bool groups);

    struct Figures {
        int cellSize = 0;
        int gridWidth = 0, gridHeight = 0;
        int rowAreaWidth = 0, columnAreaHeight = 0;
        int left = 0, top = 0;
        int gridX = 0, gridY = 0;
        int virtualWidth = 0, virtualHeight = 0;
    };
    // One pass of the layout: W, H the grid in cells, Wt, Ht with the clue
    // slots; (cw, ch) the available size; fixed 0 fits the window.
    static Figures Layout(int W, int H, int Wt, int Ht, int cw, int ch, int fixed, bool groups);
    // The whole sheet at a cell size: the white page from its header down to
    // the author line, with the margins around it. Fitting must keep it all
    // in view; the scroll range is exactly this.
    static int SheetWidth(int W, int Wt, int cs, bool groups);
    static int SheetHeight(int H, int Ht, int cs, bool groups);
    // The author line under the board is written at half the cell size;
    // its text is never taller than this, so the sheet and the fit sizes
    // make room for it whatever the cell size.
    static int AuthorHeight(int cs) { return cs * 3 / 4 + 2; }
    // From the grid's bottom edge to the sheet's: the ruler, the author
    // line and a margin.
    static int BelowGrid(int cs, int rulerMargin);
    // The largest cell whose whole-board images stay within the memory
    // budget: no zoom, option or window can ask the drawing for more.
    static constexpr int kMaxCellSize = NGOptions::kMaxComfortSize;
    static constexpr int kRulerMargin = 12; // the ordinary board's rulers below and right of the grid
    static constexpr int64_t kImagePixels = 40'000'000; // 160 MB at four bytes a pixel
    static int MaxCellSize(int W, int H, int Wt, int Ht, bool groups);
    // The largest cell that shows the whole sheet in one direction; a scroll
    // bar the other direction then needs (`scrollbar` thick) is allowed for.
    static int FitCell(bool vertical, int W, int H, int Wt, int Ht, int cw, int ch, bool groups, int scrollbar = 0);

    // Length of the run of value v through position at along a line: 1 plus
    // the equal cells on both sides.
    static int RunLength(const std::vector<int>& line, int at, int v);
    // A stroke from `from` to `to` (inclusive) plus the equal cells just
    // before and after it.
    static int StrokeRunLength(const std::vector<int>& line, int from, int to, int v);

    // Where a corner strip goes: row strip left of the cell and two cells
    // down, column strip right and up, clamped to the view.
    struct Strip {
        int x, y;
    };
    static Strip RowStrip(int cellX, int cellY, int cellSize, int width, int viewX, int viewY, int windowHeight, int pods,
                          int frame);
    static Strip ColumnStrip(int cellX, int cellY, int cellSize, int height, int viewX, int viewY, int windowWidth,
                             int pods, int frame);
};

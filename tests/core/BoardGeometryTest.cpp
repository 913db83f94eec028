#include <gtest/gtest.h>

#include "board/BoardGeometry.h"
#include "board/ColourRules.h"

TEST(BoardGeometry, GroupsOfFiveAddOnePixelPerGroup)
{
    const std::tuple<int, int, bool, int> pos[] = {
        {0, 10, true, 0}, {4, 10, true, 40}, {5, 10, true, 51}, {10, 10, true, 102}, {7, 10, false, 70}, {5, 7, true, 36},
    };
    for (auto [i, cs, groups, want] : pos) EXPECT_EQ(BoardGeometry::CellPos(i, cs, groups), want) << i;

    // Each cell's first and last pixel map back to it; the extra pixel after
    // a group of five goes with the next cell.
    for (bool groups : {false, true})
        for (int cs : {1, 4, 10, 17})
            for (int cell = -3; cell < 23; ++cell) {
                const int from = BoardGeometry::CellPos(std::max(cell, 0), cs, groups) + std::min(cell, 0) * cs;
                EXPECT_EQ(BoardGeometry::HitAxis(from, cs, groups), cell) << cs << " " << cell;
                if (cell >= 0) {
                    const int last = BoardGeometry::CellPos(cell, cs, groups) + cs - 1;
                    EXPECT_EQ(BoardGeometry::HitAxis(last, cs, groups), cell) << cs << " " << cell;
                }
                if (groups && cell > 0 && cell % 5 == 0) {
                    EXPECT_EQ(BoardGeometry::HitAxis(BoardGeometry::CellPos(cell, cs, true) - 1, cs, true), cell);
                }
            }
    EXPECT_EQ(BoardGeometry::HitAxis(-1, 10, true), -1);
    EXPECT_EQ(BoardGeometry::HitAxis(55, 0, true), 0); // no cells yet
}

TEST(BoardGeometry, LayoutFiguresForFitAndFixedSizes)
{
    // 20 x 10 grid with 3 row slots and 2 column slots in a 600 x 400 window.
    auto fit = BoardGeometry::Layout(20, 10, 23, 12, 600, 400, 0, true);
    EXPECT_EQ(fit.cellSize, 24); // the height binds: 62 + 12 * 24 + 2 + 44 = 396, at 25: 414
    EXPECT_EQ(fit.gridWidth, 20 * 24 + 4);
    EXPECT_EQ(fit.rowAreaWidth, 72);
    EXPECT_EQ(fit.columnAreaHeight, 48);
    EXPECT_EQ(fit.virtualWidth, 72 + 484 + 28);
    // Below the grid: the ruler, the author line a quarter cell and 4 under
    // it, its text (at most 3/4 cell + 2) and 2 under that.
    EXPECT_EQ(fit.virtualHeight, 62 + 48 + 242 + (12 + 6 + 4 + 20 + 2));
    EXPECT_EQ(fit.left, (600 - fit.virtualWidth) / 2 + 7);
    EXPECT_EQ(fit.top, (400 - fit.virtualHeight) / 2 + 62);
    EXPECT_EQ(fit.gridX, fit.rowAreaWidth + fit.left);
    EXPECT_EQ(fit.gridY, fit.columnAreaHeight + fit.top);

    auto fixed = BoardGeometry::Layout(20, 10, 23, 12, 600, 400, 40, true);
    EXPECT_EQ(fixed.cellSize, 40);
    EXPECT_EQ(fixed.left, 7); // larger than the window: the sheet's own edge, reachable by scrolling
    EXPECT_EQ(fixed.top, 62);

    // A window smaller than the margins: no room for a cell; the figures stay
    // those of an empty board instead of going negative.
    auto tiny = BoardGeometry::Layout(20, 10, 23, 12, 50, 50, 0, true);
    EXPECT_EQ(tiny.cellSize, 0);
    EXPECT_EQ(tiny.gridWidth, 4);
    EXPECT_EQ(tiny.left, (50 - 32) / 2 + 7);
    EXPECT_EQ(tiny.top, 62);
}

// Fitting shows the whole sheet (header, board, rulers, author line) with
// no scroll range in the fitted direction, and the next cell size would not.
TEST(BoardGeometry, FittingShowsTheWholeSheet)
{
    struct Case {
        int W, H, Wt, Ht, cw, ch;
    } cases[] = {
        {13, 15, 18, 19, 1100, 800}, {13, 15, 18, 19, 1920, 1080}, {20, 10, 23, 12, 600, 400},
        {100, 60, 130, 75, 1000, 700}, {5, 40, 8, 45, 1920, 600}, {40, 5, 45, 8, 600, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " in " << c.cw << "x" << c.ch);
        const auto f = BoardGeometry::Layout(c.W, c.H, c.Wt, c.Ht, c.cw, c.ch, 0, true);
        ASSERT_GT(f.cellSize, 0);
        EXPECT_LE(f.virtualWidth, c.cw);
        EXPECT_LE(f.virtualHeight, c.ch);
        // The sheet itself: header from top - 58, ruler and author line below the board.
        EXPECT_GE(f.top - 58, 0);
        EXPECT_LE(f.top + f.columnAreaHeight + f.gridHeight + f.cellSize / 2 + 30, c.ch);
        EXPECT_LE(f.top + f.columnAreaHeight + f.gridHeight + 12 + f.cellSize / 4 + 4 +
                      BoardGeometry::AuthorHeight(f.cellSize),
                  c.ch);
        EXPECT_GE(f.left - 7, 0);
        EXPECT_LE(f.left + f.rowAreaWidth + f.gridWidth + 21, c.cw);
        const auto bigger = BoardGeometry::Layout(c.W, c.H, c.Wt, c.Ht, c.cw, c.ch, f.cellSize + 1, true);
        EXPECT_TRUE(bigger.virtualWidth > c.cw || bigger.virtualHeight > c.ch);

        for (bool vertical : {true, false}) {
            const int scrollbar = 15;
            const int cs = BoardGeometry::FitCell(vertical, c.W, c.H, c.Wt, c.Ht, c.cw, c.ch, true, scrollbar);
            const auto g = BoardGeometry::Layout(c.W, c.H, c.Wt, c.Ht, c.cw, c.ch, cs, true);
            const bool otherScrolls = vertical ? g.virtualWidth > c.cw : g.virtualHeight > c.ch;
            const int room = (vertical ? c.ch : c.cw) - (otherScrolls ? scrollbar : 0);
            EXPECT_LE(vertical ? g.virtualHeight : g.virtualWidth, room) << (vertical ? "vertical" : "horizontal");
            EXPECT_GE(cs, f.cellSize); // one direction fits at least as large as both
        }
    }
}

// No zoom, option or window may ask for whole-board images beyond the budget.
TEST(BoardGeometry, CellSizeIsBoundedByTheImageBudget)
{
    struct Case {
        int W, H, Wt, Ht, cw, ch, fixed;
    } cases[] = {
        {10, 10, 14, 13, 800, 600, 5000},     // Ctrl + + held down
        {13, 15, 18, 19, 1920, 1080, 531},
        {255, 255, 330, 330, 1920, 1080, 5000}, // the largest page
        {150, 150, 190, 190, 1920, 1080, 100},
        {1, 1, 2, 2, 1000000, 1000000, 0},    // fitting into a window of any size
        {255, 1, 300, 3, 5000000, 40000, 0},
    };
    for (const Case& c : cases) {
        const auto f = BoardGeometry::Layout(c.W, c.H, c.Wt, c.Ht, c.cw, c.ch, c.fixed, true);
        const int bound = BoardGeometry::MaxCellSize(c.W, c.H, c.Wt, c.Ht, true);
        EXPECT_EQ(f.cellSize, bound) << c.W << "x" << c.H;
        EXPECT_LE(bound, BoardGeometry::kMaxCellSize);
        EXPECT_LE(int64_t(f.virtualWidth) * f.virtualHeight, BoardGeometry::kImagePixels) << c.W << "x" << c.H;
        // One step more would break the budget, unless the absolute bound came first.
        const int64_t s = bound + 1;
        if (bound < BoardGeometry::kMaxCellSize) {
            EXPECT_GT((c.Wt * s + c.W / 5 + 21) * (c.Ht * s + c.H / 5 + s + 78), BoardGeometry::kImagePixels);
        }
    }
    EXPECT_EQ(BoardGeometry::Layout(13, 15, 18, 19, 1920, 1080, 40, true).cellSize, 40); // below the bound: as asked
}

TEST(BoardGeometry, CornerLengthsAndPlacement)
{
    const std::vector<int> line = {0, 1, 1, 1, 0, 2, 2, -1, -1, 1};
    EXPECT_EQ(BoardGeometry::RunLength(line, 2, 1), 3);
    EXPECT_EQ(BoardGeometry::RunLength(line, 5, 2), 2);
    EXPECT_EQ(BoardGeometry::RunLength(line, 8, -1), 2);
    EXPECT_EQ(BoardGeometry::RunLength(line, 0, 0), 1);
    EXPECT_EQ(BoardGeometry::StrokeRunLength(line, 4, 4, 1), 4);  // joins the run before it
    EXPECT_EQ(BoardGeometry::StrokeRunLength(line, 8, 7, -1), 2);
    EXPECT_EQ(BoardGeometry::StrokeRunLength(line, 6, 8, 1), 4);

    // Row strip: left of the cell, two cells down; clamped into the view.
    auto row = BoardGeometry::RowStrip(100, 50, 10, 60, 0, 0, 500, 16, 8);
    EXPECT_EQ(row.x, 40);
    EXPECT_EQ(row.y, 70);
    row = BoardGeometry::RowStrip(30, 480, 10, 60, 0, 0, 500, 16, 8);
    EXPECT_EQ(row.x, 0);
    EXPECT_EQ(row.y, 500 - 40); // 1.5 × 16 + 2 × 8
    auto column = BoardGeometry::ColumnStrip(100, 50, 10, 80, 0, 0, 300, 16, 8);
    EXPECT_EQ(column.x, 120);
    EXPECT_EQ(column.y, 0);
    column = BoardGeometry::ColumnStrip(290, 200, 10, 80, 0, 0, 300, 16, 8);
    EXPECT_EQ(column.x, 300 - 40);
    EXPECT_EQ(column.y, 120);
}

TEST(ColourRules, LighterDarkerAndTextColours)
{
    using C = ColourRules;
    const std::tuple<uint32_t, uint32_t, uint32_t> cases[] = {
        // colour, Lighter, Darker
        {C::Rgb(100, 100, 100), C::Rgb(132, 132, 132), C::Rgb(68, 68, 68)},
        {C::Rgb(239, 239, 239), C::Rgb(255, 255, 255), C::Rgb(207, 207, 207)},
        {C::Rgb(230, 10, 100), C::Rgb(255, 74, 164), C::Rgb(166, 0, 36)},
        {C::Rgb(0, 0, 0), C::Rgb(32, 32, 32), C::Rgb(0, 0, 0)},
    };
    for (auto [c, lighter, darker] : cases) {
        EXPECT_EQ(C::Lighter(c), lighter) << std::hex << c;
        EXPECT_EQ(C::Darker(c), darker) << std::hex << c;
    }
    uint32_t box = C::Rgb(239, 239, 239);
    EXPECT_EQ(C::TextColour(box, false), 0u); // black on light
    box = C::Rgb(32, 32, 32);
    EXPECT_EQ(C::TextColour(box, false), C::Rgb(255, 255, 255));
    box = C::Rgb(128, 128, 128); // 128 + 128 + 64 + 128 = 448 > 383
    EXPECT_EQ(C::TextColour(box, false), 0u);
    // Faded: each component moves towards the middle; the box colour changes.
    box = C::Rgb(0, 100, 200);
    uint32_t text = C::TextColour(box, true);
    EXPECT_EQ(box, C::Rgb(0 + 2 * (128 / 3), 100 + 2 * (60 / 3), 200 - 2 * (72 / 3)));
    EXPECT_EQ(text, C::Rgb(95, 95, 95)); // two of three components above 128
    box = C::Rgb(0, 0, 200);
    text = C::TextColour(box, true);
    EXPECT_EQ(text, C::Rgb(175, 175, 175));
    box = C::Rgb(255, 255, 0);
    EXPECT_EQ(C::TextColour(box, true), C::Rgb(95, 95, 95));
}

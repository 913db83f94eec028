#include <gtest/gtest.h>

#include "board/PDraw.h"
#include "board/X3Draw.h"
#include "common/FakeBoardWindow.h"
#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "settings/NGOptions.h"

namespace {

template <class Renderer>
struct Board {
    explicit Board(const std::string& xml) : page(Puzzles::FromElement(xml)), window(wxSize(800, 600)), draw(page, "t", window)
    {
        draw.SetFixedCellSize(20);
        draw.Layout();
    }
    wxPoint Pixel(int x, int y) const { return draw.gridOrigin() + wxPoint(draw.CellPos(x) + 5, draw.CellPos(y) + 5); }
    // Presses on the first cell, moves over the others, releases.
    bool Stroke(std::vector<std::pair<int, int>> cells, bool left = true)
    {
        draw.MouseDown(wxPoint(0, 0), left, Pixel(cells[0].first, cells[0].second));
        draw.play().PointTo(cells[0].first, cells[0].second);
        for (auto [x, y] : cells) draw.play().PointTo(x, y);
        return draw.FinishStroke();
    }
    NGPage page;
    FakeBoardWindow window;
    Renderer draw;
};

} // namespace

TEST(LinkPuzzle, PathsOfExactlyTheirNumber)
{
    // A 3 at (0,0) and (2,0), a 4 at (0,2), a 1 at (4,2), another 3 at (4,0).
    Board<PDraw> b(PageXml("sizex=\"5\" sizey=\"3\"", "111010000010001",
                           "<phil x=\"0\" y=\"0\" number=\"3\"/><phil x=\"2\" y=\"0\" number=\"3\"/>"
                           "<phil x=\"0\" y=\"2\" number=\"4\"/><phil x=\"4\" y=\"2\" number=\"1\"/>"
                           "<phil x=\"4\" y=\"0\" number=\"3\"/>"));
    b.Stroke({{0, 0}, {0, 1}, {0, 2}}); // 3 to 4: refused
    EXPECT_TRUE(b.page.board.paths.empty());
    b.Stroke({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}); // through a third numbered cell: refused
    EXPECT_TRUE(b.page.board.paths.empty());
    b.Stroke({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_EQ(b.page.board.paths.size(), 1u);
    EXPECT_EQ(b.page.BoardCell(1, 0), 1);
    b.Stroke({{4, 2}}); // a 1 is a path of its own
    EXPECT_EQ(b.page.board.paths.size(), 2u);
    EXPECT_EQ(b.page.BoardCell(4, 2), 1);
    b.Stroke({{4, 0}, {3, 0}, {2, 0}}); // over a painted cell: refused
    EXPECT_EQ(b.page.board.paths.size(), 2u);
    EXPECT_FALSE(b.draw.play().Undo()); // no undo for link puzzles
    EXPECT_EQ(b.page.board.paths.size(), 2u);
    b.Stroke({{1, 0}}, false); // the right button erases the path through the cell
    EXPECT_EQ(b.page.board.paths.size(), 1u);
    EXPECT_EQ(b.page.BoardCell(1, 0), 0);
    EXPECT_EQ(b.page.rowDepth, 0); // no clue areas
}

TEST(DigitalMode, PaintingShowsTheLayoutColour)
{
    GetOptions().CurType = 1;
    Board<X3Draw> b(PageXml("sizex=\"4\" sizey=\"2\" usedcolcount=\"2\"", "1200" "1200"));
    const auto revealed = b.draw.layout().revealed;
    ASSERT_FALSE(revealed.empty());
    for (auto [x, y] : revealed) EXPECT_GT(b.page.BoardCell(x, y), 0); // shown from the start
    // Every colour cell not shown yet, one by one: painted with colour 1,
    // each shows its own colour.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            if (b.page.BoardCell(x, y) == 0) {
                b.Stroke({{x, y}});
                EXPECT_EQ(b.page.BoardCell(x, y), b.page.SolutionCell(x, y));
            }
    EXPECT_EQ(b.draw.play().Verdict(), SolutionCheck::Solved);
    b.Stroke({{3, 0}});
    EXPECT_EQ(b.page.BoardCell(3, 0), b.draw.layout().Colour(3, 0)); // a background cell: a neighbour's colour
    EXPECT_EQ(b.draw.play().Verdict(), SolutionCheck::SolvedWithErrors);                                     // now with an error
    b.draw.play().ClearAll();
    for (auto [x, y] : revealed) EXPECT_GT(b.page.BoardCell(x, y), 0); // the same cells again
    EXPECT_EQ(b.page.BoardCell(3, 0), 0);
    GetOptions().CurType = 0;
}

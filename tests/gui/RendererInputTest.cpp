#include <gtest/gtest.h>

#include "board/NGDraw.h"
#include "common/FakeBoardWindow.h"
#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "settings/NGOptions.h"

namespace {

// A renderer on a page, laid out at cell size 20 in a big window, with
// helpers that press, move and release on cells.
struct Board {
    explicit Board(const std::string& xml) : page(Puzzles::FromElement(xml)), window(wxSize(800, 600)), draw(page, "t", window)
    {
        draw.SetFixedCellSize(20);
        draw.Layout();
    }
    wxPoint Pixel(int x, int y) const
    {
        return draw.gridOrigin() + wxPoint(draw.CellPos(x) + 5, draw.CellPos(y) + 5);
    }
    int Press(int x, int y, bool left = true) { return draw.MouseDown(wxPoint(0, 0), left, Pixel(x, y)); }
    void Move(int x, int y)
    {
        const wxPoint cell = draw.HitCell(Pixel(x, y).x, Pixel(x, y).y);
        draw.play().PointTo(cell.x, cell.y);
    }
    bool Stroke(int x0, int y0, int x1, int y1, bool left = true)
    {
        Press(x0, y0, left);
        Move(x1, y1);
        return draw.FinishStroke();
    }
    std::string Row(int y) const { return Puzzles::BoardRow(page, y); }
    NGPage page;
    FakeBoardWindow window;
    NGDraw draw;
};

struct TipLevel {
    explicit TipLevel(int level) : saved(GetOptions().TipLevel) { GetOptions().TipLevel = level; }
    ~TipLevel() { GetOptions().TipLevel = saved; }
    int saved;
};

} // namespace

TEST(RendererInput, StrokesPaintClearAndMark)
{
    TipLevel none(0);
    Board b(PageXml("sizex=\"6\" sizey=\"4\"", std::string(24, '1')));
    EXPECT_FALSE(b.Stroke(1, 1, 1, 1));
    EXPECT_EQ(b.Row(1), "010000"); // exactly the pressed cell
    b.Stroke(0, 0, 4, 2);          // diagonal: the longer leg only
    EXPECT_EQ(b.Row(0), "111110");
    EXPECT_EQ(b.Row(2), "000000");
    b.Stroke(5, 0, 3, 2);          // a tie is vertical
    EXPECT_EQ(b.Row(2), "000001");
    b.window.held.insert(WXK_SHIFT);
    b.Stroke(0, 2, 2, 3);          // Shift: the rectangle
    b.window.held.clear();
    EXPECT_EQ(b.Row(3), "111000");
    b.Stroke(0, 0, 2, 0);          // starting on a filled cell clears
    EXPECT_EQ(b.Row(0), "000111");
    b.Stroke(0, 1, 3, 1, false);   // the right button marks empty
    EXPECT_EQ(b.Row(1), "xxxx01");
    b.Stroke(0, 1, 1, 1, false);   // a right press on a cross clears
    EXPECT_EQ(b.Row(1), "00xx01");
}

TEST(RendererInput, CtrlClickPicksAColourAndFinishingReportsCompletion)
{
    TipLevel none(0);
    Board b(PageXml("sizex=\"2\" sizey=\"1\" usedcolcount=\"2\"", "12"));
    b.page.currentColour = 2;
    b.Stroke(0, 0, 0, 0);
    b.window.held.insert(WXK_CONTROL);
    b.Press(0, 0);
    b.window.held.clear();
    EXPECT_EQ(b.page.currentColour, 2);
    EXPECT_EQ(b.draw.Stroke(), PlaySession::Stroke::None); // no stroke with Ctrl
    EXPECT_FALSE(b.draw.FinishStroke());
    EXPECT_TRUE(b.Stroke(1, 0, 1, 0));  // the last cell: the board is finished (wrongly)
    EXPECT_EQ(b.draw.play().Verdict(), SolutionCheck::SolvedWithErrors);
    b.page.currentColour = 1;
    b.window.held.insert(WXK_CONTROL);
    b.Press(1, 0);
    EXPECT_EQ(b.page.currentColour, 2); // picked from the cell
    b.window.held.clear();
    EXPECT_FALSE(b.Stroke(1, 0, 1, 0)); // a clearing stroke never completes
}

TEST(RendererInput, HintsRunAfterEachStrokeAndUndoWithIt)
{
    TipLevel full(3);
    Board b(PageXml("sizex=\"5\" sizey=\"2\"", "01110" "00000"));
    b.Stroke(1, 0, 3, 0);
    EXPECT_EQ(b.Row(0), "x111x");
    EXPECT_EQ(b.Row(1), "0xxx0"); // lines without numbers are left to the user
    EXPECT_EQ(b.page.board.undoStack.size(), 1u);
    EXPECT_EQ(b.draw.play().Verdict(), SolutionCheck::NotFinished);
    b.draw.play().Undo();
    EXPECT_EQ(b.Row(0), "00000");
}

TEST(RendererInput, MarksModeKeepsProvisionalMarksUntilAccepted)
{
    TipLevel none(0);
    Board b(PageXml("sizex=\"4\" sizey=\"1\"", "1100"));
    b.draw.play().SetMarksMode(true);
    b.Stroke(0, 0, 1, 0);
    b.Stroke(2, 0, 3, 0, false);
    EXPECT_EQ(b.Row(0), "0000");
    EXPECT_EQ(b.draw.play().marks().size(), 4u);
    EXPECT_FALSE(b.draw.play().Undo()); // refused in marks mode
    b.draw.play().AcceptMarks();
    EXPECT_EQ(b.Row(0), "11xx");
    EXPECT_FALSE(b.draw.play().marksMode());
    EXPECT_EQ(b.page.board.undoStack.size(), 1u); // one step for all of them

    b.draw.play().SetMarksMode(true);
    b.Stroke(0, 0, 0, 0, false);
    b.draw.play().DropMarks();
    EXPECT_EQ(b.Row(0), "11xx");
}

TEST(RendererInput, ClueClicksAndColourKeys)
{
    Board b(PageXml("sizex=\"3\" sizey=\"1\" usedcolcount=\"3\"", "123"));
    {
        TipLevel none(0);
        // Row clue nearest the grid: the slot just left of the grid.
        b.draw.MouseDown(wxPoint(0, 0), true, b.draw.gridOrigin() + wxPoint(-10, 5));
        EXPECT_EQ(b.page.board.Line(1, 0).numbers[0].marked, 1);
    }
    {
        TipLevel full(3);
        b.draw.MouseDown(wxPoint(0, 0), true, b.draw.gridOrigin() + wxPoint(-30, 5)); // second slot: colour 2
        EXPECT_EQ(b.page.currentColour, 2);
    }
    b.draw.ColourKey('3');
    EXPECT_EQ(b.page.currentColour, 3);
    b.draw.ColourKey('4'); // beyond the colours
    EXPECT_EQ(b.page.currentColour, 3);
    b.draw.ColourKey(WXK_SPACE);
    EXPECT_EQ(b.page.currentColour, 1);
    b.window.held.insert(WXK_SHIFT);
    b.draw.ColourKey(WXK_SPACE);
    EXPECT_EQ(b.page.currentColour, 3);
    b.draw.ColourKey(WXK_NUMPAD2);
    EXPECT_EQ(b.page.currentColour, 2);
    // A press on the header asks for the keyword.
    const wxRect header = b.draw.headerRect();
    EXPECT_EQ(b.draw.MouseDown(wxPoint(0, 0), true, header.GetPosition() + wxPoint(5, 5)), 1);
}

#include <gtest/gtest.h>

#include "play/DigitalLayout.h"
#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "model/NGPage.h"
#include "settings/NGOptions.h"

TEST(DigitalLayout, SameLayoutEveryTimeOneRevealedCellPerGroup)
{
    GetOptions().CurType = 1;
    // Two groups that do not touch, not even diagonally, in two colours.
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"6\" sizey=\"4\" usedcolcount=\"2\"",
                                               "110000" "110000" "000022" "000022"));
    const DigitalLayout a = DigitalLayout::Build(page), b = DigitalLayout::Build(page);
    EXPECT_EQ(a.digits, b.digits);
    EXPECT_EQ(a.colours, b.colours);
    EXPECT_EQ(a.revealed, b.revealed);
    EXPECT_EQ(a.revealed.size(), 2u);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) {
            const int solution = page.SolutionCell(x, y);
            if (solution > 0) {
                EXPECT_EQ(a.Colour(x, y), solution); // colour cells keep their colour
                EXPECT_LE(a.Digit(x, y), 8);
            } else {
                EXPECT_GE(a.Digit(x, y), 1); // background: colour cells around + 1, or 1 ... 8
                EXPECT_LE(a.Digit(x, y), 9);
                EXPECT_GE(a.Colour(x, y), 1);
            }
        }
    for (auto [x, y] : a.revealed) EXPECT_EQ(a.Digit(x, y), 0);
    // A background cell with two colour cells around it says 3.
    EXPECT_EQ(a.Digit(2, 0), 3);

    // Nothing to paint: no cell is revealed and the build still ends.
    NGPage empty = Puzzles::FromElement(PageXml("sizex=\"3\" sizey=\"3\"", "000000000"));
    const DigitalLayout none = DigitalLayout::Build(empty);
    EXPECT_TRUE(none.revealed.empty());
    for (uint8_t d : none.digits) EXPECT_TRUE(d >= 1 && d <= 8);
    GetOptions().CurType = 0;
}

// The largest page with its only colour cell in the last row: the layout
// finishes and that cell is the one revealed.
TEST(DigitalLayout, LargestPageFinishes)
{
    GetOptions().CurType = 1;
    std::string cells(255 * 255, '0');
    cells[254 * 255 + 200] = '1';
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"255\" sizey=\"255\"", cells));
    const DigitalLayout layout = DigitalLayout::Build(page);
    EXPECT_EQ(layout.Colour(200, 254), 1);
    ASSERT_EQ(layout.revealed.size(), 1u);
    EXPECT_EQ(layout.revealed[0], std::make_pair(200, 254));
    GetOptions().CurType = 0;
}

#include <filesystem>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "board/NGDraw.h"
#include "board/PDraw.h"
#include "board/X3Draw.h"
#include "common/FakeBoardWindow.h"
#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "print/Printer.h"
#include "settings/NGOptions.h"

namespace {

wxImage PrintToImage(int mode, NGPage& page, DrawBase* renderer, const std::string& name)
{
    wxBitmap sheet(1000, 1300);
    {
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        Printer::PrintPage(dc, mode, page, renderer);
    }
    const std::string dir = std::string(NG_SOURCE_DIR) + "/build/test-artifacts";
    std::filesystem::create_directories(dir);
    sheet.SaveFile(wxString::FromUTF8(dir + "/" + name), wxBITMAP_TYPE_PNG);
    return sheet.ConvertToImage();
}

} // namespace

TEST(Printing, ModeFollowsThePageAndTheBoard)
{
    FakeBoardWindow window(wxSize(600, 400));
    NGPage bw = Puzzles::FromElement(PageXml("sizex=\"3\" sizey=\"1\"", "101"));
    NGDraw plain(bw, "t", window);
    int asked = 0;
    auto answer = [&](int a) { return [&asked, a] { ++asked; return a; }; };
    EXPECT_EQ(Printer::ChooseMode(bw, &plain, answer(wxYES)), Printer::Empty);
    bw.SetCell(0, 0, 1);
    EXPECT_EQ(Printer::ChooseMode(bw, &plain, answer(wxYES)), Printer::Picture); // one colour: no question
    EXPECT_EQ(asked, 0);

    NGPage colour = Puzzles::FromElement(PageXml("sizex=\"3\" sizey=\"1\" usedcolcount=\"2\"", "102"));
    colour.SetCell(0, 0, -1); // a mark is a filled board cell for this test too
    EXPECT_EQ(Printer::ChooseMode(colour, nullptr, answer(wxYES)), Printer::Numbers);
    EXPECT_EQ(Printer::ChooseMode(colour, nullptr, answer(wxNO)), Printer::Picture);
    EXPECT_EQ(Printer::ChooseMode(colour, nullptr, answer(wxCANCEL)), -1);
    EXPECT_EQ(asked, 3);

    NGPage link = Puzzles::FromElement(PageXml("sizex=\"2\" sizey=\"1\"", "10", "<phil x=\"0\" y=\"0\" number=\"1\"/>"));
    EXPECT_EQ(Printer::ChooseMode(link, nullptr, answer(wxYES)), Printer::Link);

    GetOptions().CurType = 1;
    NGPage digital = Puzzles::FromElement(PageXml("sizex=\"3\" sizey=\"1\" usedcolcount=\"2\"", "120"));
    X3Draw x3(digital, "t", window); // reveals its first cell: that does not count
    EXPECT_EQ(Printer::ChooseMode(digital, &x3, answer(wxYES)), Printer::Digital);
    GetOptions().CurType = 0;
}

TEST(Printing, EmptyPuzzleHasThickBlackLinesThePictureThinGrey)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"12\" sizey=\"6\" name=\"К\xD0\x82Т\"",
                                               "111100001111" "100000000001" "101111111101" "100000000001"
                                               "111100001111" "000011110000",
                                               "<line number=\"2\" dest=\"1\" mixed=\"1\"/>"));
    const wxImage empty = PrintToImage(Printer::Empty, page, nullptr, "print-empty.png");
    // Geometry as the page computes it (96 pixels per inch here).
    const int m = 48, RD = page.rowDepth, CD = page.columnDepth;
    const int U = std::min(1000 / (12 + RD + 2), (1300 - m) / (6 + CD + 2));
    auto pixel = [](const wxImage& img, int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); };
    const int midRow = m + (CD + 1) * U + U / 2;
    // Line 5 (a multiple of 5) is thick: black also two pixels beside its centre.
    const int x5 = U + (RD + 5) * U;
    EXPECT_EQ(pixel(empty, x5, midRow), *wxBLACK);
    EXPECT_EQ(pixel(empty, x5 + 1, midRow), *wxBLACK);
    const int x3 = U + (RD + 3) * U; // an ordinary line is one or two pixels at most
    EXPECT_NE(pixel(empty, x3 + 2, midRow), *wxBLACK);

    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 6; ++y)
            if (page.solution.At(x, y)) page.board.grid.At(x, y) = 1;
    const wxImage picture = PrintToImage(Printer::Picture, page, nullptr, "print-picture.png");
    // No clue areas now; filled cells in their colour, grid lines grey and thin.
    const int U2 = std::min(1000 / (12 + 2), (1300 - m) / (6 + 2));
    const int yRow5 = m + 5 * U2 + U2 / 2; // row 5: columns 0 to 3 empty, 4 to 7 filled
    EXPECT_EQ(pixel(picture, U2 + 1 * U2, yRow5), wxColour(127, 127, 127)); // line 1
    EXPECT_EQ(pixel(picture, U2 + 1 * U2 + 3, yRow5), *wxWHITE);
    EXPECT_EQ(pixel(picture, U2 + 5 * U2 + 3, yRow5), DrawBase::Colour(page.colours[1]));
    EXPECT_NE(pixel(picture, U2 + 5 * U2 + 2, yRow5 - U2), wxColour(127, 127, 127)); // line 5 is thin here
}

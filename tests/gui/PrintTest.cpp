#include <filesystem>
#include <gtest/gtest.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdlib>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/printdlg.h>
#include <wx/dcgraph.h> // needs wxUSE_GRAPHICS_CONTEXT from the headers above

#include "board/NGDraw.h"
#include "board/PDraw.h"
#include "board/SheetHeader.h"
#include "board/X3Draw.h"
#include "common/Artifacts.h"
#include "common/ExpectBox.h"
#include "common/FakeBoardWindow.h"
#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "print/PagePrintout.h"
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
    sheet.SaveFile(wxString::FromUTF8(ArtifactDir() + "/" + name), wxBITMAP_TYPE_PNG);
    return sheet.ConvertToImage();
}

// A4 at 300 pixels per inch, as a printer driver hands it out.
constexpr int kPpi = 300;
constexpr double kWidthPt = 595.0, kHeightPt = 842.0;
const wxSize kPagePixels(int(kWidthPt * kPpi / 72), int(kHeightPt * kPpi / 72));

// Runs the program's printout through the calls the print framework makes,
// drawing into a PDF page with cairo as the toolkit's GTK printing does,
// then turns the PDF into a picture at 150 pixels per inch with pdftoppm.
wxImage PrintToPdf(PagePrintout& printout, const std::string& name)
{
    const std::string pdf = ArtifactDir() + "/" + name + ".pdf";
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), kWidthPt, kHeightPt);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 72.0 / kPpi, 72.0 / kPpi);
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        printout.SetDC(&dc);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(kPpi, kPpi);
        printout.SetPageSizePixels(kPagePixels.x, kPagePixels.y);
        printout.SetPaperRectPixels(wxRect(wxPoint(0, 0), kPagePixels));
        printout.OnPreparePrinting();
        printout.OnBeginPrinting();
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, 1);
        EXPECT_TRUE(printout.OnBeginDocument(from, to));
        for (int p = from; p <= to && printout.HasPage(p); ++p) EXPECT_TRUE(printout.OnPrintPage(p));
        printout.OnEndDocument();
        printout.OnEndPrinting();
        printout.SetDC(nullptr);
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    const std::string png = ArtifactDir() + "/" + name;
    const std::string command = "pdftoppm -r 150 -png -singlefile '" + pdf + "' '" + png + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    wxImage image;
    EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(png + ".png"), wxBITMAP_TYPE_PNG));
    return image;
}

int Darkness(const wxImage& img, int x, int y)
{
    return 255 - (img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y)) / 3;
}

// Dark pixels on a row between two columns.
int DarkRun(const wxImage& img, int from, int to, int y)
{
    int dark = 0;
    for (int x = from; x < to; ++x) dark += Darkness(img, x, y) > 100;
    return dark;
}

} // namespace

// The page as it reaches paper: the empty puzzle with thick lines every five
// cells, the picture with its filled cells, keyword tiles with "Ё" written
// and the hidden letter left empty. The PDFs stay among the test artifacts.
TEST(Printing, PrintedPagesThroughThePrintFramework)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"12\" sizey=\"6\" name=\"ёЖ\xD0\x82К\"",
                                               "111100001111" "100000000001" "101111111101" "100000000001"
                                               "111100001111" "000011110000"));
    ASSERT_EQ(page.title.length(), 4u);
    const double scale = 150.0 / kPpi; // printer pixels to the picture's pixels
    const int r = kPpi, m = r / 2, e = m * 7 / 10, RD = page.rowDepth, CD = page.columnDepth;
    {
        PagePrintout printout(Printer::Empty, page, nullptr);
        const wxImage img = PrintToPdf(printout, "print-pdf-empty");
        ASSERT_TRUE(img.IsOk());
        const int U = std::min(kPagePixels.x / (12 + RD + 2), (kPagePixels.y - m) / (6 + CD + 2));
        const int y = int((m + (CD + 2) * U + U / 2) * scale);
        auto lineWidth = [&](int i) {
            const int x = int((U + (RD + i) * U) * scale);
            return DarkRun(img, x - 3, x + 4, y);
        };
        EXPECT_GT(lineWidth(5), lineWidth(3)); // thick at 5, thin at 3
        EXPECT_GT(lineWidth(10), lineWidth(7));
        EXPECT_GE(lineWidth(3), 1);
        // Tiles: right-aligned, one cell of margin left; the hidden letter's
        // tile is empty inside, "Ё" and "К" are written.
        const int L = 329 * e / 210, n = 4;
        const int step = std::min((kPagePixels.x - 2 * U - L - (m / 2 + e / 4 + page.difficulty * SheetHeader::StarPitch(e) + m / 2)) / n, m);
        auto inked = [&](int tile) {
            const int x0 = U + kPagePixels.x - 2 * U - step * n + tile * step;
            int dark = 0;
            for (int yy = int(e / 4 * scale); yy < int(e * 3 / 4 * scale); ++yy)
                for (int xx = int((x0 + e / 4) * scale); xx < int((x0 + e * 3 / 4) * scale); ++xx)
                    dark += Darkness(img, xx, yy) > 100;
            return dark;
        };
        EXPECT_GT(inked(0), 5); // Ё
        EXPECT_GT(inked(1), 5); // Ж
        EXPECT_EQ(inked(2), 0); // hidden
        EXPECT_GT(inked(3), 5); // К
    }
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 6; ++y)
            if (page.solution.At(x, y)) page.board.grid.At(x, y) = 1;
    {
        PagePrintout printout(Printer::Picture, page, nullptr);
        const wxImage img = PrintToPdf(printout, "print-pdf-picture");
        ASSERT_TRUE(img.IsOk());
        const int U = std::min(kPagePixels.x / 14, (kPagePixels.y - m) / 8);
        auto centre = [&](int cx, int cy) {
            return Darkness(img, int((U + cx * U + U / 2) * scale), int((m + cy * U + U / 2) * scale));
        };
        EXPECT_GT(centre(0, 0), 200); // filled: black
        EXPECT_GT(centre(5, 5), 200);
        EXPECT_LT(centre(4, 1), 30); // empty: white
        EXPECT_LT(centre(0, 5), 30);
    }
}

// The difficulty stars on paper stand apart, each its own shape, and the
// keyword tiles begin after them.
TEST(Printing, DifficultyStarsStandApart)
{
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        NGPage page = Puzzles::FromElement(PageXml(
            "sizex=\"12\" sizey=\"6\" name=\"\xD0\x82\" difficult=\"" + std::to_string(difficulty) + "\"",
            std::string(72, '1')));
        ASSERT_EQ(page.difficulty, difficulty);
        PagePrintout printout(Printer::Empty, page, nullptr);
        const wxImage img = PrintToPdf(printout, "print-pdf-stars-" + std::to_string(difficulty));
        ASSERT_TRUE(img.IsOk());
        const double scale = 150.0 / kPpi;
        const int m = kPpi / 2, e = m * 7 / 10, L = 329 * e / 210;
        const int U = std::min(kPagePixels.x / (12 + page.rowDepth + 2), (kPagePixels.y - m) / (6 + page.columnDepth + 2));
        // Columns with black ink (the grey gradient is lighter) in the stars' band, from the logo's end to the one tile.
        const int from = int((U + L + m / 4) * scale), to = int((U + kPagePixels.x - 2 * U - m - m / 4) * scale);
        int shapes = 0;
        bool inked = false;
        for (int x = from; x < to; ++x) {
            bool dark = false;
            for (int y = 1; y < int(e * scale); ++y) dark |= Darkness(img, x, y) > 160;
            if (dark && !inked) ++shapes;
            inked = dark;
        }
        EXPECT_EQ(shapes, difficulty) << "stars printed as separate shapes";
    }
}

// The print command on the real path: the colour question is a real box,
// then the toolkit's print dialog comes up for exactly one page; cancelling
// it prints nothing.
TEST(Printing, PrintCommandAsksThenOpensThePrintDialog)
{
    FakeBoardWindow window(wxSize(600, 400));
    NGPage colour = Puzzles::FromElement(PageXml("sizex=\"3\" sizey=\"1\" usedcolcount=\"2\"", "120"));
    NGDraw draw(colour, "t", window);
    colour.SetCell(0, 0, 1);
    BoxLog boxes;
    std::vector<int> pages;
    wxTEST_DIALOG(Printer::Print(nullptr, colour, &draw), ExpectBox(boxes, wxID_YES), ExpectPrintDialog(pages));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].caption, "Полноцветная картинка");
    EXPECT_EQ(boxes.asked[0].text, "Вывести цвета номерами?");
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 1, 1}));

    // Cancel in the question: no print dialog at all.
    wxTEST_DIALOG(Printer::Print(nullptr, colour, &draw), ExpectBox(boxes, wxID_CANCEL));
    EXPECT_EQ(boxes.asked.size(), 2u);
}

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

#include <filesystem>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "gui/MessageBoxSink.h"
#include "model/PlayKit.h"
#include "board/DrawBase.h"
#include "board/NGDraw.h"
#include "board/PDraw.h"
#include "board/X3Draw.h"
#include "common/Artifacts.h"
#include "common/FakeBoardWindow.h"
#include "common/IssueFiles.h"
#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "model/NGNumber.h"
#include "settings/NGOptions.h"

namespace {

struct Rendered {
    wxImage image;
    wxPoint grid;
    int cell;
};

// Paints the whole sheet of a renderer into an image of its virtual size.
Rendered Render(DrawBase& draw, FakeBoardWindow& window)
{
    draw.Layout();
    wxBitmap bitmap(std::max(window.virtualSize.x, window.size.x), std::max(window.virtualSize.y, window.size.y));
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(63, 127, 127)));
        dc.Clear();
        draw.PaintSheet(dc, wxPoint(0, 0), bitmap.GetSize());
    }
    return {bitmap.ConvertToImage(), draw.gridOrigin(), draw.cellSize()};
}

wxColour Pixel(const wxImage& img, int x, int y)
{
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

struct Options {
    Options() : saved{GetOptions().CloseType, GetOptions().HighlightCurrent} {}
    ~Options()
    {
        GetOptions().CloseType = saved[0];
        GetOptions().HighlightCurrent = saved[1];
    }
    int saved[2];
};

const wxColour kGridGrey(127, 127, 127), kBack(239, 239, 239);

} // namespace

TEST(Renderer, GridLinesInGroupsOfFive)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"20\" sizey=\"20\"", std::string(400, '0')));
    FakeBoardWindow window(wxSize(400, 400));
    NGDraw draw(page, "test", window);
    draw.SetFixedCellSize(10);
    const Rendered r = Render(draw, window);
    ASSERT_EQ(r.cell, 10);
    const int y = r.grid.y + draw.CellPos(2) + 5; // across the middle of row 2
    auto at = [&](int column, int offset) { return Pixel(r.image, r.grid.x + draw.CellPos(column) + offset, y); };
    // Line 0 and line 10: three grey pixels.
    for (int column : {0, 10})
        for (int d : {-1, 0, 1}) EXPECT_EQ(at(column, d), kGridGrey) << column << " " << d;
    // Lines 5 and 15: double, with a background pixel in the middle.
    for (int column : {5, 15}) {
        EXPECT_EQ(at(column, -1), kGridGrey);
        EXPECT_EQ(at(column, 0), kBack);
        EXPECT_EQ(at(column, 1), kGridGrey);
    }
    // Other lines: one pixel.
    EXPECT_EQ(at(1, 0), kGridGrey);
    EXPECT_EQ(at(1, -1), kBack);
    EXPECT_EQ(at(1, 1), kBack);
    EXPECT_EQ(draw.CellPos(5), 51);
}

// The cursor's lightened row and column leave every grid line as it was,
// whatever the row and column (lines of five included) and the cell size.
TEST(Renderer, HighlightKeepsTheGridLines)
{
    Options keep;
    GetOptions().HighlightCurrent = true;
    std::string cells(400, '0');
    for (int i = 0; i < 400; i += 3) cells[size_t(i)] = '1';
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"20\" sizey=\"20\"", cells));
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) page.board.grid.At(x, y) = (x + 2 * y) % 4 == 0 ? 1 : (x + y) % 5 == 0 ? -1 : 0;
    for (int size : {9, 14}) {
        FakeBoardWindow window(wxSize(500, 500));
        NGDraw draw(page, "test", window);
        draw.SetFixedCellSize(size);
        const Rendered plain = Render(draw, window);
        for (auto [cx, cy] : {std::pair{0, 0}, {5, 5}, {10, 7}, {3, 10}, {19, 15}}) {
            draw.play().PointTo(cx, cy);
            const Rendered lit = Render(draw, window);
            draw.play().PointTo(-1, -1);
            for (int i = 0; i <= 20; ++i)
                for (int d : {-1, 0, 1}) {
                    if (d != 0 && i % 5 != 0) continue; // a thin line is one pixel; beside it the cell
                    // Across the highlighted row at column line i, and down the
                    // highlighted column at row line i.
                    const int lx = lit.grid.x + draw.CellPos(i) + d, ly = lit.grid.y + draw.CellPos(cy) + size / 2;
                    EXPECT_EQ(Pixel(lit.image, lx, ly).GetRGB(), Pixel(plain.image, lx, ly).GetRGB()) << size << " row " << cy << " line " << i << " " << d;
                    const int mx = lit.grid.x + draw.CellPos(cx) + size / 2, my = lit.grid.y + draw.CellPos(i) + d;
                    EXPECT_EQ(Pixel(lit.image, mx, my).GetRGB(), Pixel(plain.image, mx, my).GetRGB()) << size << " column " << cx << " line " << i << " " << d;
                }
        }
    }
}

TEST(Renderer, ClueBoxesFollowTheirKind)
{
    Options keep;
    // Row 0 reads 1 2 (mixed on row 1); row 2 has a hidden number.
    const std::string xml = PageXml("sizex=\"6\" sizey=\"3\"", "101100" "110100" "111000",
                                    "<line number=\"1\" dest=\"1\" mixed=\"1\"/><line number=\"2\" dest=\"1\" aster=\"00\"/>");
    NGPage page = Puzzles::FromElement(xml);
    FakeBoardWindow window(wxSize(400, 300));
    NGDraw draw(page, "test", window);
    draw.SetFixedCellSize(20);
    Rendered r = Render(draw, window);
    const int rd = draw.RowDepth();
    // The row clue box of number k (0 nearest the grid) of row j.
    auto box = [&](int row, int k) {
        return wxPoint(r.grid.x - (k + 1) * r.cell + 1, r.grid.y + draw.CellPos(row) + 1);
    };
    auto count = [&](wxPoint p, const wxColour& c) {
        int n = 0;
        for (int dx = 2; dx < r.cell - 3; ++dx)
            for (int dy = 2; dy < r.cell - 3; ++dy) n += Pixel(r.image, p.x + dx, p.y + dy) == c;
        return n;
    };
    // Text is antialiased: count pixels near the text colour.
    auto near = [&](wxPoint p, int grey) {
        int n = 0;
        for (int dx = 2; dx < r.cell - 3; ++dx)
            for (int dy = 2; dy < r.cell - 3; ++dy) {
                const wxColour c = Pixel(r.image, p.x + dx, p.y + dy);
                n += std::abs(c.Red() - grey) < 60 && std::abs(c.Green() - grey) < 60 && std::abs(c.Blue() - grey) < 60;
            }
        return n;
    };
    ASSERT_EQ(rd, 2);
    // Ordinary numbers: black digits on the background colour.
    EXPECT_GT(count(box(0, 0), kBack), 100);
    EXPECT_GT(near(box(0, 0), 0), 5);
    // The mixed row: white digits on black (the display black is (32, 32, 32)).
    EXPECT_GT(count(box(1, 0), wxColour(32, 32, 32)), 100);
    EXPECT_GT(near(box(1, 0), 255), 5);
    // A hidden number shows "*": not the digits of its length.
    wxBitmap star(19, 19), three(19, 19), other(19, 19);
    for (auto [bmp, n] : {std::pair{&star, 255}, std::pair{&three, 3}, std::pair{&other, 200}}) {
        wxMemoryDC dc(*bmp);
        draw.DrawBox(dc, 0xEFEFEF, uint8_t(n), false, false, 0, 0, 20, false);
    }
    const wxImage a = star.ConvertToImage(), b = other.ConvertToImage(), c = three.ConvertToImage();
    EXPECT_EQ(memcmp(a.GetData(), b.GetData(), 19 * 19 * 3), 0);
    EXPECT_NE(memcmp(a.GetData(), c.GetData(), 19 * 19 * 3), 0);
}

TEST(Renderer, MarkedNumbersFadeOrLoseTheirDigit)
{
    Options keep;
    // Two colours, so that a crossed-out number shows as such.
    const std::string xml = PageXml("sizex=\"4\" sizey=\"1\" usedcolcount=\"2\" usedcolors=\"0-200-16711680\"", "1100");
    NGPage page = Puzzles::FromElement(xml);
    page.board.clueSides[1][0].numbers[0].marked = 1;
    FakeBoardWindow window(wxSize(300, 200));
    NGDraw draw(page, "test", window);
    draw.SetFixedCellSize(20);
    const uint32_t red = page.colours[1];
    auto inner = [&](const Rendered& r) {
        std::set<unsigned long> colours;
        const wxPoint p(r.grid.x - r.cell + 1, r.grid.y + 1);
        for (int dx = 2; dx < r.cell - 3; ++dx)
            for (int dy = 2; dy < r.cell - 3; ++dy) colours.insert(Pixel(r.image, p.x + dx, p.y + dy).GetRGB());
        return colours;
    };
    GetOptions().CloseType = 1; // "Убрать цифру": the box keeps its colour, no digit
    Rendered hidden = Render(draw, window);
    EXPECT_EQ(inner(hidden), (std::set<unsigned long>{red}));
    GetOptions().CloseType = 0; // "Затенить клетку": a faded box, digit kept
    Rendered faded = Render(draw, window);
    const auto colours = inner(faded);
    EXPECT_EQ(colours.count(red), 0u);
    EXPECT_GT(colours.size(), 1u);
}

TEST(Renderer, KeywordTilesDisappearOnANarrowBoard)
{
    auto tilePixels = [](int width) {
        NGPage page = Puzzles::FromElement(
            PageXml("sizex=\"" + std::to_string(width) + "\" sizey=\"5\" name=\"К\xD0\x82Т\" difficult=\"3\"",
                    std::string(width * 5, '1')));
        FakeBoardWindow window(wxSize(800, 400));
        NGDraw draw(page, "test", window);
        draw.SetFixedCellSize(12);
        draw.Layout();
        const wxImage header = draw.headerImage().ConvertToImage();
        int tiles = 0;
        for (int x = 90; x < header.GetWidth(); ++x)
            for (int y = 27; y < 45; ++y) tiles += Pixel(header, x, y) == wxColour(236, 236, 236);
        return tiles;
    };
    EXPECT_GT(tilePixels(40), 3 * 100); // three tiles (one empty: the hidden letter)
    EXPECT_EQ(tilePixels(5), 0);
}

TEST(Renderer, TinyWindowKeepsPaintingAndHitTestsDefined)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"30\" sizey=\"30\"", std::string(900, '1')));
    FakeBoardWindow window(wxSize(40, 40));
    NGDraw draw(page, "test", window);
    Render(draw, window);
    EXPECT_EQ(draw.cellSize(), 0);
    EXPECT_EQ(draw.HitCell(10, 10), wxPoint(0, 0));
}

TEST(Renderer, SampleIssuePagesRenderAsArtifacts)
{
    MessageBoxSink sink; // no box is expected here: any box fails the test
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    ASSERT_TRUE(issue.Load(info, true));
    ASSERT_TRUE(issue.OpenForPlay(IssueFiles::OptionsKit()));
    issue.loaded = false; // keep the real progress out of it
    for (NGPage& page : issue.pages) {
        FakeBoardWindow window(wxSize(900, 700));
        const std::string file = ArtifactDir() + "/board-page-" + std::to_string(page.pageNumber);
        if (page.IsLink()) {
            page.board.paths = {{{3, 0}, {2, 0}, {1, 0}, {1, 1}, {1, 2}}};
            for (auto [x, y] : page.board.paths[0]) page.board.grid.At(x, y) = 1;
            PDraw draw(page, info.DisplayTitle(), window);
            const Rendered r = Render(draw, window);
            EXPECT_TRUE(r.image.SaveFile(file + "-link.png", wxBITMAP_TYPE_PNG));
            continue;
        }
        if (page.pageNumber == 3) { // the mushroom in the digital mode too
            GetOptions().CurType = 1;
            NGPage copy = page;
            X3Draw digital(copy, info.DisplayTitle(), window);
            const Rendered d = Render(digital, window);
            EXPECT_TRUE(d.image.SaveFile(file + "-digital.png", wxBITMAP_TYPE_PNG));
            GetOptions().CurType = 0;
        }
        // Half the picture filled, a few marks, so that the board shows its states.
        for (int x = 0; x < page.width; ++x)
            for (int y = 0; y < page.height / 2; ++y) page.board.grid.At(x, y) = page.solution.At(x, y) ? page.solution.At(x, y) : -1;
        NGDraw draw(page, info.DisplayTitle(), window);
        draw.play().Hint(CellRect{});
        draw.play().PointTo(page.DisplayWidth() / 2, page.DisplayHeight() / 2);
        const Rendered r = Render(draw, window);
        EXPECT_GT(r.cell, 5) << page.pageNumber;
        EXPECT_TRUE(r.image.SaveFile(file + ".png", wxBITMAP_TYPE_PNG));
    }
}

// Fitted into windows of every size, the ordinary and the digital board
// keep the author line on the white sheet, with white under it, and inside
// the window: at large cells its text once hung below the sheet.
TEST(Renderer, TheAuthorLineStaysOnTheSheetAtEveryFit)
{
    MessageBoxSink sink; // no box is expected here: any box fails the test
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    ASSERT_TRUE(issue.Load(info, true));
    ASSERT_TRUE(issue.OpenForPlay(IssueFiles::OptionsKit()));
    issue.loaded = false;
    const wxSize windows[] = {{1850, 1040}, {1100, 800}, {700, 480}, {3000, 2000}, {500, 1900}};
    for (int index : {0, 1, 6}) { // the house, the heart, the night
        for (bool digital : {false, true}) {
            for (const wxSize& size : windows) {
                SCOPED_TRACE(testing::Message() << "page " << index + 1 << (digital ? " digital" : "") << " in "
                                                << size.x << "x" << size.y);
                NGPage page = issue.pages[size_t(index)];
                ASSERT_FALSE(page.author.empty());
                FakeBoardWindow window(size);
                GetOptions().CurType = digital ? 1 : 0;
                std::unique_ptr<DrawBase> draw;
                if (digital)
                    draw = std::make_unique<X3Draw>(page, info.DisplayTitle(), window);
                else
                    draw = std::make_unique<NGDraw>(page, info.DisplayTitle(), window);
                const Rendered r = Render(*draw, window);
                GetOptions().CurType = 0;
                EXPECT_LE(window.virtualSize.y, size.y);
                // The author's text: grey pixels (R = G = B) below the grid and its ruler.
                const int from = r.grid.y + draw->CellPos(page.DisplayHeight()) + 1;
                int top = -1, bottom = -1, left = r.image.GetWidth(), right = -1;
                for (int y = from; y < r.image.GetHeight(); ++y)
                    for (int x = 0; x < r.image.GetWidth(); ++x) {
                        const wxColour c = Pixel(r.image, x, y);
                        if (c.Red() == c.Green() && c.Green() == c.Blue() && c.Red() < 200) {
                            if (top < 0) top = y;
                            bottom = y;
                            left = std::min(left, x);
                            right = std::max(right, x);
                        }
                    }
                ASSERT_GE(bottom, 0) << "no author line";
                EXPECT_LT(bottom + 1, size.y) << "the author line leaves the window";
                for (int x = left; x <= right; ++x) {
                    EXPECT_EQ(Pixel(r.image, x, bottom + 1), *wxWHITE) << "under the text at x " << x;
                    if (HasFailure()) break;
                }
                if (HasFailure()) {
                    r.image.SaveFile(ArtifactDir() + "/author-line-failure.png", wxBITMAP_TYPE_PNG);
                    return;
                }
            }
        }
    }
}

// The help book's picture of the board shows the sample's first crossword
// in progress, never solved nor with its keyword: it is this rendering of
// two rows drawn and the hints that follow, kept in the help folder.
TEST(Renderer, TheHelpPictureShowsACrosswordInProgress)
{
    MessageBoxSink sink; // no box is expected here: any box fails the test
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    ASSERT_TRUE(issue.Load(info, true));
    ASSERT_TRUE(issue.OpenForPlay(IssueFiles::OptionsKit()));
    issue.loaded = false;
    NGPage page = issue.pages[0];
    const int saved = GetOptions().TipLevel;
    GetOptions().TipLevel = 3;
    FakeBoardWindow window(wxSize(470, 570));
    NGDraw draw(page, info.DisplayTitle(), window);
    for (int y : {5, page.height - 1})
        for (int x = 0; x < page.width; ++x) page.SetCell(x, y, page.solution.At(x, y) ? 1 : -1);
    draw.play().Hint(CellRect{});
    GetOptions().TipLevel = saved;
    EXPECT_EQ(draw.play().Verdict(), SolutionCheck::NotFinished); // not finished
    EXPECT_EQ(page.title, page.name); // no letter of the keyword shown
    const Rendered r = Render(draw, window);
    const wxString made = wxString::FromUTF8(ArtifactDir() + "/help-board.png");
    ASSERT_TRUE(r.image.SaveFile(made, wxBITMAP_TYPE_PNG));
    wxImage shipped;
    ASSERT_TRUE(shipped.LoadFile(wxString::FromUTF8(std::string(NG_SOURCE_DIR) + "/assets/help/board.png")));
    ASSERT_EQ(shipped.GetSize(), r.image.GetSize()) << "assets/help/board.png is to be " << made.utf8_string();
    int64_t difference = 0;
    for (int y = 0; y < shipped.GetHeight(); ++y)
        for (int x = 0; x < shipped.GetWidth(); ++x)
            difference += std::abs(int(Pixel(shipped, x, y).Red()) - int(Pixel(r.image, x, y).Red()));
    EXPECT_LT(double(difference) / (shipped.GetWidth() * shipped.GetHeight()), 2.0)
        << "assets/help/board.png is to be " << made.utf8_string();
}

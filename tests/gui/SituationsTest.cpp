// The screens readers bring, each run by the test command in its own X
// server and environment (see tests/CMakeLists.txt): a screen at a scale
// factor of 2, a larger desktop text size, a dark theme. Elsewhere these
// tests skip.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "board/DrawBase.h"
#include "model/PlayKit.h"
#include "board/NGCanvas.h"
#include "common/FakeBoardWindow.h"
#include "common/GuiWait.h"
#include "common/IssueFiles.h"
#include "common/ScreenImage.h"
#include "common/UserKeys.h"
#include "gui/MessageBoxSink.h"
#include "library/NGPageDlg.h"
#include "model/NGNumber.h"
#include "settings/NGOptions.h"
#include "settings/OptionsDlg.h"
#include "gui/Toolkit.h"
#include "common/Artifacts.h"
#include <functional>
#include "app/NGFrm.h"
#include "library/NGFileDlg.h"
#include <wx/button.h>
#include <wx/display.h>

namespace {

bool Env(const char* name, const char* value)
{
    const char* set = std::getenv(name);
    return set && std::string(set) == value;
}

wxColour At(const wxImage& img, int x, int y)
{
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

// What the display shows of a rectangle of the screen, in device pixels.
wxImage Screen(const wxRect& device)
{
    return ScreenImage(device);
}

// The sample issue, open for play.
struct Sample {
    MessageBoxSink sink;
    NGNumber issue{sink, GetOptions().UserDir()};
    Sample()
    {
        GetOptions().CurType = 0;
        tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
        EXPECT_TRUE(issue.Load(info, true) && issue.OpenForPlay(IssueFiles::OptionsKit()));
        issue.loaded = false;
    }
};

// The sample's first crossword on a canvas at a fixed cell size.
struct Board {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "situation", wxPoint(0, 0), wxSize(900, 760));
    NGCanvas* canvas = new NGCanvas(frame);
    Board(NGPage& page, int cell)
    {
        frame->Show();
        canvas->SetSize(frame->GetClientSize());
        EXPECT_TRUE(WaitFor([&] { return canvas->IsShownOnScreen() && canvas->GetClientSize().x > 100; }));
        canvas->ShowPage(&page, "t");
        canvas->Zoom(cell);
        Painted(canvas);
    }
    ~Board()
    {
        canvas->ShowPage(nullptr, wxString());
        frame->Destroy();
        EXPECT_TRUE(Gone(frame));
    }
    // The screen rectangle of a clue box, in device pixels.
    wxRect ClueBox(int column, int row, double scale) const
    {
        DrawBase* r = canvas->renderer();
        const wxPoint origin = canvas->ClientToScreen(wxPoint(0, 0));
        const int s = r->cellSize();
        const wxPoint box(r->gridOrigin().x + r->CellPos(column), r->gridOrigin().y - s * (row + 1));
        return wxRect(int((origin.x + box.x) * scale), int((origin.y + box.y) * scale), int(s * scale), int(s * scale));
    }
};

// Rows and columns of the box's inside that hold a dark pixel.
int InkHeight(const wxImage& img)
{
    int top = -1, bottom = -1;
    for (int y = 2; y < img.GetHeight() - 2; ++y)
        for (int x = 2; x < img.GetWidth() - 2; ++x)
            if (img.GetRed(x, y) < 80 && img.GetGreen(x, y) < 80) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace

// At GDK_SCALE=2 the board is drawn at the screen's own pixels: a clue digit
// is twice as tall in device pixels as at a scale of 1, and a box's edge
// goes from one colour to the next with no blur in between.
TEST(Situations, Scale2TheBoardIsSharpAndFullSize)
{
    if (!Env("GDK_SCALE", "2")) GTEST_SKIP() << "run at GDK_SCALE=2 on a 3840 x 2160 screen by the test command";
    Sample sample;
    NGPage& page = sample.issue.pages[0];
    constexpr int kCell = 30;
    // The same box at a scale of 1, drawn into a bitmap.
    FakeBoardWindow plain(wxSize(900, 760));
    NGPage copy = page;
    struct Draw : DrawBase {
        using DrawBase::DrawBase;
        void PrintBoard(wxDC&, int, int, int) override {}
        void DrawCells(wxDC&, const wxRect&) override {}
        void DrawStroke(wxDC&) override {}
    } reference(copy, "t", plain, PlaySession::Kind::Ordinary);
    wxBitmap one(kCell, kCell);
    {
        wxMemoryDC dc(one);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        reference.Layout();
        reference.DrawBox(dc, 0xEFEFEF, 1, false, false, 1, 1, kCell - 1, false);
    }
    const int plainHeight = InkHeight(one.ConvertToImage());
    ASSERT_GT(plainHeight, 5);

    Board board(page, kCell);
    const double scale = board.canvas->GetContentScaleFactor();
    ASSERT_EQ(scale, 2.0);
    // Column 2's last clue: the "11" of the house, one cell high.
    const wxImage box = Screen(board.ClueBox(2, 0, scale));
    ASSERT_TRUE(box.IsOk());
    EXPECT_NEAR(InkHeight(box), 2 * plainHeight, 3) << "a digit twice as tall in device pixels";
    // Along the box's top edge, left of the digits: only the box's own colours.
    std::set<unsigned long> colours;
    for (int y = 0; y < box.GetHeight() / 4; ++y) colours.insert(At(box, box.GetWidth() / 8, y).GetRGB());
    EXPECT_LE(colours.size(), 4u) << "a blurred edge has a colour for every step of the blur";
}

// A larger desktop text size (GDK_DPI_SCALE=1.5) grows the desktop's text,
// not the board's: every clue number stays inside its box.
TEST(Situations, TextScaleEveryDigitStaysInItsBox)
{
    if (!Env("GDK_DPI_SCALE", "1.5")) GTEST_SKIP() << "run at GDK_DPI_SCALE=1.5 by the test command";
    Sample sample;
    NGPage& page = sample.issue.pages[10]; // the alarm clock: two-digit clues
    Board board(page, 24);
    const int s = board.canvas->renderer()->cellSize();
    int checked = 0;
    for (int column = 0; column < page.DisplayWidth(); ++column)
        for (int row = 0; row < int(page.board.clueSides[0][size_t(column)].numbers.size()); ++row) {
            const wxImage box = Screen(board.ClueBox(column, row, 1.0));
            ASSERT_TRUE(box.IsOk());
            // The outermost ring of the box holds no digit's ink.
            for (int i = 0; i < s; ++i)
                for (const wxPoint p : {wxPoint(i, 0), wxPoint(i, s - 1), wxPoint(0, i), wxPoint(s - 1, i)}) {
                    const wxColour c = At(box, p.x, p.y);
                    EXPECT_FALSE(c.Red() < 60 && c.Green() < 60 && c.Blue() < 60)
                        << "column " << column << " number " << row << " spills at " << p.x << "," << p.y;
                    if (HasFailure()) return;
                }
            ++checked;
        }
    EXPECT_GT(checked, 20);
}

namespace {

double Luminance(const wxColour& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
}

double Contrast(const wxColour& a, const wxColour& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Under a dark theme, text the program puts on its own light backgrounds
// keeps its own dark colour: at least 4.5 : 1 against the background, as
// the pixels on screen show it.
TEST(Situations, DarkThemeLabelsOnOwnBackgroundsAreReadable)
{
    if (!Env("GTK_THEME", "Adwaita:dark")) GTEST_SKIP() << "run under GTK_THEME=Adwaita:dark by the test command";
    Sample sample;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "situation", wxPoint(0, 0), wxSize(900, 760));
    frame->Show();
    {
        NGPageDlg dlg(frame, &sample.issue);
        dlg.Show();
        ASSERT_TRUE(WaitUntilPlaced(&dlg));
        Painted(&dlg);
        int labels = 0;
        for (wxWindow* child : dlg.GetChildren()) {
            auto* label = dynamic_cast<wxStaticText*>(child);
            if (!label) continue;
            ++labels;
            const wxImage img = Screen(wxRect(label->GetScreenPosition(), label->GetSize()));
            ASSERT_TRUE(img.IsOk());
            const wxColour background = dlg.GetBackgroundColour();
            double best = 1;
            for (int y = 0; y < img.GetHeight(); ++y)
                for (int x = 0; x < img.GetWidth(); ++x) best = std::max(best, Contrast(At(img, x, y), background));
            EXPECT_GE(best, 4.5) << label->GetLabel().utf8_string();
        }
        EXPECT_GT(labels, 0);
    }
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// On an 800 x 600 screen every dialog fits the work area and every button
// of the settings and of the issue selection is there to press; the main
// window of 640 x 480 keeps its last tool (printing) in view.
TEST(Situations, SmallScreenEveryControlIsReachable)
{
    if (!Env("NG_SCREEN", "small")) GTEST_SKIP() << "run on an 800 x 600 screen by the test command";
    const wxRect work = wxDisplay(0u).GetClientArea();
    ASSERT_LE(work.height, 600);
    auto buttonsInside = [](wxWindow* dialog, const wxRect& area) {
        int buttons = 0;
        std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
            for (wxWindow* child : w->GetChildren()) {
                if (auto* b = dynamic_cast<wxButton*>(child); b && b->IsShown()) {
                    ++buttons;
                    const wxRect r = b->GetScreenRect();
                    EXPECT_TRUE(area.Contains(r)) << b->GetLabel().utf8_string() << " at " << r.x << "," << r.y << " "
                                                  << r.width << "x" << r.height;
                }
                walk(child);
            }
        };
        walk(dialog);
        return buttons;
    };
    auto* frame = new NGFrm();
    frame->Show();
    Toolkit::ShowMaximized(*frame);
    ASSERT_TRUE(WaitUntilPlaced(frame));
    {
        OptionsDlg dlg(frame);
        dlg.CallAfter([&] {
            WaitUntilPlaced(&dlg);
            const wxRect r = dlg.GetScreenRect();
            EXPECT_LE(r.height, work.height) << "settings taller than the screen";
            EXPECT_EQ(buttonsInside(&dlg, work), 2);
            dlg.EndModal(wxID_CANCEL);
        });
        dlg.ShowModal();
    }
    {
        MessageBoxSink sink(frame);
        NGFileDlg dlg(frame, sink);
        dlg.Show();
        ASSERT_TRUE(WaitUntilPlaced(&dlg));
        Painted(&dlg);
        const wxRect r = dlg.GetScreenRect();
        ScreenShot(r.x, r.y, r.width, r.height, "issue-dialog-800.png");
        EXPECT_GE(buttonsInside(&dlg, work.Intersect(r)), 7);
        dlg.Hide();
    }
    frame->Restore();
    frame->SetSize(640, 480);
    ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == wxSize(640, 480); }));
    ASSERT_TRUE(WaitUntilPlaced(frame));
    InputTaken();
    wxWindow* print = frame->ToolButton(NGFrm::ID_PRINT);
    EXPECT_TRUE(print->IsShown());
    EXPECT_LE(print->GetPosition().y + print->GetSize().y, frame->GetClientSize().y) << "the print button is cut off";
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

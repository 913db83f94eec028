#include <filesystem>
#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

#include "gui/MessageBoxSink.h"
#include "model/PlayKit.h"
#include "board/NGCanvas.h"
#include "board/NGDraw.h"
#include "common/Artifacts.h"
#include "common/GuiWait.h"
#include "common/IssueFiles.h"
#include "common/PageXml.h"
#include "common/RealKeys.h"
#include "common/Puzzles.h"
#include "contest/KeyPanel.h"
#include "contest/KeywordDlg.h"
#include "model/NGNumber.h"
#include "settings/NGOptions.h"

namespace {

// A frame holding a canvas that shows one page, with helpers that move the
// real pointer over cells and press real buttons and keys.
class CanvasFixture : public ::testing::Test {
protected:
    void Open(const std::string& xml, int cellSize = 24)
    {
        page = Puzzles::FromElement(xml);
        Show(cellSize);
    }
    void Show(int cellSize)
    {
        GetOptions().ShowShuffleMessage = false;
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(0, 0), wxSize(900, 700));
        canvas = new NGCanvas(frame);
        canvas->askKeyword = [this](DrawBase& renderer) {
            KeywordDlg::Ask(canvas, renderer, [this](KeywordDlg& dlg) {
                ++keywordDialogs;
                if (!typed.empty()) TypeWhenFocused(dlg, dlg.panel(), typed);
                return dlg.ShowModal();
            });
        };
        frame->Show();
        frame->Raise();
        // The frame also holds the palette buttons, so the canvas is sized by hand.
        canvas->SetSize(frame->GetClientSize());
        ASSERT_TRUE(WaitFor([&] { return canvas->IsShownOnScreen() && canvas->GetClientSize().x > 100; }));
        canvas->ShowPage(&page, "test");
        canvas->Zoom(cellSize);
        Painted(canvas);
    }
    void TearDown() override
    {
        wxUIActionSimulator sim;
        for (int key : {WXK_SHIFT, WXK_CONTROL}) sim.KeyUp(key);
        if (frame) {
            frame->Destroy();
            EXPECT_TRUE(Gone(frame));
        }
    }
    // Screen position of the middle of a cell.
    wxPoint At(int x, int y) const
    {
        DrawBase* r = canvas->renderer();
        const wxPoint view = canvas->GetViewStart() * r->cellSize();
        const wxPoint p = r->gridOrigin() + wxPoint(r->CellPos(x) + r->cellSize() / 2, r->CellPos(y) + r->cellSize() / 2) - view;
        return canvas->ClientToScreen(p);
    }
    void Drag(int x0, int y0, int x1, int y1, int button = wxMOUSE_BTN_LEFT)
    {
        wxUIActionSimulator sim;
        PointerTo(At(x0, y0) + wxPoint(1, 1)); // a real move, also when the pointer is already there
        PointerTo(At(x0, y0));
        sim.MouseDown(button);
        WaitFor([&] { return canvas->renderer()->Stroke() != PlaySession::Stroke::None; });
        PointerTo(At(x1, y0));
        PointerTo(At(x1, y1));
        sim.MouseUp(button);
        WaitFor([&] { return canvas->renderer()->Stroke() == PlaySession::Stroke::None; });
        InputTaken();
    }
    static void Key(wxWindow& target, int key)
    {
        wxKeyEvent ev(wxEVT_KEY_DOWN);
        ev.m_keyCode = key;
        ev.m_uniChar = key < 0x80 || key > 0x300 ? key : 0;
        ev.SetEventObject(&target);
        target.GetEventHandler()->ProcessEvent(ev);
    }
    std::string Row(int y) const { return Puzzles::BoardRow(page, y); }

    NGPage page;
    wxFrame* frame = nullptr;
    NGCanvas* canvas = nullptr;
    int keywordDialogs = 0;
    std::vector<int> typed;
};

struct TipLevel {
    explicit TipLevel(int level) : saved(GetOptions().TipLevel) { GetOptions().TipLevel = level; }
    ~TipLevel() { GetOptions().TipLevel = saved; }
    int saved;
};

} // namespace

TEST_F(CanvasFixture, StrokesWithTheRealPointer)
{
    TipLevel none(0);
    Open(PageXml("sizex=\"8\" sizey=\"6\"", std::string(48, '1')));
    Drag(2, 1, 2, 1);
    EXPECT_EQ(Row(1), "00100000"); // a click paints exactly that cell
    Drag(0, 0, 5, 2);
    EXPECT_EQ(Row(0), "11111100"); // diagonal: the longer leg
    EXPECT_EQ(Row(2), "00000000");
    Drag(7, 2, 5, 4);
    EXPECT_EQ(Row(3), "00000001"); // a tie is vertical
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_SHIFT);
    InputTaken();
    Drag(0, 3, 2, 4);
    sim.KeyUp(WXK_SHIFT);
    InputTaken();
    EXPECT_EQ(Row(4), "11100001"); // Shift: the rectangle
    Drag(0, 5, 3, 5, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Row(5), "xxxx0000"); // the right button marks empty
}

TEST_F(CanvasFixture, CtrlClickPicksAColourAndCtrlKeysZoom)
{
    TipLevel none(0);
    Open(PageXml("sizex=\"4\" sizey=\"2\" usedcolcount=\"3\"", "12301230"));
    page.board.grid.At(2, 0) = 3;
    ++page.board.revision;
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_CONTROL);
    InputTaken();
    PointerTo(At(2, 0));
    sim.MouseClick();
    InputTaken();
    sim.KeyUp(WXK_CONTROL);
    InputTaken();
    EXPECT_EQ(page.currentColour, 3);
    EXPECT_EQ(Row(0), "0030"); // nothing painted
    EXPECT_TRUE(canvas->PaletteButton(0)->IsShown());
    // The current colour's button looks pressed, in its own colour: what
    // the screen shows in its middle is the colour itself, never dimmed.
    for (int k : {1, 3}) {
        wxBitmapButton* button = canvas->PaletteButton(k - 1);
        EXPECT_TRUE(button->IsEnabled());
        Painted(button);
        const wxRect r = button->GetScreenRect();
        wxBitmap shot(r.width, r.height);
        {
            wxScreenDC screen;
            wxMemoryDC mem(shot);
            mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
        }
        const wxImage img = shot.ConvertToImage();
        const uint32_t q = page.colours[k];
        const wxColour want(q & 0xFF, q >> 8 & 0xFF, q >> 16 & 0xFF);
        int exact = 0;
        for (int x = 0; x < r.width; ++x)
            for (int y = 0; y < r.height; ++y)
                exact += wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)) == want;
        EXPECT_GT(exact, r.width * r.height / 4) << "colour " << k;
    }

    canvas->Zoom(1);
    canvas->SetFocus();
    wxKeyEvent minus(wxEVT_KEY_DOWN);
    minus.m_keyCode = '-';
    minus.SetControlDown(true);
    canvas->GetEventHandler()->ProcessEvent(minus);
    EXPECT_EQ(canvas->renderer()->fixedCellSize(), 0); // back to fitting the window
    EXPECT_GT(canvas->renderer()->cellSize(), 1);
    wxKeyEvent plus(wxEVT_KEY_DOWN);
    plus.m_keyCode = '=';
    plus.SetControlDown(true);
    const int fitted = canvas->renderer()->cellSize();
    canvas->GetEventHandler()->ProcessEvent(plus);
    EXPECT_EQ(canvas->renderer()->cellSize(), fitted + 1);
}

TEST_F(CanvasFixture, FinishingTheBoardAsksForTheKeyword)
{
    TipLevel none(0);
    Open(PageXml("sizex=\"3\" sizey=\"1\" name=\"К\xD0\x82Т\"", "101"));
    Drag(0, 0, 0, 0);
    Drag(2, 0, 2, 0);
    EXPECT_EQ(keywordDialogs, 0); // cell 1 still undecided
    typed = {WXK_ESCAPE};
    Drag(1, 0, 1, 0, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(keywordDialogs, 1); // finished: the dialog opens
    EXPECT_EQ(Row(0), "1x1");
    Drag(1, 0, 1, 0, wxMOUSE_BTN_RIGHT); // a clearing stroke never asks
    EXPECT_EQ(Row(0), "101");
    EXPECT_EQ(keywordDialogs, 1);
    Drag(1, 0, 1, 0, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Row(0), "1x1");
    EXPECT_EQ(keywordDialogs, 2);

    // Typed on the Latin layout: Q is й; accepted, it becomes the title.
    typed = {'Q', WXK_RETURN}; // the cursor starts on the hidden letter
    canvas->ShowKeyword(true);
    EXPECT_EQ(page.title, wxString::FromUTF8("КйТ"));
    EXPECT_TRUE(page.modified);
    Drag(1, 0, 1, 0, wxMOUSE_BTN_RIGHT);
    Drag(1, 0, 1, 0, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(keywordDialogs, 3); // no letter hidden any more: not asked again
}

// A crossword whose name hides no letter (no Russian word to guess: "Logo
// 42") ends as the others do: the "решён" panel comes up, says nothing is to
// be typed, and Enter closes it leaving the name as it was.
TEST_F(CanvasFixture, ACrosswordWithNothingToGuessEndsSolvedToo)
{
    TipLevel none(0);
    Open(PageXml("sizex=\"2\" sizey=\"1\" name=\"Logo 42\"", "10"));
    Drag(0, 0, 0, 0);
    EXPECT_EQ(keywordDialogs, 0);
    typed = {WXK_RETURN};
    Drag(1, 0, 1, 0, wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(WaitFor([&] { return keywordDialogs == 1; })) << "no \"решён\" at the end";
    EXPECT_EQ(page.title, "Logo 42");
}

TEST_F(CanvasFixture, ASampleCrosswordSolvedWithMouseAndKeys)
{
    TipLevel full(3);
    MessageBoxSink sink; // no box is expected here: any box fails the test
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    ASSERT_TRUE(issue.Load(info, true) && issue.OpenForPlay(IssueFiles::OptionsKit()));
    issue.loaded = false;
    page = issue.pages[0]; // the house, 13 x 15
    page.PrepareForPlay();
    Show(24);

    // Undo and redo from the keyboard.
    Drag(0, 14, 12, 14);
    EXPECT_EQ(Row(14), "1111111111111");
    canvas->SetFocus();
    wxUIActionSimulator sim;
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return page.BoardCell(0, 14) == 0; }));
    sim.Char('y', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return page.BoardCell(0, 14) == 1; }));

    // Marks mode through the renderer: provisional, then accepted.
    canvas->renderer()->play().SetMarksMode(true);
    Drag(1, 5, 12, 5); // the eaves: row 5, columns 1 to 12
    EXPECT_EQ(page.BoardCell(5, 5), 0);
    canvas->renderer()->play().AcceptMarks();
    EXPECT_EQ(page.BoardCell(5, 5), 1);

    // Every other run of the picture, row by row, with hints after each.
    typed = {'B', WXK_RETURN}; // и on the first hidden letter: the second stays open
    for (int y = 0; y < page.height && keywordDialogs == 0; ++y) {
        for (int x = 0; x < page.width && keywordDialogs == 0;) {
            if (page.solution.At(x, y) == 0 || page.BoardCell(x, y) == 1) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < page.width && page.solution.At(end + 1, y) != 0) ++end;
            Drag(x, y, end, y);
            x = end + 1;
        }
    }
    EXPECT_EQ(canvas->renderer()->play().Verdict(), SolutionCheck::Solved);
    EXPECT_EQ(keywordDialogs, 1);
    EXPECT_EQ(page.title, wxString::FromUTF8("ДиМЂК"));

    // A picture of the window for a person to look at.
    const wxRect r(frame->GetScreenPosition(), frame->GetSize());
    wxBitmap shot(r.width, r.height);
    {
        wxMemoryDC mem(shot);
        wxScreenDC screen;
        mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    }
    shot.SaveFile(wxString::FromUTF8(ArtifactDir() + "/canvas-solved.png"), wxBITMAP_TYPE_PNG);
}

TEST_F(CanvasFixture, KeywordDialogKeysAndButtons)
{
    Open(PageXml("sizex=\"1\" sizey=\"1\" name=\"\xD0\x82\xD0\x82\"", "1"));
    wxBitmap picture(20, 20);
    {
        KeywordDlg dlg(canvas, 0, wxString::FromUTF8("ЂЂ"), wxString::FromUTF8("ЂЂ"), picture);
        TypeWhenFocused(dlg, dlg.panel(), {WXK_ESCAPE});
        EXPECT_EQ(dlg.ShowModal(), KeywordDlg::kEscaped);
    }
    {
        KeywordDlg dlg(canvas, 1, wxString::FromUTF8("ЂЂ"), wxString::FromUTF8("ЂЂ"), picture);
        dlg.CallAfter([&dlg] {
            Key(*dlg.panel(), 0x0416); // Ж, typed as ж
            Key(*dlg.panel(), '`');    // ё
            wxMouseEvent click(wxEVT_LEFT_DOWN);
            click.SetPosition(dlg.panel()->OkButton().GetPosition() + wxPoint(5, 5));
            dlg.panel()->GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(dlg.ShowModal(), KeywordDlg::kAccepted);
        EXPECT_EQ(dlg.ResultText(), wxString::FromUTF8("жё"));
    }
}

TEST_F(CanvasFixture, ShuffleMessageLinkSwitchesItselfOff)
{
    Open(PageXml("sizex=\"3\" sizey=\"1\"", "101"));
    NGPage mixed = Puzzles::FromElement(PageXml("sizex=\"4\" sizey=\"1\"", "1011", "<line number=\"0\" dest=\"1\" mixed=\"1\"/>"));
    int shown = 0;
    canvas->runShuffleDialog = [&](wxDialog& dlg) {
        ++shown;
        dlg.CallAfter([&dlg] {
            for (wxWindow* child : dlg.GetChildren())
                if (auto* html = wxDynamicCast(child, wxHtmlWindow)) {
                    wxHtmlLinkEvent click(html->GetId(), wxHtmlLinkInfo("."));
                    click.SetEventObject(html);
                    html->GetEventHandler()->ProcessEvent(click);
                }
        });
        return dlg.ShowModal();
    };
    GetOptions().ShowShuffleMessage = true;
    canvas->ShowPage(&mixed, "t");
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(GetOptions().ShowShuffleMessage);
    canvas->ShowPage(&mixed, "t");
    EXPECT_EQ(shown, 1); // not again
    canvas->ShowPage(&page, "t");
}

// On screen the message shows all its text, the link in the last paragraph
// included, without scrolling; Esc closes it and it comes again next time.
TEST_F(CanvasFixture, ShuffleMessageFitsItsTextAndClosesOnEsc)
{
    Open(PageXml("sizex=\"3\" sizey=\"1\"", "101"));
    NGPage mixed = Puzzles::FromElement(PageXml("sizex=\"4\" sizey=\"1\"", "1011", "<line number=\"0\" dest=\"1\" mixed=\"1\"/>"));
    int result = 0;
    wxSize client, content;
    canvas->runShuffleDialog = [&](wxDialog& dlg) {
        wxTimer esc, deadline;
        esc.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* child : dlg.GetChildren())
                if (auto* html = wxDynamicCast(child, wxHtmlWindow)) {
                    client = html->GetClientSize();
                    content = html->GetVirtualSize();
                }
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        deadline.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dlg.EndModal(999); });
        esc.StartOnce(500);
        deadline.StartOnce(8000);
        result = dlg.ShowModal();
        return result;
    };
    GetOptions().ShowShuffleMessage = true;
    canvas->ShowPage(&mixed, "t");
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_GE(client.x, 400);
    EXPECT_GE(client.y, 200);
    EXPECT_LE(content.y, client.y) << "the text needs scrolling";
    EXPECT_TRUE(GetOptions().ShowShuffleMessage);
    GetOptions().ShowShuffleMessage = false;
    canvas->ShowPage(&page, "t");
}

TEST_F(CanvasFixture, ContestIndicatorFollowsTheAnswer)
{
    TipLevel none(0);
    Open(PageXml("sizex=\"5\" sizey=\"1\" konkurs=\"2\" letters=\"\xD0\x9C\xD0\x9E\xD0\xA0\xD0\x95\" "
                 "ciphers=\"00000100020003000000\"",
                 "11111"));
    canvas->Refresh();
    ASSERT_TRUE(WaitFor([&] { return canvas->Indicator()->IsShown(); }));
    EXPECT_EQ(canvas->IndicatorText(), wxString::FromUTF8("МОРЕ----"));
    Drag(1, 0, 1, 0);
    ASSERT_TRUE(WaitFor([&] { return canvas->IndicatorText() == wxString::FromUTF8("МОРЕ-+--"); }));
    NGPage plain = Puzzles::FromElement(PageXml("sizex=\"2\" sizey=\"1\"", "10"));
    canvas->ShowPage(&plain, "t");
    EXPECT_FALSE(canvas->Indicator()->IsShown());
    canvas->ShowPage(nullptr, "t"); // the local page goes away first
}

#include <filesystem>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/log.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/process.h>
#include <wx/snglinst.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/spinctrl.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "base/AtomicFile.h"
#include "gui/MessageBoxSink.h"
#include "gui/ModalGuard.h"
#include "app/NGFrm.h"
#include "app/SingleInstance.h"
#include "app/ToolTable.h"
#include "app/TutorPanel.h"
#include "solver/Tutor.h"
#include "gui/Toolkit.h"
#include "board/Assets.h"
#include "board/BoardGeometry.h"
#include "board/NGCanvas.h"
#include "board/NGDraw.h"
#include "common/Artifacts.h"
#include "common/EditorInput.h"
#include "common/ExpectBox.h"
#include "common/GuiWait.h"
#include "common/RealBoxAnswerer.h"
#include <wx/choice.h>
#include "common/Puzzles.h"
#include "common/RealKeys.h"
#include "common/IssueFiles.h"
#include "common/TempDir.h"
#include "common/UserScript.h"
#include "common/UserKeys.h"
#include "contest/KeyPanel.h"
#include "contest/KeywordDlg.h"
#include "library/EditorCanvas.h"
#include "library/EditorDlg.h"
#include "library/IssueLibrary.h"
#include "library/PageCanvas.h"
#include "library/PersonalIssue.h"
#include "library/RandomCrosswords.h"
#include "library/RandomDlg.h"
#include "model/PlayKit.h"
#include "common/OpenDialogs.h"
#include "common/RecordingSink.h"
#include "library/NGFileDlg.h"
#include "library/NGPageDlg.h"
#include "library/tcNumberTree.h"
#include "model/NGNumber.h"
#include "model/NonPuzzle.h"
#include "model/SolutionCheck.h"
#include "model/SolvedStatus.h"
#include "model/SolveStatistics.h"
#include "library/StatsChart.h"
#include "library/StatsDlg.h"
#include "settings/NGOptions.h"

#include "common/AppWindows.h"

using namespace AppWindows;

TEST(App, SolveSaveQuitAndFindItAllAgain)
{
    Tip tips;
    GetOptions().CurType = 0;
    GetOptions().ShowShuffleMessage = false;
    const tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    GetOptions().LastNumber = int32_t(info.IdentifierNumber());
    Grid board;
    std::array<std::vector<ClueLine>, 2> clues;
    {
        NGFrm* frame = OpenFrame();
        frame->ChooseIssue();
        ASSERT_NE(frame->issue(), nullptr);
        NGCanvas* canvas = frame->canvas();
        ASSERT_NE(canvas->renderer(), nullptr);
        NGPage& page = canvas->renderer()->page();
        ASSERT_EQ(&page, &frame->issue()->pages[0]);
        frame->runKeywordDialog = [](KeywordDlg& dlg) {
            // о and ь on the Latin layout, typed on the real keyboard: the cursor steps over М itself
            TypeWhenFocused(dlg, dlg.panel(), {'J', 'M', WXK_RETURN});
            return dlg.ShowModal();
        };
        Shot(frame, "main-mode-0.png");
        FillPicture(canvas, page);
        ASSERT_TRUE(WaitFor([&] { return page.title != page.name; }));
        EXPECT_EQ(page.title, wxString::FromUTF8("ДоМьК"));
        board = page.board.grid;
        clues = page.board.clueSides;
        frame->Command(NGFrm::ID_SAVE); // Ctrl+S
        frame->Command(NGFrm::ID_SCALE);
        Shot(frame, "main-mode-1.png");
        frame->Command(NGFrm::ID_BACK);
        frame->Command(NGFrm::ID_MARKS); // Tab
        EXPECT_EQ(frame->toolMode(), 2);
        Shot(frame, "main-mode-2.png");
        frame->Command(NGFrm::ID_BACK);
        frame->Destroy(); // quitting saves too
        EXPECT_TRUE(Gone(frame));
    }
    EXPECT_EQ(SolvedStatus::Load(SolvedStatus::PathIn(GetOptions().UserDir())).Get(int32_t(info.IdentifierNumber())),
              wxString::FromUTF8("решено: 1 из 11"));
    NGFrm* again = OpenFrame();
    again->ChooseIssue();
    ASSERT_NE(again->canvas()->renderer(), nullptr);
    NGPage& page = again->canvas()->renderer()->page();
    EXPECT_EQ(page.board.grid, board);
    EXPECT_EQ(page.board.clueSides, clues);
    EXPECT_EQ(page.title, wxString::FromUTF8("ДоМьК"));
    again->Destroy();
    EXPECT_TRUE(Gone(again));
}

// A save that fails (here the progress file's place is taken by a folder,
// which stops root too) is said once with the file and the reason; Ctrl+S
// says it again; quitting asks before the progress is lost.
TEST(App, FailedSavesAreSaidOnceAndQuittingAsks)
{
    NGFrm* frame = OpenSample();
    ASSERT_NE(frame->canvas()->renderer(), nullptr);
    Drag(frame->canvas(), 0, 0, 0);
    ASSERT_TRUE(frame->issue()->AnyModified());
    const std::string progress = frame->issue()->progressPath.utf8_string();
    std::filesystem::remove(progress);
    std::filesystem::create_directory(progress);

    BoxLog log;
    // On a loaded display a key pressed right after the window manager
    // hands the window back is at times lost; a reader would press again,
    // and so does the test, a box at a time.
    auto pressCtrlS = [&](size_t boxes) {
        for (int tries = 0; tries < 3 && log.shown.size() < boxes; ++tries) {
            frame->Raise();
            EXPECT_TRUE(WaitFor([&] { return frame->IsActive(); }, 8000));
            PressOn(frame->canvas(), 's', wxMOD_CONTROL); // once the X server sends keys to the window
            WaitFor([&] { return log.shown.size() == boxes; }, 4000);
        }
        if (log.shown.size() != boxes)
            ADD_FAILURE() << "no box after three presses: enabled " << frame->IsEnabled() << ", active "
                          << frame->IsActive() << ", keys to \"" << UserKeys::FocusTitle() << "\"";
    };
    wxTEST_DIALOG(pressCtrlS(1), ExpectBox(log));
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0].caption, "Ошибка!");
    EXPECT_EQ(log.shown[0].text.rfind("Не удалось сохранить ход решения в файл\n" + progress + "\n\nПричина: ", 0), 0u)
        << log.shown[0].text;
    EXPECT_GT(log.shown[0].text.size(), progress.size() + 80); // the system's reason follows

    frame->autosave().Notify(); // the timer's tick: the same failure is not said again
    InputTaken();
    wxTEST_DIALOG(pressCtrlS(2), ExpectBox(log)); // asked for by the user: said again

    bool closed = true;
    wxTEST_DIALOG(closed = frame->Close(), ExpectBox(log), ExpectBox(log, wxID_NO));
    EXPECT_FALSE(closed);
    ASSERT_EQ(log.asked.size(), 1u);
    EXPECT_EQ(log.asked[0].text, "Ход решения не сохранён и будет потерян.\nВсё равно выйти?");
    EXPECT_TRUE(frame->IsShown());

    std::filesystem::remove(progress);
    EXPECT_TRUE(frame->Close()); // the save works again: no question
    EXPECT_TRUE(Gone(frame));
    EXPECT_TRUE(std::filesystem::is_regular_file(progress));
}

// A comfortable size far too large (as a hand-edited ng.ini may hold) and
// Ctrl + + pressed on: the cell stops at the bound and the board still draws.
TEST(App, ZoomStopsAtTheImageBudget)
{
    NGFrm* frame = OpenSample();
    DrawBase* r = frame->canvas()->renderer();
    ASSERT_NE(r, nullptr);
    const wxSize total = r->TotalSize();
    const int bound = BoardGeometry::MaxCellSize(r->page().width, r->page().height, total.x, total.y, true);
    const int32_t saved = GetOptions().ComfortSize;
    GetOptions().ComfortSize = 5000;
    frame->Command(NGFrm::ID_COMFORT);
    GetOptions().ComfortSize = saved;
    EXPECT_EQ(r->cellSize(), bound);
    frame->canvas()->SetFocus();
    for (int i = 0; i < 3; ++i) wxUIActionSimulator().Char('+', wxMOD_CONTROL);
    InputTaken();
    EXPECT_EQ(r->cellSize(), bound);
    const wxSize virt = frame->canvas()->GetVirtualSize();
    EXPECT_LE(int64_t(virt.x) * virt.y, BoardGeometry::kImagePixels);
    frame->canvas()->Refresh();
    frame->canvas()->Update();
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// The fit sizes show the whole sheet with nothing to scroll in the fitted
// direction, and a stroke along the last row (and the last column) with the
// real pointer paints its whole run: nothing scrolls under the pointer.
TEST(App, FittingShowsTheWholeSheetAndTheLastRowPaints)
{
    GetOptions().CurType = 0;
    GetOptions().ShowShuffleMessage = false;
    GetOptions().AutoScroll = true;
    const tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    GetOptions().LastNumber = int32_t(info.IdentifierNumber());
    NGFrm* frame = OpenFrame();
    frame->ChooseIssue();
    NGCanvas* canvas = frame->canvas();
    DrawBase* r = canvas->renderer();
    ASSERT_NE(r, nullptr);
    NGPage& page = r->page();
    ASSERT_TRUE(WaitUntilPlaced(frame));
    const wxSize client = canvas->GetClientSize(), virt = canvas->GetVirtualSize();
    EXPECT_LE(virt.x, client.x);
    EXPECT_LE(virt.y, client.y);
    Shot(frame, "main-fit.png");

    const int last = page.height - 1;
    Drag(canvas, 0, last, page.width - 1);
    EXPECT_EQ(canvas->GetViewStart(), wxPoint(0, 0));
    for (int x = 0; x < page.width; ++x) EXPECT_EQ(page.BoardCell(x, last), 1) << x;

    // The fit buttons of the zoom mode, pressed with the real pointer.
    auto click = [](wxWindow* button) {
        ASSERT_TRUE(WaitFor([&] { return button->IsShownOnScreen(); }));
        PointerTo(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        wxUIActionSimulator().MouseClick();
        InputTaken();
    };
    click(frame->ToolButton(NGFrm::ID_SCALE));
    EXPECT_EQ(frame->toolMode(), 1);
    for (int id : {int(NGFrm::ID_FIT_VERTICAL), int(NGFrm::ID_FIT_HORIZONTAL)}) {
        click(frame->ToolButton(id));
        EXPECT_NE(canvas->renderer()->fixedCellSize(), 0) << "the button fitted one direction";
        const wxSize c = canvas->GetClientSize(), v = canvas->GetVirtualSize();
        if (id == NGFrm::ID_FIT_VERTICAL)
            EXPECT_LE(v.y, c.y) << "fit height: the bottom ruler and the author line stay in view";
        else
            EXPECT_LE(v.x, c.x) << "fit width";
    }
    Shot(frame, "main-fit-width.png");
    frame->Command(NGFrm::ID_FIT);
    GetOptions().AutoScroll = false;
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

namespace {

// Where a colour shows on the board on the screen, read off the whole of the
// canvas: the board's virtual pixels it covers. A check of one row then
// says where the colour went instead when it is not there.
struct SeenOnBoard {
    int count = 0;
    wxRect box; // virtual pixels
};

SeenOnBoard SeenOnTheBoard(NGCanvas* canvas, const wxColour& colour)
{
    Painted(canvas);
    const wxImage img = ScreenImage(wxRect(canvas->ClientToScreen(wxPoint(0, 0)), canvas->GetClientSize()));
    SeenOnBoard seen;
    if (!img.IsOk()) return seen;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) == colour.Red() && img.GetGreen(x, y) == colour.Green() &&
                img.GetBlue(x, y) == colour.Blue()) {
                ++seen.count;
                seen.box.Union(wxRect(canvas->CalcUnscrolledPosition(wxPoint(x, y)), wxSize(1, 1)));
            }
    return seen;
}

// The colour shows on the screen over a row of the board, and nowhere else:
// more of it than the row is wide, all within the row and its frame.
::testing::AssertionResult ShownOverRow(NGCanvas* canvas, int row, const wxColour& colour)
{
    DrawBase* r = canvas->renderer();
    NGPage& page = r->page();
    const wxRect line = r->LineRect(1, row, 0, page.DisplayWidth() - 1);
    wxRect around = line;
    around.Inflate(r->cellSize() / 4);
    const SeenOnBoard seen = SeenOnTheBoard(canvas, colour);
    if (seen.count > line.width && around.Contains(seen.box)) return ::testing::AssertionSuccess();
    const wxPoint at = canvas->ClientToScreen(wxPoint(0, 0));
    const wxSize client = canvas->GetClientSize();
    const wxPoint view = canvas->GetViewStart();
    return ::testing::AssertionFailure()
           << seen.count << " pixels in " << seen.box.x << "," << seen.box.y << " " << seen.box.width << "x"
           << seen.box.height << "; row " << line.x << "," << line.y << " " << line.width << "x" << line.height
           << "; cell " << r->cellSize() << ", view " << view.x << "," << view.y << ", canvas at " << at.x << ","
           << at.y << " " << client.x << "x" << client.y;
}

} // namespace

// "Подсказать ход" on the path a reader takes: the button with the real
// pointer, F2 on the real keyboard; where, why and the step itself read off
// the screen; undo takes the step back; a mistake is said first and the
// way back to the last good state is a button.
TEST(App, TheTutorShowsWhereThenWhyThenTakesTheStep)
{
    NGFrm* frame = OpenSample();
    NGCanvas* canvas = frame->canvas();
    DrawBase* r = canvas->renderer();
    ASSERT_NE(r, nullptr);
    NGPage& page = r->page();
    TutorPanel* tutor = frame->tutor();
    frame->runKeywordDialog = [](KeywordDlg&) { return wxID_CANCEL; };
    frame->Raise();
    canvas->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return UserKeys::ActiveTitle() == "Сетчатик - Японский 2.8"; }, 5000));
    const int w = page.DisplayWidth(), last = page.DisplayHeight() - 1;
    const wxRect row = r->LineRect(1, last, 0, w - 1);
    EXPECT_EQ(SeenOnTheBoard(canvas, DrawBase::kTutorColour).count, 0);

    wxBitmapButton* button = frame->ToolButton(NGFrm::ID_TUTOR);
    ASSERT_TRUE(button->IsShown());
    EXPECT_EQ(button->GetToolTipText(), wxString::FromUTF8(" подсказать ход [F2] "));
    UserScript::Click(button);
    ASSERT_TRUE(WaitFor([&] { return tutor->IsShownOnScreen(); }, 3000));
    // The simplest step of the first crossword: its last row, one block of 13.
    EXPECT_TRUE(WaitFor([&] { return tutor->Text() == wxString::FromUTF8("Посмотрите на строку 15. F2 — почему"); }))
        << tutor->Text();
    Shot(frame, "tutor-where.png");
    // Read off the screen once it is painted there: a loaded machine paints late.
    WaitFor([&] { return ShownOverRow(canvas, last, DrawBase::kTutorColour); }, 3000);
    EXPECT_TRUE(ShownOverRow(canvas, last, DrawBase::kTutorColour));
    EXPECT_EQ(SeenOnTheBoard(canvas, wxColour(0, 110, 220)).count, 0);
    // The frame of the last row leaves the ruler's digits below it alone.
    const wxRect ruler(canvas->CalcScrolledPosition(wxPoint(row.x, row.GetBottom() + 3)), wxSize(row.width, 10));
    EXPECT_EQ(ScreenPixelsOf(canvas, ruler, DrawBase::kTutorColour), 0);
    // The strip does not cover the row it speaks of (a row at the foot of
    // the window moves it to the top).
    const wxRect rowOnScreen(canvas->ClientToScreen(canvas->CalcScrolledPosition(row.GetPosition())),
                             row.GetSize());
    EXPECT_FALSE(tutor->GetScreenRect().Intersects(rowOnScreen)) << tutor->GetScreenRect().y << " " << rowOnScreen.y;

    wxUIActionSimulator sim;
    auto f2 = [&] {
        PressOn(canvas, WXK_F2);
    };
    f2();
    EXPECT_EQ(tutor->Text(),
              wxString::FromUTF8("Блок 13 в строке 15: при любом его положении клетки 1–13 закрашены. F2 — сделать"));
    // The block's two places.
    WaitFor([&] { return ShownOverRow(canvas, last, wxColour(0, 110, 220)); }, 3000);
    EXPECT_TRUE(ShownOverRow(canvas, last, wxColour(0, 110, 220)));
    const size_t steps = page.board.undoStack.size();
    f2();
    for (int x = 0; x < w; ++x) EXPECT_EQ(page.BoardCell(x, last), 1) << x;
    EXPECT_EQ(page.tutorSteps, 1);
    EXPECT_EQ(page.board.undoStack.size(), steps + 1);
    EXPECT_EQ(SeenOnTheBoard(canvas, DrawBase::kTutorColour).count, 0);
    Shot(frame, "tutor-step.png");
    // Ctrl+Z on the keyboard takes the step back.
    PressOn(canvas, 'Z', wxMOD_CONTROL);
    EXPECT_EQ(page.BoardCell(0, last), 0);

    // A mistake: the reader fills a cell the picture leaves empty.
    int wrong = 0;
    while (page.SolutionCell(wrong, 0) > 0) ++wrong;
    Drag(canvas, wrong, 0, wrong);
    ASSERT_EQ(page.BoardCell(wrong, 0), 1);
    f2();
    EXPECT_TRUE(tutor->Text().StartsWith(wxString::FromUTF8("На поле "))) << tutor->Text();
    ASSERT_TRUE(tutor->returnButton()->IsShownOnScreen());
    EXPECT_EQ(tutor->returnButton()->GetLabel(), wxString::FromUTF8("Вернуться к последнему верному ходу"));
    Shot(frame, "tutor-mistakes.png");
    UserScript::Click(tutor->returnButton());
    ASSERT_TRUE(WaitFor([&] { return page.BoardCell(wrong, 0) == 0; }, 3000));
    EXPECT_EQ(Tutor::Mistakes(Tutor::FromPage(page)), 0);
    EXPECT_TRUE(tutor->Text().StartsWith(wxString::FromUTF8("Поле возвращено к последнему верному ходу")));

    // To the end by the command; the keyword is not entered: the strip says
    // how long it took and how many steps the tutor did.
    for (int i = 0; i < 3000 && SolutionCheck::Strict(page) != SolutionCheck::Solved; ++i)
        frame->Command(NGFrm::ID_TUTOR_KEY);
    InputTaken();
    EXPECT_EQ(SolutionCheck::Strict(page), SolutionCheck::Solved);
    EXPECT_TRUE(tutor->Text().StartsWith(wxString::FromUTF8("Решено за "))) << tutor->Text();
    EXPECT_TRUE(tutor->Text().EndsWith(wxString::Format(wxString::FromUTF8(", подсказок: %d"), page.tutorSteps)))
        << tutor->Text();
    EXPECT_GT(page.tutorSteps, 20);
    Shot(frame, "tutor-solved.png");
    // The time it took stays: F2 a while later says the same, and the
    // progress keeps it.
    const wxString solvedText = tutor->Text();
    ASSERT_GE(page.solvedSeconds, 0);
    const long t0 = wxGetLocalTime();
    ASSERT_TRUE(WaitFor([&] { return wxGetLocalTime() >= t0 + 2; }, 5000));
    PressOn(canvas, WXK_F2);
    EXPECT_EQ(tutor->Text(), solvedText);
    frame->Command(NGFrm::ID_SAVE);
    const std::string kept = TempDir::ReadFile((frame->issue()->progressPath + ".tutor").utf8_string());
    EXPECT_NE(kept.find("time 0 " + std::to_string(page.playedSeconds) + " " + std::to_string(page.solvedSeconds) + "\n"),
              std::string::npos)
        << kept;

    // Not for the digital mode.
    canvas->ShowPage(&page, wxString(), true);
    frame->Command(NGFrm::ID_TUTOR);
    EXPECT_EQ(tutor->Text(), wxString::FromUTF8("Подсказка хода недоступна для этого кроссворда"));
    canvas->ShowPage(nullptr, wxString());
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

TEST(App, TheTutorsWordsForASolvedCrossword)
{
    struct Case {
        long seconds;
        int steps;
        const char* text;
    } cases[] = {{0, 0, "Решено за 0:00, подсказок: 0"},
                 {751, 3, "Решено за 12:31, подсказок: 3"},
                 {3723, 1, "Решено за 1:02:03, подсказок: 1"},
                 {-1, 2, "Решено, подсказок: 2"}};
    for (const Case& c : cases) EXPECT_EQ(TutorCoach::SolvedText(c.seconds, c.steps), c.text);
    // The help names the command and its key.
    const std::string help = TempDir::ReadFile(std::string(NG_SOURCE_DIR) + "/assets/help/solving.html");
    EXPECT_NE(help.find("Подсказать ход"), std::string::npos);
    EXPECT_NE(help.find("<b>F2</b>"), std::string::npos);
}

TEST(App, TheMainWindowsKeysOnTheKeyboard)
{
    NGFrm* frame = OpenSample();
    NGCanvas* canvas = frame->canvas();
    DrawBase* r = canvas->renderer();
    ASSERT_NE(r, nullptr);
    NGPage& page = r->page();
    // Keys go to the window the manager made active: this one, shown and placed.
    ASSERT_TRUE(WaitUntilPlaced(frame, 10000));
    frame->Raise();
    canvas->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return UserKeys::ActiveTitle() == "Сетчатик - Японский 2.8"; }, 5000));
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == canvas; }, 5000));
    wxUIActionSimulator sim;
    auto press = [&](int key) {
        PressOn(canvas, key);
    };
    press(WXK_TAB);
    EXPECT_EQ(frame->toolMode(), 2);
    EXPECT_TRUE(r->play().marksMode());
    Drag(canvas, 0, 14, 2); // marks on the last row
    EXPECT_EQ(page.BoardCell(1, 14), 0);
    press(WXK_RETURN);
    EXPECT_EQ(frame->toolMode(), 0);
    EXPECT_FALSE(r->play().marksMode());
    EXPECT_EQ(page.BoardCell(1, 14), 1); // accepted
    const Grid before = page.board.grid;
    press(WXK_TAB);
    Drag(canvas, 0, 7, 4);
    press(WXK_ESCAPE);
    EXPECT_EQ(frame->toolMode(), 0);
    EXPECT_EQ(page.board.grid, before); // dropped
    // Ctrl+P on the keyboard prints the board's page: the toolkit's print
    // dialog comes up for it (a one-colour page asks nothing first).
    std::vector<int> pages;
    wxTEST_DIALOG(
        {
            PressOn(canvas, 'P', wxMOD_CONTROL);
        },
        ExpectPrintDialog(pages));
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 1, 1}));
    const size_t windows = wxTopLevelWindows.size();
    press(WXK_F1);
    EXPECT_TRUE(WaitFor([&] { return wxTopLevelWindows.size() > windows; }, 5000)) << "no help window";
    for (wxWindow* w : wxTopLevelWindows)
        if (w != frame) w->Close();
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

TEST(App, ToolModesMarksAndAutosave)
{
    GetOptions().ShowShuffleMessage = false;
    const tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    GetOptions().LastNumber = int32_t(info.IdentifierNumber());
    NGFrm* frame = OpenFrame();
    // Without a crossword the board commands do nothing.
    frame->Command(NGFrm::ID_MARKS);
    EXPECT_EQ(frame->toolMode(), 0);
    frame->ChooseIssue();
    DrawBase* r = frame->canvas()->renderer();
    ASSERT_NE(r, nullptr);
    const size_t steps = r->page().board.undoStack.size();
    frame->Command(NGFrm::ID_ACCEPT); // Enter outside marks mode: only the mode
    EXPECT_EQ(frame->toolMode(), 0);
    EXPECT_EQ(r->page().board.undoStack.size(), steps);

    frame->Command(NGFrm::ID_MARKS);
    ASSERT_TRUE(r->play().marksMode());
    EXPECT_FALSE(r->FinishStroke()); // no stroke under way: no marks
    EXPECT_TRUE(r->play().marks().empty());
    frame->Command(NGFrm::ID_BACK); // Esc in mode 2 drops the marks
    EXPECT_FALSE(r->play().marksMode());
    EXPECT_EQ(frame->toolMode(), 0);
    frame->Command(NGFrm::ID_SCALE);
    frame->Command(NGFrm::ID_BACK); // Esc in mode 1: back, the board untouched
    EXPECT_EQ(frame->toolMode(), 0);

    GetOptions().Timer = 0;
    frame->RestartAutosave();
    EXPECT_FALSE(frame->autosave().IsRunning());
    GetOptions().Timer = 5;
    frame->RestartAutosave();
    EXPECT_TRUE(frame->autosave().IsRunning());
    EXPECT_EQ(frame->autosave().GetInterval(), 5 * 60000);
    GetOptions().Timer = 10;

    frame->Command(NGFrm::ID_SMALLER);
    const int before = r->cellSize();
    frame->Command(NGFrm::ID_LARGER);
    EXPECT_EQ(r->cellSize(), before + 1);
    r->SetFixedCellSize(1);
    r->Layout();
    frame->Command(NGFrm::ID_SMALLER); // from 1: fits the whole crossword again
    EXPECT_EQ(r->fixedCellSize(), 0);
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// The mode is the issue's own. Opened with "Цифровой", a crossword that has
// no digital form says so in a real box whose title the window manager
// shows as "Message". Opened with Enter, the issue plays in the ordinary
// mode even when the option still holds the digital mode of another issue
// (the sample's first crossword was once refused so).
TEST(App, TheDigitalModeBelongsToTheOpenedIssue)
{
    GetOptions().ShowShuffleMessage = false;
    const tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    GetOptions().LastNumber = int32_t(info.IdentifierNumber());
    auto* frame = new NGFrm();
    frame->SetSize(0, 0, 1200, 900);
    frame->Show();
    ASSERT_TRUE(WaitUntilPlaced(frame));
    auto innermost = [](const char* title) {
        wxDialog* d = ModalGuard::Innermost();
        return d && d->GetTitle() == wxString::FromUTF8(title) && d->IsShownOnScreen() &&
               UserKeys::ActiveTitle() == title;
    };
    {
        RealBoxAnswerer boxes;
        UserScript script;
        script.Then("the issue dialog", [&] { return innermost("Выбор номера"); },
                    [] { UserScript::Click(ModalGuard::Innermost()->FindWindow(tcFileDlg::ID_DIGITAL)); });
        script.Then("the crossword dialog", [&] { return innermost("Выбор кроссворда"); },
                    [] { UserScript::Key(WXK_END); }); // the last one plays in real time only
        script.Do("chosen", [] { UserScript::Key(WXK_RETURN); });
        script.Start();
        frame->ChooseIssue();
        EXPECT_TRUE(script.Done());
        ASSERT_NE(frame->issue(), nullptr);
        EXPECT_TRUE(frame->issue()->digital);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "Этот кроссворд не может быть открыт как цифровой!");
        EXPECT_EQ(boxes.shown[0].title, "Message");
    }
    EXPECT_EQ(GetOptions().CurType, 1);
    {
        UserScript script;
        script.Then("the issue dialog", [&] { return innermost("Выбор номера"); }, [] { UserScript::Key(WXK_RETURN); });
        script.Then("the crossword dialog", [&] { return innermost("Выбор кроссворда"); },
                    [] { UserScript::Key(WXK_HOME); });
        script.Do("the first crossword chosen", [] { UserScript::Key(WXK_RETURN); });
        script.Start();
        GetOptions().CurType = 1; // as another issue left it
        frame->ChooseIssue();     // any box fails the test
        EXPECT_TRUE(script.Done());
        ASSERT_NE(frame->issue(), nullptr);
        EXPECT_FALSE(frame->issue()->digital);
        ASSERT_NE(frame->canvas()->renderer(), nullptr);
        EXPECT_NE(dynamic_cast<NGDraw*>(frame->canvas()->renderer()), nullptr);
        EXPECT_EQ(&frame->canvas()->renderer()->page(), &frame->issue()->pages[0]);
    }
    EXPECT_EQ(GetOptions().CurType, 0);
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// The main window un-maximizes to a real size; F1 opens the help over the
// program, readable, with its picture loaded and the toolkit's texts in
// Russian.
TEST(App, WindowSizesAndHelp)
{
    EXPECT_EQ(wxGetTranslation("Cancel"), "Отмена"); // the toolkit's own catalogue is loaded

    auto* frame = new NGFrm();
    Toolkit::ShowMaximized(*frame);
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && frame->IsMaximized(); }));
    const wxRect restored = Toolkit::RestoredRect(wxDisplay(0u).GetClientArea());
    frame->Maximize(false); // what the window manager's restore button asks for
    EXPECT_TRUE(WaitFor([&] {
        const wxSize size = frame->GetSize();
        return !frame->IsMaximized() && std::abs(size.x - restored.width) < 40 && std::abs(size.y - restored.height) < 60;
    })) << frame->GetSize().x << "x" << frame->GetSize().y;

    const wxRect f = frame->GetScreenRect();
    wxLogBuffer* log = new wxLogBuffer;
    wxLog* previous = wxLog::SetActiveTarget(log);
    frame->Command(NGFrm::ID_HELP);
    wxTopLevelWindow* help = nullptr;
    WaitFor([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (w != frame && w->IsShownOnScreen()) help = dynamic_cast<wxTopLevelWindow*>(w);
        return help != nullptr;
    });
    if (help) WaitUntilPlaced(help);
    const wxString logged = log->GetBuffer();
    wxLog::SetActiveTarget(previous);
    delete log;
    EXPECT_TRUE(logged.empty()) << logged.utf8_string();
    ASSERT_NE(help, nullptr);
    const wxRect h = help->GetScreenRect();
    EXPECT_GE(h.width, 640);
    EXPECT_GE(h.height, 480);
    EXPECT_LT(std::abs((h.x + h.width / 2) - (f.x + f.width / 2)), 60);
    EXPECT_LT(std::abs((h.y + h.height / 2) - (f.y + f.height / 2)), 60);
    Shot(help, "help.png");
    help->Close();
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

TEST(App, OneCopyPerUser)
{
    // The program holds its per-user lock from start to exit (in its private
    // folder, not the home folder, which may be missing); another process of
    // the same user then sees it.
    auto anotherProcessSeesACopy = [] {
        const pid_t child = fork();
        if (child == 0) {
            SingleInstance probe;
            _exit(probe.AnotherRunning() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    const std::string home = std::getenv("HOME");
    setenv("HOME", "/nonexistent/home", 1);
    {
        wxLogBuffer* log = new wxLogBuffer;
        wxLog* previous = wxLog::SetActiveTarget(log);
        auto first = std::make_unique<SingleInstance>();
        EXPECT_FALSE(first->AnotherRunning());
        EXPECT_TRUE(anotherProcessSeesACopy());
        first.reset();
        EXPECT_FALSE(anotherProcessSeesACopy());
        EXPECT_TRUE(log->GetBuffer().empty()) << log->GetBuffer().utf8_string(); // no complaint about the lock
        // A pipe where the lock belongs: taken away, the lock holds as before.
        const std::string lock = SingleInstance::Folder() + "/" + wxTheApp->GetAppName().utf8_string() + ".lock";
        ::unlink(lock.c_str());
        ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
        first = std::make_unique<SingleInstance>();
        EXPECT_FALSE(first->AnotherRunning());
        EXPECT_TRUE(anotherProcessSeesACopy());
        first.reset();
        EXPECT_TRUE(log->GetBuffer().empty()) << log->GetBuffer().utf8_string();
        wxLog::SetActiveTarget(previous);
        delete log;
    }
    setenv("HOME", home.c_str(), 1);
}

// The same file handed over five times while its question is up (the
// reader clicking it again and again in the file manager): one question.
TEST(App, AFileHandedOverAgainWhileAskedIsAskedOnce)
{
    IssueFiles::Install(NG_SAMPLE_ISSUE); // in the library already: adding it asks
    TempDir outside;
    const std::string file = outside / "1-101-2801.ngrm";
    std::filesystem::copy_file(NG_SAMPLE_ISSUE, file);
    auto* frame = new NGFrm();
    frame->Show();
    ASSERT_TRUE(WaitUntilPlaced(frame));
    {
        RealBoxAnswerer boxes({WXK_ESCAPE});
        for (int i = 0; i < 4; ++i) frame->CallAfter([&] { frame->TakeFile(wxString::FromUTF8(file)); });
        frame->TakeFile(wxString::FromUTF8(file));
        InputTaken();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Файл уже существует");
    }
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// Opening an issue file from the file manager while the program runs: the
// second start (the real program) hands the file over and stops; the running
// copy takes it into the library, selects it and comes to the front.
TEST(App, AFileOpenedWhileRunningGoesToTheRunningCopy)
{
    const wxString savedName = wxTheApp->GetAppName();
    wxTheApp->SetAppName("setchatik"); // the program's own lock and socket
    TempDir dir;
    const std::string file = dir / "мой номер 1-101-2801.ngrm";
    std::filesystem::copy_file(NG_SAMPLE_ISSUE, file);
    {
        SingleInstance running;
        ASSERT_FALSE(running.AnotherRunning());
        std::vector<wxString> received;
        ASSERT_TRUE(running.Listen([&](const wxString& f) { received.push_back(f); }));

        struct Ended : wxProcess {
            int code = -1;
            bool done = false;
            void OnTerminate(int, int status) override { code = status, done = true; }
        } second;
        ASSERT_GT(wxExecute(wxString::Format("%s \"%s\"", NG_SETCHATIK, wxString::FromUTF8(file)), wxEXEC_ASYNC, &second), 0);
        EXPECT_TRUE(WaitFor([&] { return second.done && !received.empty(); }, 20000));
        EXPECT_EQ(second.code, 0); // it stopped on its own, no message
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], wxString::FromUTF8(file));

        // A name that is not UTF-8 (made on another system): the second copy
        // says it cannot be opened, in its own box, instead of losing it.
        const std::string odd = dir / "\xCD\xEE\xEC\xE5\xF0.ngrm"; // "Номер" in windows-1251
        std::filesystem::copy_file(NG_SAMPLE_ISSUE, odd);
        const pid_t third = fork();
        if (third == 0) {
            execl(NG_SETCHATIK, NG_SETCHATIK, odd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(third, 0);
        EXPECT_TRUE(WaitFor([] { return !UserKeys::Run("xdotool search --onlyvisible --name '^Файл не открыть$'").empty(); },
                            20000));
        const std::string said = UserKeys::Run("xdotool search --onlyvisible --name '^Файл не открыть$'");
        UserKeys::Press("Файл не открыть", "Return");
        int status = 0;
        if (!WaitFor([&] { return waitpid(third, &status, WNOHANG) == third; }, 20000)) {
            ADD_FAILURE() << "the copy given the odd name did not end";
            kill(third, SIGKILL);
            waitpid(third, &status, 0);
        }
        EXPECT_FALSE(said.empty());
        ASSERT_EQ(received.size(), 1u); // nothing more reached the running copy
    }
    wxTheApp->SetAppName(savedName);

    // The running copy's side: into the library under its header's name, chosen in the issue dialog.
    const std::string stored = IssueFiles::UserDir() + "/1-101-2801.ngrm";
    std::filesystem::remove(stored);
    auto* frame = new NGFrm();
    frame->Show();
    int32_t selected = -1;
    frame->runDialog = [&](wxDialog& dlg) {
        if (auto* files = dynamic_cast<NGFileDlg*>(&dlg)) selected = files->tree()->IdOf(files->tree()->GetSelection());
        dlg.CallAfter([&dlg] { dlg.EndModal(wxID_CANCEL); });
        return dlg.ShowModal();
    };
    WaitFor([&] { return frame->IsShownOnScreen(); });
    frame->TakeFile(wxString::FromUTF8(file));
    EXPECT_TRUE(std::filesystem::exists(stored));
    EXPECT_EQ(GetOptions().LastNumber, 2801);
    EXPECT_EQ(selected, 2801);
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// The real program started as the menu starts it, twice on the same user
// folder (a first start, then a later one): the issue dialog comes up as the
// centred column of the maximized main window, as wide both times and after
// the window manager's maximize button refits it; closed, the main window is
// un-maximized through the window manager and has its restored size, not
// the 2 x 1 pixels it once had.
TEST(App, TheRealStartShowsTheColumnAndRestoresTheMainWindow)
{
    TempDir home;
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["HOME"] = wxString::FromUTF8(home.str());
    env.env["XDG_DATA_HOME"] = wxString::FromUTF8(home / "data");
    auto value = [](const std::string& text, const std::string& key) {
        const size_t at = text.rfind(key + "=");
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
    };
    auto geometry = [](const std::string& title) {
        return UserKeys::Run("xdotool search --onlyvisible --name '^" + title +
                             "$' getwindowgeometry --shell 2>/dev/null");
    };
    // A window's geometry once it has stopped changing.
    auto steady = [&](const std::string& title) {
        std::string last = geometry(title);
        int same = 0;
        WaitFor(
            [&] {
                const std::string now = geometry(title);
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= 8;
            },
            5000);
        return last;
    };
    const wxRect restored = Toolkit::RestoredRect(wxDisplay(0u).GetClientArea());
    std::vector<int> widths;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        struct Ended : wxProcess {
            bool done = false;
            void OnTerminate(int, int) override { done = true; }
        } program;
        const long pid = wxExecute(wxString(NG_SETCHATIK), wxEXEC_ASYNC, &program, &env);
        ASSERT_GT(pid, 0);
        struct Stop { // a failed assertion leaves no program behind
            long pid;
            ~Stop() { wxKill(pid, wxSIGKILL); }
        } stop{pid};
        std::string g;
        // Placed once it has its full height and keeps it.
        WaitFor([&] { g = geometry("Выбор номера"); return value(g, "HEIGHT") > 800; }, 15000);
        g = steady("Выбор номера");
        EXPECT_GE(value(g, "X"), 0) << g;
        EXPECT_GT(value(g, "HEIGHT"), 800) << g;
        EXPECT_LT(value(g, "WIDTH"), 1200) << g;
        EXPECT_NEAR(value(g, "X") + value(g, "WIDTH") / 2, 960, 40) << g;
        widths.push_back(value(g, "WIDTH"));
        // The window manager's maximize: the column is fitted again, no
        // wider. Its state is watched: maximized by the window manager, then
        // taken back by the dialog.
        // One window, found once: the one watched is the one maximized.
        const std::string window = UserKeys::Run("xdotool search --onlyvisible --name '^Выбор номера$' | head -1");
        ASSERT_FALSE(window.empty());
        const std::string spy = home / "state.log";
        const std::string spyPid = UserKeys::Run("stdbuf -oL xprop -spy -id " + window + " _NET_WM_STATE >'" + spy +
                                                 "' 2>/dev/null & echo $!");
        ASSERT_TRUE(WaitFor([&] { return !TempDir::ReadFile(spy).empty(); }, 5000));
        // A request the manager drops while it is still taking the window in
        // (as on a busy machine) is made again, as a reader clicks again.
        const std::string maximize = "wmctrl -i -r " + window + " -b add,maximized_vert,maximized_horz";
        UserKeys::Run(maximize);
        wxLongLong asked = wxGetLocalTimeMillis();
        const bool maximizedThenBack = WaitFor(
            [&] {
                const std::string log = TempDir::ReadFile(spy);
                const size_t maximized = log.find("MAXIMIZED");
                if (maximized == std::string::npos && wxGetLocalTimeMillis() - asked > 1000) {
                    UserKeys::Run(maximize);
                    asked = wxGetLocalTimeMillis();
                }
                return maximized != std::string::npos && log.rfind("MAXIMIZED") < log.rfind('\n', log.size() - 2);
            },
            10000);
        UserKeys::Run("kill " + spyPid);
        EXPECT_TRUE(maximizedThenBack) << TempDir::ReadFile(spy);
        EXPECT_EQ(value(steady("Выбор номера"), "WIDTH"), widths.back());
        UserKeys::Press("Выбор номера", "Escape");
        EXPECT_TRUE(WaitFor([&] { return geometry("Выбор номера").empty(); }, 5000)) << "Escape closes it";
        const std::string mainTitle = "Сетчатик - Японский 2.8";
        UserKeys::Run("wmctrl -r '" + mainTitle + "' -b remove,maximized_vert,maximized_horz");
        WaitFor([&] { return value(geometry(mainTitle), "WIDTH") < restored.width + 40; }, 5000);
        g = steady(mainTitle);
        EXPECT_NEAR(value(g, "WIDTH"), restored.width, 40) << g;
        EXPECT_NEAR(value(g, "HEIGHT"), restored.height, 60) << g;
        wxKill(pid, wxSIGTERM);
        if (!WaitFor([&] { return program.done; }, 5000)) wxKill(pid, wxSIGKILL);
        WaitFor([&] { return program.done; }, 5000);
    }
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0], widths[1]);
}

// On a screen with a scale factor of 2 the toolkit takes the double-size
// images of the bundles. The tool icons are enlarged as pixel art: every
// pixel there has a colour of the icon (never a blur), a pixel inside a
// flat area stays a 2 x 2 block of its colour, and diagonal edges are
// smoothed rather than doubled into staircases.
TEST(App, ToolAndPaletteImagesAreSharpAtTwiceTheSize)
{
    int smoothed = 0;
    wxImage strip(84 * (NGFrm::ID_BACK - NGFrm::ID_ISSUE + 1), 84); // to look at
    for (int id = NGFrm::ID_ISSUE; id <= NGFrm::ID_BACK; ++id) {
        const wxImage icon = ToolTable::Icon(id);
        const wxBitmapBundle face = NGFrm::Face(icon);
        const wxImage one = face.GetBitmap(wxSize(42, 42)).ConvertToImage();
        const wxImage two = face.GetBitmap(wxSize(84, 84)).ConvertToImage();
        ASSERT_EQ(two.GetSize(), wxSize(84, 84)) << id;
        strip.Paste(two, 84 * (id - NGFrm::ID_ISSUE), 0);
        auto colour = [](const wxImage& image, int x, int y) {
            return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        };
        const int w = icon.GetWidth(), h = icon.GetHeight();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const wxColour self = colour(one, 4 + x, 4 + y);
                std::vector<wxColour> near{self};
                for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {-1, 0}, {0, 1}})
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h) near.push_back(colour(one, 4 + x + dx, 4 + y + dy));
                const bool flat = std::count(near.begin(), near.end(), self) == long(near.size());
                bool uniform = true;
                for (int d : {0, 1, 2, 3}) {
                    const wxColour c = colour(two, 8 + 2 * x + d % 2, 8 + 2 * y + d / 2);
                    ASSERT_NE(std::find(near.begin(), near.end(), c), near.end()) << id << " at " << x << "," << y;
                    uniform &= c == self;
                }
                if (flat) {
                    ASSERT_TRUE(uniform) << id << " at " << x << "," << y;
                }
                smoothed += !uniform;
            }
    }
    EXPECT_GT(smoothed, 100); // the icons' diagonals, no longer staircases
    strip.SaveFile(ArtifactDir() + "/tools-at-scale-2.png", wxBITMAP_TYPE_PNG);
    const wxImage button = Assets::PaletteButton();
    const wxImage doubled = Assets::Crisp(button).GetBitmap(button.GetSize() * 2).ConvertToImage();
    ASSERT_EQ(doubled.GetSize(), button.GetSize() * 2);
    for (int y = 0; y < button.GetHeight(); ++y)
        for (int x = 0; x < button.GetWidth(); ++x)
            ASSERT_EQ(doubled.GetRed(2 * x + 1, 2 * y + 1), button.GetRed(x, y)) << x << "," << y;
}

namespace {

// Picture files of the reader's own: clues only, no picture.
const char* kCatNon = "title \"Кот\"\nby \"Сетчатик\"\nwidth 7\nheight 7\nrows\n1,1\n2,2\n7\n1,3,1\n7\n5\n3\n"
                      "columns\n5\n2,2\n5\n5\n5\n2,2\n5\n";

std::string HouseXml()
{
    auto line = [](std::initializer_list<int> counts) {
        std::string s = "<line>";
        for (int c : counts) s += "<count>" + std::to_string(c) + "</count>";
        return s + "</line>";
    };
    return "<?xml version=\"1.0\"?>\n<puzzleset><puzzle type=\"grid\" defaultcolor=\"black\"><title>Дом</title>"
           "<clue type=\"columns\">" +
           line({1}) + line({4}) + line({5}) + line({4}) + line({5}) + line({4}) + line({1}) +
           "</clue><clue type=\"rows\">" + line({1}) + line({3}) + line({5}) + line({7}) + line({2, 2}) + line({2, 2}) +
           "</clue></puzzle></puzzleset>\n";
}

// The issue dialog as the reader uses it: the real "Добавить" button
// pressed with the pointer (the file dialog's answer given), then the new
// issue opened once the tree shows it chosen.
void AddWithTheButtonAndOpen(NGFileDlg& dlg, const wxString& file, bool& added)
{
    dlg.chooseFiles = [file] { return wxArrayString(1, file); };
    auto* timer = new wxTimer(&dlg);
    auto stage = std::make_shared<int>(0);
    auto ticks = std::make_shared<int>(0);
    dlg.Bind(wxEVT_TIMER, [&dlg, timer, stage, ticks, &added](wxTimerEvent&) {
        if (++*ticks > 400) { // 20 s: give up rather than hang
            timer->Stop();
            dlg.EndModal(wxID_CANCEL);
            return;
        }
        wxWindow* button = dlg.FindWindow(tcFileDlg::ID_ADD);
        if (*stage == 0 && button && button->IsShownOnScreen() && *ticks > 10) {
            wxUIActionSimulator sim;
            sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
            sim.MouseClick();
            *stage = 1;
        } else if (*stage == 1) {
            const tcNumberInfo* selected = dlg.tree()->GetSelectedIssue();
            if (selected && selected->section == wxString::FromUTF8("Мои кроссворды") &&
                selected->n3.ToStdString() >= "1000001") {
                timer->Stop();
                added = true;
                dlg.OpenSelected(false);
            }
        }
    });
    timer->Start(50);
}

} // namespace

// A .non file without a picture and an XML puzzle file, each added with
// "Добавить", open as personal issues, play to the end with hints on and
// ask for their keyword.
TEST(App, PuzzleFilesAddedFromTheIssueDialogPlayToTheEnd)
{
    Tip tips;
    GetOptions().CurType = 0;
    GetOptions().ShowShuffleMessage = false;
    TempDir dir;
    TempDir::WriteFile(dir / "cat.non", kCatNon);
    TempDir::WriteFile(dir / "house.xml", HouseXml());
    const std::pair<std::string, const char*> cases[] = {{dir / "cat.non", "Кот"}, {dir / "house.xml", "Дом"}};
    for (auto& [file, title] : cases) {
        SCOPED_TRACE(file);
        auto* frame = new NGFrm();
        frame->SetSize(0, 0, 1100, 800);
        frame->Show();
        ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
        bool added = false;
        frame->runDialog = [&](wxDialog& dlg) {
            if (auto* files = dynamic_cast<NGFileDlg*>(&dlg))
                AddWithTheButtonAndOpen(*files, wxString::FromUTF8(file), added);
            else
                dlg.CallAfter([&dlg] { dlg.EndModal(wxID_OK); });
            return dlg.ShowModal();
        };
        frame->ChooseIssue();
        ASSERT_TRUE(added);
        ASSERT_NE(frame->issue(), nullptr);
        EXPECT_TRUE(frame->issue()->name.StartsWith(wxString::FromUTF8("Мои кроссворды: ")));
        NGCanvas* canvas = frame->canvas();
        ASSERT_NE(canvas->renderer(), nullptr);
        NGPage& page = canvas->renderer()->page();
        EXPECT_EQ(page.name, NonPuzzle::HiddenLetters(wxString::FromUTF8(title)));
        frame->runKeywordDialog = [](KeywordDlg& dlg) {
            TypeWhenFocused(dlg, dlg.panel(), {'J', WXK_RETURN}); // о on the Latin layout
            return dlg.ShowModal();
        };
        Shot(frame, std::string("puzzle-file-") + (file.back() == 'l' ? "xml" : "non") + ".png");
        FillPicture(canvas, page);
        ASSERT_TRUE(WaitFor([&] { return page.title == wxString::FromUTF8(title); }));
        // The hints crossed out the numbers of the finished lines and
        // closed the rest of the board.
        int crossed = 0, closed = 0;
        for (const auto& side : page.board.clueSides)
            for (const ClueLine& line : side)
                for (const ClueNumber& n : line.numbers) crossed += n.marked != 0;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) closed += page.BoardCell(x, y) < 0;
        EXPECT_GT(crossed, 0);
        EXPECT_GT(closed, 0);
        EXPECT_EQ(SolutionCheck::Strict(page), SolutionCheck::Solved);
        Shot(frame, std::string("puzzle-file-") + (file.back() == 'l' ? "xml" : "non") + "-solved.png");
        frame->Destroy();
        EXPECT_TRUE(Gone(frame));
    }
}

namespace {

} // namespace

// "Новый кроссворд" on the path a reader takes: the button of the issue
// selection with the real pointer; a crossword drawn with the real pointer,
// its live check read off the editor (one solution, then several with the
// differing cells outlined, then one again after Ctrl+Z); named on the real
// keyboard and saved; the new personal issue opens and is played to the end
// with hints.
TEST(App, ACrosswordDrawnInTheEditorIsCheckedSavedAndPlayed)
{
    Tip tips;
    GetOptions().CurType = 0;
    GetOptions().ShowShuffleMessage = false;
    auto* frame = new NGFrm();
    frame->SetSize(0, 0, 1400, 900);
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    bool saved = false, checked = false;
    frame->runDialog = [&](wxDialog& dlg) {
        auto* files = dynamic_cast<NGFileDlg*>(&dlg);
        if (!files) {
            dlg.CallAfter([&dlg] { dlg.EndModal(wxID_OK); });
            return dlg.ShowModal();
        }
        files->runEditor = [&](EditorDlg& editor) {
            editor.CallAfter([&] {
                EditorCanvas* canvas = editor.canvas();
                if (!WaitFor([&] { return canvas->IsShownOnScreen() && !editor.Checking(); }, 5000)) {
                    editor.EndModal(wxID_CANCEL);
                    return;
                }
                // A house: a roof run, walls as runs, on the 15 x 15 grid.
                EditorDrag(canvas, 5, 2, 9, 2);
                for (int y = 3; y <= 7; ++y) EditorDrag(canvas, 4, y, 10, y);
                checked = CheckedAs(editor, "Одно решение (логика строк), сложность ★☆☆☆☆");
                EXPECT_TRUE(checked) << editor.Status();
                // Two cells on a diagonal make a second solution.
                EditorDrag(canvas, 0, 12, 0, 12);
                EditorDrag(canvas, 1, 13, 1, 13);
                EXPECT_TRUE(CheckedAs(editor, "Несколько решений: красным обведены клетки, которые в них различаются"))
                    << editor.Status();
                EXPECT_GT(ScreenPixelsOf(canvas, canvas->CellRect(0, 12).Union(canvas->CellRect(1, 13)),
                                         EditorCanvas::kDifference),
                          20);
                Shot(&editor, "editor-several.png");
                wxUIActionSimulator sim;
                PressOn(canvas, 'Z', wxMOD_CONTROL);
                sim.Char('Z', wxMOD_CONTROL);
                EXPECT_TRUE(CheckedAs(editor, "Одно решение (логика строк), сложность ★☆☆☆☆")) << editor.Status();
                // The name typed on the keyboard, then "Сохранить" with the pointer.
                wxWindow* title = nullptr;
                for (wxWindow* child : editor.GetChildren())
                    if (auto* text = dynamic_cast<wxTextCtrl*>(child); text && !title) title = text; // the first: the name
                ASSERT_NE(title, nullptr);
                UserScript::Click(title);
                sim.Text("Dom");
                EXPECT_TRUE(WaitFor([&] { return static_cast<wxTextCtrl*>(title)->GetValue().EndsWith("Dom"); }));
                for (wxWindow* child : editor.GetChildren())
                    if (auto* b = dynamic_cast<wxButton*>(child);
                        b && b->GetLabel().StartsWith(wxString::FromUTF8("Сохранить")))
                        UserScript::Click(b);
                saved = WaitFor([&] { return !editor.savedIssue().empty(); }, 8000);
                Shot(&editor, "editor-saved.png");
                editor.EndModal(wxID_OK);
            });
            return editor.ShowModal();
        };
        auto* timer = new wxTimer(files);
        auto stage = std::make_shared<int>(0);
        auto ticks = std::make_shared<int>(0);
        files->Bind(wxEVT_TIMER, [files, timer, stage, ticks, &saved](wxTimerEvent&) {
            if (++*ticks > 1200) { // a minute: give up rather than hang
                timer->Stop();
                files->EndModal(wxID_CANCEL);
                return;
            }
            wxWindow* button = files->FindWindow(tcFileDlg::ID_NEW);
            if (*stage == 0 && button && button->IsShownOnScreen() && *ticks > 10) {
                *stage = 1;
                UserScript::Click(button);
            } else if (*stage == 1 && saved) {
                const tcNumberInfo* selected = files->tree()->GetSelectedIssue();
                if (selected && selected->section == wxString::FromUTF8("Мои кроссворды")) {
                    timer->Stop();
                    files->OpenSelected(false);
                }
            }
        });
        timer->Start(50);
        return dlg.ShowModal();
    };
    frame->ChooseIssue();
    ASSERT_TRUE(checked);
    ASSERT_TRUE(saved);
    ASSERT_NE(frame->issue(), nullptr);
    EXPECT_EQ(frame->issue()->name, wxString::FromUTF8("Мои кроссворды: Dom"));
    NGCanvas* canvas = frame->canvas();
    ASSERT_NE(canvas->renderer(), nullptr);
    NGPage& page = canvas->renderer()->page();
    EXPECT_EQ(page.width, 15);
    EXPECT_EQ(page.solution.At(5, 2), 1);
    EXPECT_EQ(page.solution.At(0, 12), 0);
    // A name without Russian letters hides none: the board alone solves it,
    // and its end is said as the others' is, with nothing to type.
    EXPECT_EQ(page.name, "Dom");
    frame->runKeywordDialog = [](KeywordDlg&) { return int(KeywordDlg::kAccepted); };
    FillPicture(canvas, page);
    // The hints closed what the numbers settle; the lines without numbers
    // the tutor closes, step by step.
    for (int i = 0; i < 300 && SolutionCheck::Strict(page) != SolutionCheck::Solved; ++i)
        frame->Command(NGFrm::ID_TUTOR_KEY);
    EXPECT_EQ(SolutionCheck::Strict(page), SolutionCheck::Solved)
        << Puzzles::BoardRow(page, 0) << " " << Puzzles::BoardRow(page, 2) << " " << Puzzles::BoardRow(page, 12);
    EXPECT_GT(page.tutorSteps, 0);
    EXPECT_TRUE(SolutionCheck::PageSolved(page));
    EXPECT_EQ(page.title, "Dom");
    Shot(frame, "editor-crossword-solved.png");
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

namespace {

// The real pointer's click on crossword card `index` of the crossword selection.
void ClickCard(NGPageDlg* dialog, int index)
{
    PageCanvas* cards = dialog->cards();
    const wxPoint centre(8 + index % 4 * PageCanvas::kCardWidth + 62, 8 + index / 4 * PageCanvas::kCardHeight + 100);
    PointerTo(cards->ClientToScreen(centre));
    wxUIActionSimulator().MouseClick(); // what it opens runs in the event loop
}

wxButton* ButtonLabelled(wxWindow* dialog, const char* label)
{
    for (wxWindow* child : dialog->GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(child); b && b->GetLabel() == wxString::FromUTF8(label)) return b;
    return nullptr;
}

// The index of the choice "в конец номера …" for that issue file.
// The editor's "where to save" choice operated as a reader does: a click
// opens its list, the arrow keys walk to the entry, Enter takes it.
void ChooseTargetOnScreen(EditorDlg& editor, size_t index)
{
    wxChoice* choice = nullptr;
    for (wxWindow* child : editor.GetChildren())
        if (auto* c = dynamic_cast<wxChoice*>(child)) choice = c;
    ASSERT_NE(choice, nullptr);
    WaitStill(choice);
    PointerTo(choice->GetScreenRect().GetPosition() + choice->GetSize() / 2);
    wxUIActionSimulator sim;
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([] { InputTaken(); return PointerGrabbed(); })) << "the list did not open";
    const int steps = int(index) - choice->GetSelection();
    for (int i = 0; i < std::abs(steps); ++i) {
        sim.Char(steps > 0 ? WXK_DOWN : WXK_UP);
        InputTaken();
    }
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return choice->GetSelection() == int(index); })) << choice->GetSelection();
}

size_t AppendTarget(const EditorDlg& editor, const wxString& issue)
{
    for (size_t i = 0; i < editor.targets().size(); ++i)
        if (editor.targets()[i].page < 0 && wxFileName(editor.targets()[i].issue).SameAs(wxFileName(issue))) return i;
    return 0;
}

} // namespace

// "Изменить" on the path a reader takes: a personal issue of two crosswords
// (the first half played, the second solved) is opened from the issue
// selection; in the crossword selection "Изменить…" is pressed, Esc leaves
// that mode, the solved crossword is clicked and opens in the editor with
// its whole name; it is made wider with the keyboard, drawn on, saved in its
// place, then saved once more at the end of the issue. The selection comes
// back with three crosswords, the first still half played; an unsolved one
// asks before it is shown. Then "Новый кроссворд" adds a fourth to the same
// issue while it is open: closing the issue selection reads it again, and
// nothing the program held before overwrites the files.
TEST(App, MyOwnCrosswordIsChangedAndAddedToItsIssueKeepingThePlay)
{
    Tip tips;
    NGOptions& o = GetOptions();
    o.CurType = 0;
    o.ShowShuffleMessage = false;
    wxString why;
    const wxString path = PersonalIssue::Create({Puzzles::Drawn(wxString::FromUTF8("Дом"), {"01110", "11111", "10101"}),
                                                 Puzzles::Drawn(wxString::FromUTF8("Кот"), {"1001", "1111"})},
                                                wxString::FromUTF8("Правка"), o.UserDir(), why);
    ASSERT_FALSE(path.empty()) << why;
    {
        RecordingSink quiet;
        NGNumber issue(quiet, o.UserDir());
        ASSERT_TRUE(IssueFiles::OpenForPlay(issue, path, PlayKit{false, false}));
        issue.pages[0].board.grid.At(2, 0) = 1;
        issue.pages[1].board.grid = issue.pages[1].solution;
        issue.pages[1].title = wxString::FromUTF8("Кот");
        issue.pages[0].modified = true;
        ASSERT_TRUE(issue.SaveProgress());
    }

    auto* frame = new NGFrm();
    frame->SetSize(0, 0, 1400, 900);
    frame->Show();
    ASSERT_TRUE(WaitUntilPlaced(frame));
    UserScript script;
    EditorDlg* editor = nullptr;
    BoxLog log;
    wxLongLong shown = 0;
    script.Then("the issue dialog", [] { return Innermost("Выбор номера"); }, [&] { shown = wxGetLocalTimeMillis(); });
    script.Then("the issue dialog in its place", [&] { return wxGetLocalTimeMillis() - shown > 1000; }, [&] {
        auto* issues = Shown<NGFileDlg>();
        issues->tree()->SelectIssueByFile(path);
        UserScript::Click(issues->FindWindow(tcFileDlg::ID_OPEN));
    });
    script.Then("the crossword dialog", [] { return Innermost("Выбор кроссворда"); },
                [] { UserScript::Click(Shown<NGPageDlg>()->FindWindow(NGPageDlg::ID_EDIT)); });
    script.Then("the mode of Изменить", [] { return Shown<NGPageDlg>()->editing(); },
                [] { UserScript::Key(WXK_ESCAPE); });
    script.Then("Esc left the mode, the dialog stays",
                [] { return Innermost("Выбор кроссворда") && !Shown<NGPageDlg>()->editing(); },
                [] { UserScript::Click(Shown<NGPageDlg>()->FindWindow(NGPageDlg::ID_EDIT)); });
    script.Then("the mode again", [] { return Shown<NGPageDlg>()->editing(); },
                [] { ClickCard(Shown<NGPageDlg>(), 1); });
    script.Then("the editor with the solved crossword", [] { return Innermost("Изменить кроссворд"); }, [&] {
        editor = Shown<EditorDlg>();
        EXPECT_EQ(editor->picture().Width(), 4);
        EXPECT_EQ(editor->targets().at(0).page, 1);
        wxTextCtrl* title = nullptr;
        for (wxWindow* child : editor->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child); text && !title) title = text;
        EXPECT_EQ(title->GetValue(), wxString::FromUTF8("Кот")); // the whole name, not "КЂт"
        // Two columns wider: the width's arrows on the keyboard.
        wxSpinCtrl* width = nullptr;
        for (wxWindow* child : editor->GetChildren())
            if (auto* spin = dynamic_cast<wxSpinCtrl*>(child); spin && !width) width = spin;
        // Into its text, not onto its buttons.
        WaitStill(width);
        PointerTo(width->GetScreenRect().GetLeftTop() + wxPoint(12, width->GetSize().y / 2));
        wxUIActionSimulator().MouseClick();
        InputTaken();
        UserScript::Key(WXK_UP);
        InputTaken();
        UserScript::Key(WXK_UP);
    });
    script.Then("six columns", [&] { return editor->picture().Width() == 6 && !editor->Checking(); }, [&] {
        EditorDrag(editor->canvas(), 4, 0, 5, 0);
        UserScript::Click(ButtonLabelled(editor, "Сохранить"));
    });
    script.Then("saved in its place", [&] { return editor->changedIssues().size() == 1; }, [&] {
        EXPECT_TRUE(editor->Status().Contains(wxString::FromUTF8("кроссворд 2 в «Правка»"))) << editor->Status();
        ChooseTargetOnScreen(*editor, AppendTarget(*editor, path));
        UserScript::Click(ButtonLabelled(editor, "Сохранить"));
    });
    script.Then("saved at the end too", [&] { return editor->changedIssues().size() == 2; }, [&] {
        EXPECT_TRUE(editor->Status().Contains(wxString::FromUTF8("кроссворд 3 в «Правка»"))) << editor->Status();
        Shot(editor, "editor-changed.png");
        UserScript::Click(editor->FindWindow(wxID_CANCEL));
    });
    script.Then("the crossword dialog of the issue as it is now",
                [&] { return Innermost("Выбор кроссворда") && frame->issue() && frame->issue()->pages.size() == 3; },
                [&] {
                    NGPageDlg* pages = Shown<NGPageDlg>();
                    Shot(pages, "crosswords-after-change.png");
                    // An unsolved crossword asks first; "Нет" opens nothing.
                    pages->SetEditing(true);
                    wxTEST_DIALOG(pages->CardChosen(0), ExpectBox(log, wxID_NO));
                    EXPECT_TRUE(Innermost("Выбор кроссворда"));
                    ClickCard(pages, 1);
                });
    script.Then("the crossword chosen", [] { return !Shown<NGPageDlg>(); }, [] {});
    script.Start();
    frame->ChooseIssue();
    EXPECT_TRUE(WaitFor([&] { return script.Done(); }, 2000));
    EXPECT_FALSE(script.Failed());
    ASSERT_EQ(log.asked.size(), 1u);
    EXPECT_EQ(log.asked[0].caption, "Изменить кроссворд");
    ASSERT_NE(frame->issue(), nullptr);
    ASSERT_EQ(frame->issue()->pages.size(), 3u);
    NGNumber& issue = *frame->issue();
    EXPECT_EQ(issue.pages[0].board.grid.At(2, 0), 1); // the play of the first crossword kept
    EXPECT_EQ(issue.pages[1].width, 6);
    EXPECT_EQ(issue.pages[1].solution.At(5, 0), 1);
    EXPECT_EQ(issue.pages[1].board.grid.At(0, 1), 0); // the changed crossword starts afresh
    EXPECT_EQ(issue.pages[1].name, NonPuzzle::HiddenLetters(wxString::FromUTF8("Кот")));
    EXPECT_EQ(issue.pages[2].solution.At(5, 0), 1);
    ASSERT_NE(frame->canvas()->renderer(), nullptr);
    EXPECT_EQ(&frame->canvas()->renderer()->page(), &issue.pages[1]);

    // "Новый кроссворд" into the issue open behind the selection.
    UserScript more;
    // The column is placed for a moment after it shows: clicked once it stands.
    wxLongLong seen = 0;
    more.Then("the issue dialog", [] { return Innermost("Выбор номера"); }, [&] { seen = wxGetLocalTimeMillis(); });
    more.Then("the issue dialog in its place", [&] { return wxGetLocalTimeMillis() - seen > 1000; },
              [] { UserScript::Click(Shown<NGFileDlg>()->FindWindow(tcFileDlg::ID_NEW)); });
    more.Then("the editor", [] { return Innermost("Новый кроссворд") && !Shown<EditorDlg>()->Checking(); }, [&] {
        editor = Shown<EditorDlg>();
        EditorDrag(editor->canvas(), 0, 0, 6, 0);
        ChooseTargetOnScreen(*editor, AppendTarget(*editor, path));
        UserScript::Click(ButtonLabelled(editor, "Сохранить"));
    });
    more.Then("saved", [&] { return !editor->savedIssue().empty(); },
              [&] { UserScript::Click(editor->FindWindow(wxID_CANCEL)); });
    more.Then("the issue dialog again, with the keyboard",
              [] {
                  wxWindow* focus = wxWindow::FindFocus();
                  return Innermost("Выбор номера") && focus && wxGetTopLevelParent(focus) == Shown<NGFileDlg>();
              },
              [] { UserScript::Key(WXK_ESCAPE); });
    more.Then("the issue dialog closed", [] { return !Shown<NGFileDlg>(); }, [] {});
    more.Start();
    frame->ChooseIssue();
    EXPECT_TRUE(WaitFor([&] { return more.Done(); }, 2000));
    EXPECT_FALSE(more.Failed());
    ASSERT_NE(frame->issue(), nullptr);
    EXPECT_EQ(frame->issue()->pages.size(), 4u);
    ASSERT_NE(frame->canvas()->renderer(), nullptr);
    EXPECT_EQ(frame->canvas()->renderer()->page().width, 6); // the same crossword on the board
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));

    RecordingSink quiet;
    NGNumber reread(quiet, o.UserDir());
    ASSERT_TRUE(IssueFiles::OpenForPlay(reread, path, PlayKit{false, false}));
    ASSERT_EQ(reread.pages.size(), 4u);
    EXPECT_EQ(reread.pages[0].board.grid.At(2, 0), 1);
    EXPECT_EQ(reread.pages[3].width, 15);
    std::filesystem::remove(path.utf8_string());
    IssueLibrary::DeleteCompanions(path);
}

// On the largest board the tutor's search takes seconds: F2 shows "Подсказка
// хода" with its Cancel, the window stays alive, Escape on it (through the
// window manager) stops the search, and the strip says so; nothing on the
// board changes.
TEST(App, ALongSearchForAStepCanBeCancelled)
{
    std::vector<std::string> rows(255, std::string(255, '0'));
    uint32_t seed = 11;
    for (std::string& row : rows)
        for (char& c : row) c = char('0' + ((seed = seed * 1103515245u + 12345u) >> 16 & 1));
    TempDir made;
    wxString why;
    const wxString path = PersonalIssue::Create({Puzzles::Drawn(wxString::FromUTF8("Поле"), rows)},
                                                wxString::FromUTF8("Большой"), made.wx(), why);
    ASSERT_FALSE(path.empty()) << why;
    GetOptions().CurType = 0;
    GetOptions().ShowShuffleMessage = false;
    const tcNumberInfo info = IssueFiles::Install(path.utf8_string());
    GetOptions().LastNumber = int32_t(info.IdentifierNumber());
    NGFrm* frame = OpenFrame();
    frame->ChooseIssue();
    NGCanvas* canvas = frame->canvas();
    ASSERT_NE(canvas->renderer(), nullptr);
    NGPage& page = canvas->renderer()->page();
    ASSERT_EQ(page.width, 255);
    const size_t steps = page.board.undoStack.size();
    frame->Raise();
    ASSERT_TRUE(WaitFor([&] { return UserKeys::ActiveTitle() == frame->GetTitle().utf8_string(); }, 5000));
    std::atomic<bool> pressed{false};
    std::thread user = UserKeys::EscapeWhenShown("Подсказка хода", pressed);
    ASSERT_TRUE(WaitFor([&] { return frame->IsActive(); }, 5000));
    PressOn(canvas, WXK_F2); // the reader's key; the search runs behind its window until Escape
    EXPECT_TRUE(WaitFor(
        [&] { return frame->tutor()->Text() == wxString::FromUTF8("Поиск хода остановлен. F2 — искать снова"); },
        10000))
        << frame->tutor()->Text();
    user.join(); // it has pressed Escape (the work may end before it says so), or found no window
    EXPECT_TRUE(pressed);
    EXPECT_EQ(page.board.undoStack.size(), steps);
    frame->Destroy();
}

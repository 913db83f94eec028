#include <filesystem>
#include <thread>
#include <atomic>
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
#include "common/AppWindows.h"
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

using namespace AppWindows;

namespace {

// Plays the crossword on the board to its end with real keys, the cell
// cursor shown: Home and the arrows walk the rows, Space and a run of
// Shift+arrows paint each block (one step of the history each), Ctrl+arrows
// find the cells the hints left open and X crosses them. Stops when the
// keyword has been typed (the title is no longer the bare name).
void PlayWithKeys(PlaySession& play, NGPage& page)
{
    wxUIActionSimulator sim;
    auto key = [&](int code, int modifiers = wxMOD_NONE) {
        sim.Char(code, modifiers);
        InputTaken();
    };
    auto cursorAt = [&](int x, int y) { return WaitFor([&] { return play.Cursor() == PlaySession::Cell(x, y); }); };
    key(WXK_PAGEUP);
    key(WXK_HOME);
    ASSERT_TRUE(cursorAt(0, 0));
    for (int y = 0; y < page.height; ++y) {
        key(WXK_HOME);
        ASSERT_TRUE(cursorAt(0, y));
        for (int x = 0; x < page.width;) {
            if (page.solution.At(x, y) == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < page.width && page.solution.At(end + 1, y) != 0) ++end;
            while (play.Cursor().first < x) {
                const int from = play.Cursor().first;
                key(WXK_RIGHT);
                ASSERT_TRUE(cursorAt(from + 1, y));
            }
            bool fresh = true; // a run over undecided cells, so that each key leaves a step
            for (int k = x; k <= end; ++k) fresh &= page.BoardCell(k, y) == 0;
            const size_t steps = page.board.undoStack.size();
            key(WXK_SPACE);
            ASSERT_TRUE(WaitFor([&] { return page.BoardCell(x, y) == 1; })) << x << "," << y;
            if (end > x) {
                sim.KeyDown(WXK_SHIFT);
                for (int k = x; k < end; ++k) {
                    sim.Char(WXK_RIGHT);
                    ASSERT_TRUE(cursorAt(k + 1, y));
                }
                sim.KeyUp(WXK_SHIFT);
                InputTaken();
                ASSERT_TRUE(WaitFor([&] { return page.BoardCell(end, y) == 1; })) << "the run ends at " << end << "," << y;
            }
            if (fresh) {
                EXPECT_EQ(page.board.undoStack.size(), steps + (end > x ? 2 : 1)) << "one step a key and a run";
            }
            x = end + 1;
        }
        if (y + 1 < page.height) key(WXK_DOWN);
    }
    // What the hints left open is crossed by hand.
    for (int y = page.height; y-- > 0 && page.title == page.name;) {
        key(WXK_HOME);
        ASSERT_TRUE(cursorAt(0, y));
        if (page.BoardCell(0, y) != 0) key(WXK_RIGHT, wxMOD_CONTROL);
        while (page.BoardCell(play.Cursor().first, y) == 0 && page.title == page.name) {
            const int at = play.Cursor().first;
            key('X');
            ASSERT_TRUE(WaitFor([&] { return page.BoardCell(at, y) == -1 || page.title != page.name; }));
            key(WXK_RIGHT, wxMOD_CONTROL);
            if (play.Cursor().first == at) break;
        }
        if (y > 0 && page.title == page.name) key(WXK_UP);
    }
}

} // namespace

// The sample's house played from the first key to its keyword with real
// key presses only: Enter shows the cell cursor, Home and the arrows walk
// the rows, Space and a run of Shift+arrows paint each block (one step of
// the history each), Ctrl+arrows find the cells the hints left open and X
// crosses them; Escape hides the cursor again. No button is pressed.
TEST(App, ACrosswordPlayedToTheEndWithRealKeysOnly)
{
    Tip tips;
    NGFrm* frame = OpenSample();
    NGCanvas* canvas = frame->canvas();
    DrawBase* r = canvas->renderer();
    ASSERT_NE(r, nullptr);
    NGPage& page = r->page();
    PlaySession& play = r->play();
    int buttons = 0;
    CountPresses(canvas, buttons);
    frame->runKeywordDialog = [](KeywordDlg& dlg) {
        TypeWhenFocused(dlg, dlg.panel(), {'J', 'M', WXK_RETURN});
        return dlg.ShowModal();
    };
    ASSERT_TRUE(WaitUntilPlaced(frame, 10000));
    PressOn(canvas, WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return play.keyCursor(); })) << "Enter shows no cell cursor";
    PlayWithKeys(play, page);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return page.title != page.name; }, 10000)) << "the keyword was never asked for";
    EXPECT_EQ(page.title, wxString::FromUTF8("ДоМьК"));
    EXPECT_EQ(play.Verdict(), SolutionCheck::Solved);
    const auto records = SolveStatistics::Load(SolveStatistics::PathIn(GetOptions().UserDir()));
    ASSERT_FALSE(records.empty()) << "the solved crossword is not in the statistics";
    EXPECT_EQ(records.back().issue, frame->issue()->name);
    EXPECT_EQ(records.back().width, 13);
    EXPECT_EQ(records.back().height, 15);
    EXPECT_EQ(records.back().seconds, page.solvedSeconds);
    EXPECT_EQ(records.back().day, 0);
    Shot(frame, "keys-solved.png");
    PressOn(canvas, WXK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !play.keyCursor(); })) << "Escape leaves the cursor on";
    EXPECT_EQ(buttons, 0) << "a button was pressed";
    // A click of the real pointer hides it too; beside the sheet it changes nothing.
    PressOn(canvas, WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return play.keyCursor(); }));
    const Grid solved = page.board.grid;
    PointerTo(canvas->ClientToScreen(wxPoint(3, 3)));
    wxUIActionSimulator().MouseClick();
    InputTaken();
    EXPECT_TRUE(WaitFor([&] { return !play.keyCursor(); })) << "a click leaves the cell cursor on";
    EXPECT_EQ(page.board.grid, solved);
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

namespace {

// Once the dialog has the keyboard, real Tab presses until `target` has
// the focus, then a real Enter: false when Tab never reaches it.
bool TabAndEnter(wxDialog& dialog, wxWindow* target, const std::vector<int>& typedFirst = {})
{
    if (!HasTheKeyboard(dialog)) return false;
    wxUIActionSimulator sim;
    for (int key : typedFirst) {
        sim.Char(key);
        InputTaken();
    }
    for (int i = 0; i < 40 && wxWindow::FindFocus() != target; ++i) {
        sim.Char(WXK_TAB);
        InputTaken();
    }
    if (wxWindow::FindFocus() != target) return false;
    sim.Char(WXK_RETURN);
    InputTaken();
    return true;
}

} // namespace

// "Случайный кроссворд" from the issue dialog with real keys alone: Tab to
// the button, Enter; the size typed, Tab to "Создать", Enter. The crossword
// is made, put into "Случайные кроссворды" and is on the board at once. The
// crossword of the day is made once: asked again, the same page opens.
TEST(App, RandomCrosswordsAndTheCrosswordOfTheDayWithTheKeys)
{
    InstallSample();
    NGFrm* frame = OpenFrame(); // its dialogs answered by the keys below
    bool day = false, reached = false;
    std::string dayText;
    // Yesterday's crossword of the day solved: a streak of one, today's open.
    wxString why;
    ASSERT_TRUE(SolveStatistics::Append(SolveStatistics::PathIn(GetOptions().UserDir()),
                                        {"2026-12-13 10:00", "", "", 30, 30, 2, 600, 0, 0, 20261213}, why));
    frame->runDialog = [&](wxDialog& dlg) {
        auto* issues = dynamic_cast<NGFileDlg*>(&dlg);
        if (!issues) {
            ADD_FAILURE() << "an unexpected dialog: " << dlg.GetTitle();
            dlg.CallAfter([&dlg] { dlg.EndModal(wxID_CANCEL); });
            return dlg.ShowModal();
        }
        issues->runRandom = [&](RandomDlg& random) {
            random.today = [] { return 20261214; }; // a Monday
            random.CallAfter([&] {
                wxWindow* make = random.FindWindow(wxID_OK);
                wxWindow* dayButton = nullptr;
                for (wxWindow* child : random.GetChildren())
                    if (child->GetLabel() == wxString::FromUTF8("Кроссворд дня")) dayButton = child;
                // The width has the keyboard first: typed over, as the toolkit selects it.
                for (wxWindow* child : random.GetChildren())
                    if (child->GetLabel().StartsWith(wxString::FromUTF8("Сегодня ")))
                        dayText = child->GetLabel().utf8_string();
                reached = day ? TabAndEnter(random, dayButton) : TabAndEnter(random, make, {'1', '6', WXK_TAB, '1', '2'});
                if (!reached) random.EndModal(wxID_CANCEL);
            });
            return random.ShowModal();
        };
        dlg.CallAfter([&dlg, issues, &reached] {
            if (!TabAndEnter(dlg, issues->FindWindow(tcFileDlg::ID_RANDOM))) {
                reached = false;
                dlg.EndModal(wxID_CANCEL);
            }
        });
        return dlg.ShowModal();
    };
    auto shown = [&] { return frame->canvas()->renderer() ? &frame->canvas()->renderer()->page() : nullptr; };

    frame->ChooseIssue();
    ASSERT_TRUE(reached) << "Tab never reached the buttons";
    ASSERT_NE(shown(), nullptr);
    EXPECT_TRUE(shown()->name.StartsWith(wxString::FromUTF8("Случайный 16x12, №"))) << shown()->name;
    EXPECT_EQ(shown()->width, 16);
    EXPECT_EQ(shown()->height, 12);
    EXPECT_EQ(shown()->difficulty, 2);
    const wxString randomIssue = frame->issue()->filePath;
    EXPECT_EQ(RandomCrosswords::Find(shown()->name, RandomCrosswords::kRandomIssue, GetOptions().UserDir()).path,
              randomIssue);

    day = true;
    frame->ChooseIssue();
    ASSERT_TRUE(reached);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->name, wxString::FromUTF8("Кроссворд дня 14.12.2026"));
    EXPECT_EQ(dayText, "Сегодня 10x10, цветов: 1, сложность 1.\nСегодняшний ещё не решён, дней подряд: 1.");
    EXPECT_EQ(shown()->width, 10);
    EXPECT_EQ(shown()->difficulty, 1);
    const Grid picture = shown()->solution;
    const size_t pages = frame->issue()->pages.size();
    frame->ChooseIssue();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->name, wxString::FromUTF8("Кроссворд дня 14.12.2026"));
    EXPECT_EQ(shown()->solution, picture);
    EXPECT_EQ(frame->issue()->pages.size(), pages) << "the day's crossword was made twice";
    Shot(frame, "day-crossword.png");
    // The help book has a page for these, and the keys.
    const std::string help = std::string(NG_SOURCE_DIR) + "/assets/help/";
    EXPECT_NE(TempDir::ReadFile(help + "setchatik.hhp").find("random.html"), std::string::npos);
    const std::string random = TempDir::ReadFile(help + "random.html");
    for (const char* words : {"«Случайный кроссворд»", "«Кроссворд дня»", "«Статистика»", "«Экспорт в CSV…»"})
        EXPECT_NE(random.find(words), std::string::npos) << words;
    EXPECT_NE(TempDir::ReadFile(help + "solving.html").find("Игра без мыши"), std::string::npos);
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// "Статистика" from the issue dialog: the totals and the streak as the
// records say, the chart's points in their levels' colours, and the export
// through GTK's own chooser and the program's real box, the file the same
// CSV as the program keeps.
TEST(App, StatisticsShownChartedAndExported)
{
    TempDir dir;
    const wxString path = SolveStatistics::PathIn(GetOptions().UserDir());
    std::string kept;
    AtomicFile::ReadAll(path, kept);
    std::vector<SolveStatistics::Record> records = {
        {"2026-12-16 09:00", "A", "B", 10, 10, 1, 30, 0, 1, 20261216},
        {"2026-12-17 09:00", "A", "C", 15, 15, 2, 900, 4, 0, 20261217},
        {"2026-12-17 10:00", "A", "D", 30, 30, 3, 5400, 1, 2, 0},
    };
    wxString why;
    ASSERT_TRUE(AtomicFile::Write(path, SolveStatistics::Csv(records), why)) << why;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(600, 400));
    frame->Show();
    {
        MessageBoxSink sink(frame);
        StatsDlg dlg(frame, sink);
        dlg.today = [] { return 20261218; };
        const std::string out = dir / "stats.csv"; // xdotool types Latin letters only
        RealBoxAnswerer boxes;
        UserScript script;
        script.Then("the statistics", [] { return Innermost("Статистика"); }, [&] {
            wxWindow* chart = nullptr;
            for (wxWindow* child : dlg.GetChildren())
                if (dynamic_cast<StatsChart*>(child)) chart = child;
            ASSERT_NE(chart, nullptr);
            Painted(chart);
            const wxRect r = chart->GetScreenRect();
            wxBitmap shot(r.width, r.height);
            {
                wxMemoryDC mem(shot);
                wxScreenDC screen;
                mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
            }
            const wxImage image = shot.ConvertToImage();
            image.SaveFile(wxString::FromUTF8(ArtifactDir() + "/statistics-chart.png"), wxBITMAP_TYPE_PNG);
            for (int level = 1; level <= 3; ++level) {
                const wxColour c = StatsChart::LevelColour(level);
                int n = 0;
                for (int y = 0; y < image.GetHeight(); ++y)
                    for (int x = 0; x < image.GetWidth(); ++x)
                        n += image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
                EXPECT_GT(n, 20) << "no point of level " << level;
            }
            UserScript::Click(dlg.FindWindow(wxID_SAVE));
        });
        script.Then("GTK's chooser of a file to write",
                    [] { return UserKeys::TakesKeys("Укажите, куда сохранить статистику"); }, [&] {
                        UserKeys::Run("xdotool key ctrl+a");
                        UserKeys::Run("xdotool type --delay 5 '" + out + "'");
                        UserKeys::Run("xdotool key Return");
                    });
        script.Then("the box said", [&] { return !boxes.shown.empty(); }, [&] { dlg.EndModal(wxID_CANCEL); });
        script.Start();
        dlg.ShowModal();
        EXPECT_TRUE(script.Done());
        EXPECT_FALSE(script.Failed());
        const wxString totals = StatsDlg::TotalsText(records, 20261218);
        EXPECT_EQ(totals, wxString::FromUTF8("Решено кроссвордов: 3, за 1:45:30.\nШагов подсказчика: 5, отменённых ходов: 3.\n"
                                             "Кроссвордов дня решено: 2, дней подряд: 2."));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Экспорт выполнен");
        std::string written;
        ASSERT_TRUE(AtomicFile::ReadAll(wxString::FromUTF8(out), written));
        EXPECT_EQ(written, SolveStatistics::Csv(records));
    }
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
    AtomicFile::Write(path, kept, why);
}

// The tool column without the pointer: Ctrl+Tab takes the keyboard from
// the board to the first button, which shows it (its face changes); Tab
// goes on, Enter presses the scale button, Esc goes back; Shift+Tab from
// the first button returns to the board.
TEST(App, TheToolColumnOnTheKeyboard)
{
    NGFrm* frame = OpenSample();
    NGCanvas* canvas = frame->canvas();
    ASSERT_TRUE(WaitUntilPlaced(frame, 10000));
    // As the X server shows it: the frame's own drawing around the button too.
    auto face = [](wxWindow* button) {
        Painted(button);
        return ScreenImage(button->GetScreenRect().Inflate(3));
    };
    wxWindow* issue = frame->ToolButton(NGFrm::ID_ISSUE);
    const wxImage before = face(issue);
    PressOn(canvas, WXK_TAB, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == issue; })) << "Ctrl+Tab leaves the board for nothing";
    EXPECT_EQ(frame->toolMode(), 0) << "Ctrl+Tab is not the marks mode";
    EXPECT_TRUE(WaitFor([&] {
        const wxImage focused = face(issue);
        return before.IsOk() && focused.IsOk() && before.GetSize() == focused.GetSize() && std::memcmp(before.GetData(), focused.GetData(), size_t(before.GetWidth()) * before.GetHeight() * 3) != 0;
    })) << "the button with the keyboard looks like the others";
    wxUIActionSimulator sim;
    for (int i = 0; i < 3; ++i) {
        sim.Char(WXK_TAB);
        InputTaken();
    }
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == frame->ToolButton(NGFrm::ID_SCALE); }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return frame->toolMode() == 1; })) << "Enter did not press the button";
    PressOn(canvas, WXK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return frame->toolMode() == 0; }));
    PressOn(canvas, WXK_TAB, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == issue; }));
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == canvas; })) << "Shift+Tab does not go back to the board";
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// One whole evening without the pointer: the issue dialog opens the sample
// with Enter, the crossword dialog takes Home and Enter, the crossword is
// solved with the keys, its keyword typed, and the window manager's Alt+F4
// quits, which saves: the issue counts the crossword solved.
TEST(App, AWholeFlowWithoutThePointer)
{
    Tip tips;
    const tcNumberInfo info = InstallSample();
    NGFrm* frame = OpenFrame(); // its dialogs answered by the keys below
    int buttons = 0;
    std::vector<std::string> dialogs;
    frame->runDialog = [&](wxDialog& dlg) {
        dialogs.push_back(dlg.GetTitle().utf8_string());
        dlg.CallAfter([&dlg] {
            if (!HasTheKeyboard(dlg)) {
                ADD_FAILURE() << "\"" << dlg.GetTitle() << "\" never took the keyboard";
                dlg.EndModal(wxID_CANCEL);
                return;
            }
            wxUIActionSimulator sim;
            if (dynamic_cast<NGPageDlg*>(&dlg)) {
                sim.Char(WXK_HOME);
                InputTaken();
            }
            sim.Char(WXK_RETURN);
            InputTaken();
        });
        return dlg.ShowModal();
    };
    frame->runKeywordDialog = [](KeywordDlg& dlg) {
        TypeWhenFocused(dlg, dlg.panel(), {'J', 'M', WXK_RETURN});
        return dlg.ShowModal();
    };
    frame->ChooseIssue();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Выбор номера", "Выбор кроссворда"}));
    ASSERT_NE(frame->canvas()->renderer(), nullptr);
    NGCanvas* canvas = frame->canvas();
    CountPresses(canvas, buttons);
    NGPage& page = canvas->renderer()->page();
    ASSERT_EQ(&page, &frame->issue()->pages[0]);
    ASSERT_TRUE(WaitUntilPlaced(frame, 10000));
    PressOn(canvas, WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return canvas->renderer()->play().keyCursor(); }));
    PlayWithKeys(canvas->renderer()->play(), page);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return page.title != page.name; }, 10000)) << "the keyword was never asked for";
    EXPECT_EQ(page.title, wxString::FromUTF8("ДоМьК"));
    EXPECT_EQ(buttons, 0) << "a button was pressed";
    wxWeakRef<wxWindow> ref(frame);
    ASSERT_TRUE(WaitFor([&] { return UserKeys::ActiveTitle() == frame->GetTitle().utf8_string(); }, 5000));
    UserKeys::Run("xdotool key alt+F4");
    ASSERT_TRUE(WaitFor([&] { return !ref; }, 10000)) << "Alt+F4 did not quit";
    EXPECT_EQ(SolvedStatus::Load(SolvedStatus::PathIn(GetOptions().UserDir())).Get(int32_t(info.IdentifierNumber())),
              wxString::FromUTF8("решено: 1 из 11"));
}

// "Статистика" is reached from the issue dialog with Tab and Enter and opens
// the statistics window itself (closed by a real Esc).
TEST(App, TheStatisticsButtonOfTheIssueDialog)
{
    InstallSample();
    NGFrm* frame = OpenFrame();
    std::atomic<bool> closed{false};
    std::thread escape = UserKeys::EscapeWhenShown("Статистика", closed);
    bool reached = false;
    frame->runDialog = [&](wxDialog& dlg) {
        dlg.CallAfter([&dlg, &reached] {
            // Enter runs the statistics window inside; Esc ends it, and the issue dialog is closed.
            reached = TabAndEnter(dlg, dlg.FindWindow(tcFileDlg::ID_STATS));
            dlg.EndModal(wxID_CANCEL);
        });
        return dlg.ShowModal();
    };
    frame->ChooseIssue();
    escape.join();
    EXPECT_TRUE(reached) << "Tab never reached \"Статистика\"";
    EXPECT_TRUE(closed) << "no statistics window came up";
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// A level a size cannot reach is said in the program's real box, and the
// dialog stays for another choice: nothing is added.
TEST(App, ALevelOutOfReachIsSaidInABox)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    {
        MessageBoxSink sink(frame);
        RandomDlg dlg(frame, sink);
        std::vector<wxSpinCtrl*> spins;
        for (wxWindow* child : dlg.GetChildren())
            if (auto* spin = dynamic_cast<wxSpinCtrl*>(child)) spins.push_back(spin);
        ASSERT_GE(spins.size(), 2u);
        spins[0]->SetValue(5); // typing them is tested above; a 5 x 5 board has no room for level 2
        spins[1]->SetValue(5);
        ASSERT_EQ(dlg.Chosen().level, 2);
        const size_t issues = PersonalIssue::List(GetOptions().UserDir()).size();
        BoxLog log;
        wxTEST_DIALOG(dlg.MakeRandom(), ExpectBox(log));
        ASSERT_EQ(log.shown.size(), 1u);
        EXPECT_EQ(log.shown[0].text, "кроссворд сложности 2 этого размера не получился");
        EXPECT_EQ(log.shown[0].caption, "Случайный кроссворд");
        EXPECT_EQ(dlg.place().page, -1);
        EXPECT_EQ(PersonalIssue::List(GetOptions().UserDir()).size(), issues);
    }
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

#include <filesystem>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>
#include <wx/testing.h>

#include "common/RealBoxAnswerer.h"
#include "common/TestPictures.h"
#include "common/EditorInput.h"
#include "common/ExpectBox.h"
#include "common/GuiWait.h"
#include "common/OpenDialogs.h"
#include "common/TempDir.h"
#include "common/UserKeys.h"
#include "common/UserScript.h"
#include "library/SwatchBar.h"
#include "gui/MessageBoxSink.h"
#include "library/EditorCanvas.h"
#include "library/EditorDlg.h"
#include "library/PersonalIssue.h"
#include "settings/NGOptions.h"
#include "library/PictureDlg.h"
#include "model/NonPuzzle.h"
#include "model/XmlPuzzle.h"

namespace {

// The picture dialog answered as a reader would: a grid size, colours, a threshold, OK.
class ExpectPicture : public wxExpectModalBase<PictureDlg, ExpectPicture> {
public:
    ExpectPicture(int width, int height, int colours) : m_width(width), m_height(height), m_colours(colours) {}

protected:
    int OnInvoked(PictureDlg* dialog) const override
    {
        dialog->Choose(m_width, m_height, m_colours, 128);
        return wxID_OK;
    }

private:
    int m_width, m_height, m_colours;
};

void WritePng(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            for (int k = 0; k < 3; ++k) rgba[size_t(y * w + x) * 4 + k] = uint8_t(c >> (8 * k));
        }
    ASSERT_TRUE(TestPictures::WriteFile(path, TestPictures::Png(w, h, rgba)));
}

// The toolkit's colour chooser answered with a colour, as a reader picks it.
class ExpectColour : public wxExpectModalBase<wxColourDialog, ExpectColour> {
public:
    explicit ExpectColour(const wxColour& colour) : m_colour(colour) {}

protected:
    int OnInvoked(wxColourDialog* dialog) const override
    {
        // Chosen in GTK's own chooser, which the dialog reads when it is done.
        const GdkRGBA rgba{m_colour.Red() / 255.0, m_colour.Green() / 255.0, m_colour.Blue() / 255.0, 1.0};
        GtkWidget* widget = dialog->GetHandle();
        if (GTK_IS_COLOR_CHOOSER(widget)) {
            gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(widget), &rgba);
        } else { // the toolkit builds GTK's older selection dialog
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            GtkWidget* selection = gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(widget));
            gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &rgba);
            G_GNUC_END_IGNORE_DEPRECATIONS
        }
        return wxID_OK;
    }

private:
    wxColour m_colour;
};

// The editor on screen with the keyboard, its check done: where a reader starts.
bool EditorReady(EditorDlg& editor)
{
    return editor.IsShownOnScreen() && !editor.Checking() && UserKeys::ActiveTitle() == editor.GetTitle().utf8_string();
}

// Runs `act` (a reader's action that makes the editor ask) with the box answered by `answer`,
// until the question has come.
void Answering(BoxLog& log, int answer, const std::function<void()>& act)
{
    const size_t before = log.asked.size();
    wxTEST_DIALOG(
        {
            act();
            EXPECT_TRUE(WaitFor([&] { return log.asked.size() > before; }, 5000)) << "no question came";
        },
        ExpectBox(log, answer));
}

// An editor shown over a frame of its own, as the issue selection opens it; gone with the test.
struct ShownEditor {
    ShownEditor() : frame(new wxFrame(nullptr, wxID_ANY, "editor")), sink(frame)
    {
        frame->Show();
        editor = new EditorDlg(frame, sink);
        editor->Show();
    }
    ~ShownEditor()
    {
        editor->Destroy();
        frame->Destroy();
        WaitFor([&] { return !wxTopLevelWindows.Find(editor) && !wxTopLevelWindows.Find(frame); });
    }
    // Waits for the empty grid's check; the editor's file questions are then answered with `next`.
    bool ReadyAnswering(const std::string& next)
    {
        editor->chooseFile = [&next](bool, const wxString&) { return wxString::FromUTF8(next); };
        return WaitFor([&] { return editor->IsShownOnScreen() && !editor->Checking(); }, 5000);
    }
    wxFrame* frame;
    MessageBoxSink sink;
    EditorDlg* editor;
};

wxSpinCtrl* SpinAfter(EditorDlg& editor, const char* label)
{
    bool next = false;
    for (wxWindow* child : editor.GetChildren()) {
        if (next)
            if (auto* spin = dynamic_cast<wxSpinCtrl*>(child)) return spin;
        if (child->GetLabel() == wxString::FromUTF8(label)) next = true;
    }
    return nullptr;
}

wxWindow* ButtonLabelled(EditorDlg& editor, const char* label)
{
    for (wxWindow* child : editor.GetChildren())
        if (child->GetLabel() == wxString::FromUTF8(label)) return child;
    return nullptr;
}

std::string Cells(EditorPicture& p)
{
    std::string s;
    for (int y = 0; y < p.Height(); ++y) {
        if (y) s += '|';
        for (int x = 0; x < p.Width(); ++x) s += char('0' + p.At(x, y));
    }
    return s;
}

} // namespace

// Pictures made by the test become the crossword in the editor through the
// picture dialog; the crossword is exported as .non and XML that read back
// to it; an unreadable picture and a file that cannot be written are said
// in Russian and change nothing.
TEST(Editor, PicturesBecomeTheCrosswordAndFailuresAreSaid)
{
    TempDir dir;
    WritePng(dir / "box.png", 60, 40, [](int x, int y) { return x >= 10 && x < 40 && y >= 10 && y < 30 ? 0u : 0xFFFFFFu; });
    const uint32_t bands[4] = {0xFFFFFF, 0x1E1EC8, 0xC83C1E, 0x28961E};
    WritePng(dir / "bands.png", 64, 8, [&](int x, int) { return bands[x / 16]; });
    TempDir::WriteFile(dir / "notes.png", "это текст, а не рисунок");
    std::filesystem::create_directory(dir / "taken.non"); // a folder where the file should go

    ShownEditor shown;
    EditorDlg* editor = shown.editor;
    std::string next;
    ASSERT_TRUE(shown.ReadyAnswering(next));

    next = dir / "box.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectPicture(6, 4, 1));
    EXPECT_EQ(Cells(editor->picture()), "000000|011100|011100|000000");
    EXPECT_TRUE(WaitFor([&] { return !editor->Checking(); }, 5000));
    EXPECT_EQ(editor->Status(), wxString::FromUTF8("Одно решение (логика строк), сложность ★☆☆☆☆"));

    next = dir / "bands.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectPicture(16, 2, 3));
    EXPECT_EQ(editor->picture().Colours().size(), 3u);
    EXPECT_EQ(Cells(editor->picture()).substr(0, 4), "0000");

    // Exported and read back: the same picture in both formats.
    for (bool xml : {false, true}) {
        next = dir / (xml ? "out" : "out.non");
        editor->Export(xml);
        const std::string file = dir / (xml ? "out.xml" : "out.non");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        std::vector<NonPuzzle> back;
        wxString why;
        if (xml) ASSERT_TRUE(XmlPuzzle::Parse(TempDir::ReadFile(file), back, why)) << why;
        else ASSERT_TRUE(NonPuzzle::ParseAll(TempDir::ReadFile(file), back, why)) << why;
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].Picture(), editor->picture().Cells());
        EXPECT_EQ(back[0].title, "bands"); // a new picture, a new crossword named after it
    }

    const std::string before = Cells(editor->picture());
    BoxLog log;
    next = dir / "notes.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectBox(log));
    next = dir / "taken.non";
    wxTEST_DIALOG(editor->Export(false), ExpectBox(log));
    ASSERT_EQ(log.shown.size(), 2u);
    EXPECT_EQ(log.shown[0].text, "Рисунок не открыть:\n" + (dir / "notes.png") +
                                     "\n\nПричина: это не рисунок PNG, JPEG или GIF");
    EXPECT_EQ(log.shown[1].text.rfind("Кроссворд не записан в файл\n" + (dir / "taken.non"), 0), 0u)
        << log.shown[1].text;
    EXPECT_EQ(Cells(editor->picture()), before);

    // A personal issue that went away under the editor: the save says so, the picture stays;
    // one that is not there does not open.
    {
        wxString why;
        NonPuzzle drawn;
        ASSERT_TRUE(editor->picture().ToPuzzle("Bands", "", drawn, why));
        const wxString gone = PersonalIssue::Create({drawn}, "Gone", GetOptions().UserDir(), why);
        ASSERT_FALSE(gone.empty()) << why;
        auto* other = new EditorDlg(shown.frame, shown.sink);
        ASSERT_TRUE(other->Edit(gone, 0));
        std::filesystem::remove(gone.utf8_string());
        wxTEST_DIALOG(other->Save(), ExpectBox(log));
        EXPECT_EQ(Cells(other->picture()), before);
        EXPECT_TRUE(other->changedIssues().empty());
        wxTEST_DIALOG(EXPECT_FALSE(other->Edit(gone, 0)), ExpectBox(log));
        other->Destroy();
    }
    ASSERT_EQ(log.shown.size(), 4u);
    EXPECT_EQ(log.shown[2].text.rfind("Кроссворд не сохранён: это не номер «Мои кроссворды» или его файл повреждён", 0), 0u)
        << log.shown[2].text;
    EXPECT_EQ(log.shown[3].text.rfind("Кроссворд не открыть в редакторе: ", 0), 0u) << log.shown[3].text;
}

// The numbers around the picture fit their cells: the widest number of the
// picture inside a cell, down to a font too small to shrink further.
TEST(Editor, NumbersFitTheirCells)
{
    wxBitmap bitmap(64, 64);
    wxMemoryDC dc(bitmap);
    for (int cell : {8, 10, 13, 20, 40})
        for (int widest : {9, 23, 99, 255}) {
            const wxFont font = EditorCanvas::NumberFont(dc, cell, widest);
            dc.SetFont(font);
            const wxSize text = dc.GetTextExtent(wxString::Format("%d", widest));
            SCOPED_TRACE(testing::Message() << "cell " << cell << ", number " << widest);
            const wxFont least(wxFontInfo(wxSize(0, EditorCanvas::kLeastNumberPixels)).Family(wxFONTFAMILY_SWISS).Bold());
            EXPECT_TRUE(text.x <= cell - 2 || font.GetPointSize() == least.GetPointSize()) << text.x;
            EXPECT_GE(font.GetPointSize(), least.GetPointSize());
            if (cell >= 20 && widest < 100) {
                EXPECT_GE(text.y, cell / 2);
            }
        }
}

// Every way out of the editor (Esc, "Закрыть", the window manager's button)
// asks about a drawing not yet saved, as desktop editors do: "Отмена" stays
// with the drawing, "Не сохранять" closes, "Сохранить" saves into a new
// issue and closes. Nothing drawn, or a drawing saved and a later stroke
// undone, closes without a question; a name typed after a save asks again.
TEST(Editor, UnsavedWorkIsAskedAboutOnEveryWayOut)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "editor");
    frame->Show();
    MessageBoxSink sink(frame);
    BoxLog log;
    const size_t issues = PersonalIssue::List(GetOptions().UserDir()).size();
    struct Case {
        const char* what;
        std::function<void(EditorDlg&)> act; // on the ready editor; ends with it closed
    };
    const Case cases[] = {
        {"nothing drawn", [](EditorDlg&) { UserScript::Key(WXK_ESCAPE); }},
        {"drawn: stay, stay, then drop",
         [&](EditorDlg& editor) {
             EditorDrag(editor.canvas(), 2, 2, 6, 2);
             ASSERT_TRUE(editor.Modified());
             Answering(log, wxID_CANCEL, [] { UserScript::Key(WXK_ESCAPE); });
             EXPECT_TRUE(editor.IsShown());
             Answering(log, wxID_CANCEL, [&] { UserScript::Click(editor.FindWindow(wxID_CANCEL)); });
             EXPECT_TRUE(editor.IsShown());
             EXPECT_EQ(Cells(editor.picture()).substr(16 * 2, 15), "001111100000000");
             Answering(log, wxID_NO, [] { UserKeys::Run("wmctrl -c 'Новый кроссворд'"); });
         }},
        {"drawn, saved on the way out",
         [&](EditorDlg& editor) {
             EditorDrag(editor.canvas(), 1, 1, 4, 1);
             Answering(log, wxID_YES, [] { UserKeys::Run("wmctrl -c 'Новый кроссворд'"); });
         }},
        {"saved, a stroke undone, then a name typed",
         [&](EditorDlg& editor) {
             EditorDrag(editor.canvas(), 3, 3, 7, 3);
             UserScript::Click(ButtonLabelled(editor, "Сохранить"));
             ASSERT_TRUE(WaitFor([&] { return !editor.savedIssue().empty(); }, 8000));
             EditorDrag(editor.canvas(), 3, 5, 7, 5);
             EXPECT_TRUE(editor.Modified());
             UserScript::Key('Z', wxMOD_CONTROL);
             ASSERT_TRUE(WaitFor([&] { return !editor.Modified(); }));
             UserScript::Click(editor.FindWindowByName("title"));
             ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == editor.FindWindowByName("title"); }));
             wxUIActionSimulator().Text("Dom");
             ASSERT_TRUE(WaitFor([&] { return editor.Modified(); }));
             Answering(log, wxID_CANCEL, [] { UserScript::Key(WXK_ESCAPE); });
             UserScript::Click(ButtonLabelled(editor, "Сохранить"));
             ASSERT_TRUE(WaitFor([&] { return !editor.Modified(); }, 8000));
             UserScript::Click(editor.FindWindow(wxID_CANCEL));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDlg editor(frame, sink);
        UserScript script;
        script.Then("the editor", [&] { return EditorReady(editor); }, [&] { c.act(editor); });
        script.Start();
        EXPECT_EQ(editor.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(script.Done());
    }
    ASSERT_EQ(log.asked.size(), 5u);
    for (const BoxLog::Box& b : log.asked) EXPECT_EQ(b.caption, "Новый кроссворд");
    EXPECT_EQ(log.asked[0].text, "Кроссворд изменён и не сохранён.\n\nСохранить его перед закрытием?");
    EXPECT_EQ(log.asked[4].text, "Кроссворд «Dom» изменён и не сохранён.\n\nСохранить его перед закрытием?");
    // "Сохранить" on the way out made one issue, the save button another (saved twice in its place).
    const std::vector<PersonalIssue::Entry> after = PersonalIssue::List(GetOptions().UserDir());
    EXPECT_EQ(after.size(), issues + 2);
    frame->Destroy();
    WaitFor([&] { return !wxTopLevelWindows.Find(frame); });
}

// A crossword of several solutions is saved only when the reader agrees,
// told what it means; the verdict of an earlier picture is never shown
// as the current one after a change.
TEST(Editor, SeveralSolutionsAskBeforeSavingAndAStaleVerdictIsNotShown)
{
    TempDir dir;
    WritePng(dir / "box.png", 40, 40, [](int x, int y) { return x >= 10 && x < 30 && y >= 10 && y < 30 ? 0u : 0xFFFFFFu; });
    // Two black cells on a diagonal: the other diagonal fits the same numbers.
    WritePng(dir / "diagonal.png", 20, 20, [](int x, int y) { return (x < 10) == (y < 10) ? 0u : 0xFFFFFFu; });
    ShownEditor shown;
    EditorDlg* editor = shown.editor;
    std::string next;
    ASSERT_TRUE(shown.ReadyAnswering(next));
    next = dir / "box.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectPicture(4, 4, 1));
    ASSERT_TRUE(CheckedAs(*editor, "Одно решение (логика строк), сложность ★☆☆☆☆"));
    next = dir / "diagonal.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectPicture(2, 2, 1));
    EXPECT_EQ(editor->Status(), wxString::FromUTF8("Проверка…")); // at once, before any event
    ASSERT_TRUE(CheckedAs(*editor, "Несколько решений: красным обведены клетки, которые в них различаются"));

    BoxLog log;
    wxWindow* save = ButtonLabelled(*editor, "Сохранить");
    Answering(log, wxID_NO, [&] { UserScript::Click(save); });
    EXPECT_TRUE(editor->savedIssue().empty());
    EXPECT_TRUE(editor->Modified());
    Answering(log, wxID_YES, [&] { UserScript::Click(save); });
    ASSERT_TRUE(WaitFor([&] { return !editor->savedIssue().empty(); }, 8000));
    ASSERT_EQ(log.asked.size(), 2u);
    EXPECT_EQ(log.asked[0].caption, "Несколько решений");
    EXPECT_EQ(log.asked[0].text.rfind("У кроссворда «diagonal» несколько решений", 0), 0u) << log.asked[0].text;
    // A picture after the save is a new crossword: not saved in place of the one before.
    next = dir / "box.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectPicture(4, 4, 1));
    EXPECT_EQ(editor->Status(), wxString::FromUTF8("Проверка…"));
    ASSERT_TRUE(CheckedAs(*editor, "Одно решение (логика строк), сложность ★☆☆☆☆"));
    const wxString first = editor->savedIssue();
    ASSERT_TRUE(editor->Save());
    EXPECT_NE(editor->savedIssue(), first);
}

// The colours with the real pointer and keys: the count's "+" clicked, a
// digit then chooses the brush (not typed into the count); a click on a
// swatch chooses it, a double click changes its colour through the
// toolkit's chooser; undo and redo bring the count and swatches back with
// the cells. All fifteen swatches fit a dialog 800 pixels wide.
TEST(Editor, ColoursAreChosenWithThePointerAndComeBackWithUndo)
{
    ShownEditor shown;
    EditorDlg* editor = shown.editor;
    ASSERT_TRUE(WaitFor([&] { return EditorReady(*editor); }, 5000));
    wxSpinCtrl* count = SpinAfter(*editor, "Цветов");
    ASSERT_NE(count, nullptr);
    SwatchBar* bar = editor->swatches();
    wxUIActionSimulator sim;
    // The "+" of GTK's spin field is its rightmost button.
    const wxRect field = count->GetScreenRect();
    PointerTo(wxPoint(field.GetRight() - field.height / 2, field.y + field.height / 2));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return editor->picture().Colours().size() == 2; }));
    sim.Char('2');
    ASSERT_TRUE(WaitFor([&] { return bar->Brush() == 2; }));
    EXPECT_EQ(count->GetValue(), 2);
    EditorDrag(editor->canvas(), 0, 0, 3, 0);
    ASSERT_EQ(Cells(editor->picture()).substr(0, 5), "22220");
    // The first swatch with the pointer, then a run in it.
    PointerTo(bar->ClientToScreen(bar->SwatchRect(1).GetPosition() + wxPoint(4, 4)));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return bar->Brush() == 1; }));
    EditorDrag(editor->canvas(), 0, 1, 2, 1);
    EXPECT_EQ(Cells(editor->picture()).substr(16, 4), "1110");
    // A double click on the second changes its colour.
    wxTEST_DIALOG(
        {
            PointerTo(bar->ClientToScreen(bar->SwatchRect(2).GetPosition() + wxPoint(4, 4)));
            sim.MouseDblClick();
            WaitFor([&] { return editor->picture().Colours().at(1) == 0x00C800u; });
        },
        ExpectColour(wxColour(0, 200, 0)));
    EXPECT_EQ(editor->picture().Colours().at(1), 0x00C800u);
    // Back through the colour change, both runs and the count: one colour, one swatch, count 1.
    editor->canvas()->SetFocus();
    for (int i = 0; i < 4; ++i) sim.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return editor->picture().Colours().size() == 1; }));
    EXPECT_EQ(count->GetValue(), 1);
    EXPECT_EQ(bar->Brush(), 1);
    sim.Char('Y', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return count->GetValue() == 2; }));
    // Fifteen colours typed into the count, in a dialog 800 pixels wide: every swatch inside it.
    PointerTo(wxPoint(field.x + field.height / 2, field.y + field.height / 2)); // its text, not its buttons
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return count->HasFocus() || wxWindow::FindFocus() == count; }));
    sim.Char('A', wxMOD_CONTROL);
    sim.Text("15");
    sim.Char(WXK_TAB);
    ASSERT_TRUE(WaitFor([&] { return editor->picture().Colours().size() == 15; }));
    editor->SetSize(800, 580);
    ASSERT_TRUE(WaitFor([&] { return editor->GetSize().x <= 800; }));
    editor->Layout();
    const wxRect last = bar->SwatchRect(15);
    const wxPoint right = editor->ScreenToClient(bar->ClientToScreen(last.GetBottomRight()));
    EXPECT_LE(right.x, editor->GetClientSize().x) << "the fifteenth swatch is out of the dialog";
    EXPECT_TRUE(bar->IsShownOnScreen());
}

// The grid stays under the pointer: strokes that add numbers to a row and
// a column leave every cell where it was, and the numbers stay readable
// (drawn closer together, never over each other).
TEST(Editor, TheGridStaysWhileStrokesAddNumbers)
{
    ShownEditor shown;
    EditorDlg* editor = shown.editor;
    ASSERT_TRUE(WaitFor([&] { return EditorReady(*editor); }, 5000));
    ASSERT_TRUE(WaitUntilPlaced(editor)); // sized by the window manager before the grid is measured
    EditorCanvas* canvas = editor->canvas();
    const wxRect first = canvas->CellRect(0, 0), last = canvas->CellRect(14, 14);
    // Every other cell of the top row and of the right column: eight numbers each.
    for (int i = 0; i < 15; i += 2) {
        EditorDrag(canvas, i, 0, i, 0);
        if (i + 2 < 15) EditorDrag(canvas, 14, i + 2, 14, i + 2);
        ASSERT_EQ(canvas->CellRect(0, 0), first) << "after stroke " << i;
        ASSERT_EQ(canvas->CellRect(14, 14), last);
    }
    EXPECT_EQ(editor->picture().Clues().rows[0].size(), 8u);
    EXPECT_EQ(editor->picture().Clues().columns[14].size(), 8u);
    EXPECT_FALSE(canvas->NumbersHidden());
}

// A picture in and a crossword out through GTK's own file choosers and the
// real picture dialog, as a reader goes: "Из рисунка…" with the pointer,
// Ctrl+L, the path, Enter; OK in "Кроссворд из рисунка"; "Экспорт .non…",
// the path typed over the offered name, Enter. The file written reads back
// to the picture on the screen.
TEST(Editor, APictureInAndACrosswordOutThroughTheRealChoosers)
{
    TempDir dir;
    WritePng(dir / "box.png", 60, 40, [](int x, int y) { return x >= 10 && x < 40 && y >= 10 && y < 30 ? 0u : 0xFFFFFFu; });
    auto* frame = new wxFrame(nullptr, wxID_ANY, "editor");
    frame->Show();
    MessageBoxSink sink(frame);
    {
        EditorDlg editor(frame, sink);
        const std::string out = dir / "box-out.non";
        UserScript script;
        script.Then("the editor", [&] { return EditorReady(editor); },
                    [&] { UserScript::Click(ButtonLabelled(editor, "Из рисунка…")); });
        script.ThenChooseFile("Открыть рисунок", dir / "box.png");
        // The grid's width typed into its real field: 9 cells across.
        script.Then("the picture dialog", [] { return Innermost("Кроссворд из рисунка"); }, [] {
            wxSpinCtrl* width = nullptr;
            for (wxWindow* child : ModalGuard::Innermost()->GetChildren())
                if (auto* spin = dynamic_cast<wxSpinCtrl*>(child); spin && !width) width = spin; // the first: the width
            ASSERT_NE(width, nullptr);
            WaitStill(width);
            PointerTo(width->GetScreenRect().GetLeftTop() + wxPoint(12, width->GetSize().y / 2));
            wxUIActionSimulator sim;
            sim.MouseClick();
            InputTaken();
            sim.Char('A', wxMOD_CONTROL);
            sim.Text("9");
            sim.Char(WXK_TAB);
            ASSERT_TRUE(WaitFor([&] { InputTaken(); return width->GetValue() == 9; })) << width->GetValue();
        });
        script.Then("the width taken", [] { return Innermost("Кроссворд из рисунка"); },
                    [] { UserScript::Click(ModalGuard::Innermost()->FindWindow(wxID_OK)); });
        script.Then("the picture is the crossword, checked",
                    [&] { return Innermost("Новый кроссворд") && editor.picture().Width() == 9 && !editor.Checking(); },
                    [&] { UserScript::Click(ButtonLabelled(editor, "Экспорт .non…")); });
        script.Then("GTK's chooser of a file to write", [] { return UserKeys::TakesKeys("Сохранить кроссворд"); },
                    [&] {
                        UserKeys::Run("xdotool key ctrl+a");
                        UserKeys::Run("xdotool type --delay 5 '" + out + "'");
                        UserKeys::Run("xdotool key Return");
                    });
        script.Then("the file written", [&] { return std::filesystem::exists(out) && Innermost("Новый кроссворд"); },
                    [&] { editor.EndModal(wxID_CANCEL); });
        script.Start();
        editor.ShowModal();
        EXPECT_TRUE(script.Done());
        EXPECT_FALSE(script.Failed());
        std::vector<NonPuzzle> back;
        wxString why;
        ASSERT_TRUE(NonPuzzle::ParseAll(TempDir::ReadFile(out), back, why)) << why;
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].title, "box");
        EXPECT_EQ(back[0].Picture(), editor.picture().Cells());
    } // the editor goes before its frame
    frame->Destroy();
    WaitFor([&] { return !wxTopLevelWindows.Find(frame); });
}

// Hostile pictures chosen in GTK's own chooser are refused in the program's
// real message box, in Russian, and the drawing stays as it was: a 16-bit
// PGM named .png (it once crashed the program), a progressive JPEG of
// hundreds of scans (it once read for minutes) and a JPEG cut short.
TEST(Editor, HostilePicturesAreRefusedAndTheDrawingStays)
{
    const std::string pictures = std::string(NG_SOURCE_DIR) + "/tests/data/pictures/";
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"pgm16.png", "это не рисунок PNG, JPEG или GIF"},
        {"many-scans.jpg", "в рисунке JPEG больше 200 проходов"},
        {"cut.jpg", "файл рисунка JPEG обрезан"},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "editor");
    frame->Show();
    MessageBoxSink sink(frame);
    {
        EditorDlg editor(frame, sink);
        RealBoxAnswerer boxes;
        std::string drawn;
        UserScript script;
        script.Then("the editor", [&] { return EditorReady(editor); }, [&] { drawn = Cells(editor.picture()); });
        for (size_t i = 0; i < std::size(cases); ++i) {
            // Clicked once the window manager has given the editor the
            // keyboard back: a click while the box is still leaving is lost.
            script.Then("the editor again",
                        [&, i] {
                            return Innermost("Новый кроссворд") && boxes.shown.size() == i &&
                                   UserKeys::TakesKeys("Новый кроссворд");
                        },
                        [&] { UserScript::Click(ButtonLabelled(editor, "Из рисунка…")); });
            script.ThenChooseFile("Открыть рисунок", pictures + cases[i].file);
        }
        script.Then("the last box answered",
                    [&] { return Innermost("Новый кроссворд") && boxes.shown.size() == std::size(cases); },
                    [&] { editor.EndModal(wxID_CANCEL); });
        script.Start();
        editor.ShowModal();
        EXPECT_TRUE(script.Done());
        EXPECT_FALSE(script.Failed());
        ASSERT_EQ(boxes.shown.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(boxes.shown[i].caption, "Ошибка");
            EXPECT_NE(boxes.shown[i].message.find(std::string("Причина: ") + cases[i].reason), std::string::npos)
                << boxes.shown[i].message;
        }
        EXPECT_EQ(Cells(editor.picture()), drawn);
    }
    frame->Destroy();
    WaitFor([&] { return !wxTopLevelWindows.Find(frame); });
}


// A 100 × 100 picture in an editor as small as an 800 × 600 screen allows:
// the grid is larger than the window, so it scrolls; the reader turns the
// wheel to the last row and draws there with the pointer.
TEST(Editor, ALargePictureScrollsAndItsLastRowIsDrawnOn)
{
    ShownEditor shown;
    EditorDlg* editor = shown.editor;
    editor->SetSize(800, 560);
    ASSERT_TRUE(WaitFor([&] { return EditorReady(*editor); }, 5000));
    ASSERT_TRUE(WaitUntilPlaced(editor));
    ASSERT_TRUE(editor->picture().Replace(100, 100, std::vector<uint8_t>(100 * 100, 0), {0}));
    EditorCanvas* canvas = editor->canvas();
    canvas->Relayout();
    ASSERT_TRUE(WaitFor([&] { return canvas->GetVirtualSize().y > canvas->GetClientSize().y; }));
    auto lastRowShown = [&] { return canvas->CellRect(50, 99).GetBottom() < canvas->GetClientSize().y; };
    EXPECT_FALSE(lastRowShown());
    PointerTo(canvas->GetScreenRect().GetPosition() + canvas->GetClientSize() / 2);
    EXPECT_TRUE(WaitFor([&] {
        UserKeys::Run("xdotool click 5");
        InputTaken();
        return lastRowShown();
    }));
    EditorDrag(canvas, 50, 99, 50, 99);
    EXPECT_TRUE(WaitFor([&] { return editor->picture().At(50, 99) == 1; }));
    EXPECT_EQ(std::count(editor->picture().Cells().begin(), editor->picture().Cells().end(), 1), 1);
}

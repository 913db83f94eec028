#include "app/NGFrm.h"
#include <wx/dcclient.h>
#include "library/RandomCrosswords.h"
#include "model/SolveStatistics.h"
#include "gui/PixelArt.h"
#include "library/IssueLibrary.h"
#include "gui/WorkWindow.h"
#include "library/PuzzleImport.h"
#include "gui/MessageBoxSink.h"
#include "gui/ModalGuard.h"
#include "app/ToolFace.h"
#include "app/ToolTable.h"
#include "app/TutorPanel.h"
#include "app/Watch.h"
#include "board/Assets.h"
#include "model/PlayKit.h"
#include "board/NGCanvas.h"
#include "contest/KeywordDlg.h"
#include "library/NGFileDlg.h"
#include "library/NGPageDlg.h"
#include "library/tcFileDlg.h"
#include "model/NGNumber.h"
#include "print/Printer.h"
#include "settings/NGOptions.h"
#include "settings/OptionsDlg.h"
#include "settings/UserFolders.h"
#include "model/SolutionCheck.h"

#include <wx/filename.h>
#include <algorithm>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {

const wxColour kDark(0, 63, 63), kMid(63, 127, 127), kLight(127, 175, 175);

} // namespace

NGFrm::NGFrm()
    : wxFrame(nullptr, wxID_ANY, wxString::Format(wxString::FromUTF8("Сетчатик - Японский %ld.%ld"), 2L, 8L)),
      m_autosave(this, ID_AUTOSAVE)
{
    m_canvas = new NGCanvas(this);
    m_canvas->askKeyword = [this](DrawBase& renderer) { KeywordDlg::Ask(m_canvas, renderer, runKeywordDialog); };
    m_canvas->SetBackgroundColour(kMid);
    SetBackgroundColour(kMid);
    m_canvas->SetFocus();
    BuildButtons();
    SetToolMode(0);
    m_watch = new Watch(this, ToolButton(ID_ISSUE)->GetSize().x + 8);
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(m_watch, 0, wxALIGN_BOTTOM);
    box->Add(m_canvas, 1, wxEXPAND);
    SetSizer(box);
    m_tutor = new TutorPanel(this, m_canvas);
    m_watch->seconds = [this] {
        DrawBase* r = m_canvas->renderer();
        if (!r) return 0L;
        const NGPage& page = r->page();
        if (page.solvedSeconds >= 0) return page.solvedSeconds;
        if (page.solvedSeconds == NGPage::kSolvedUntimed) return page.playedSeconds;
        return page.playedSeconds + long(wxGetLocalTime() - m_timeMark);
    };
    m_tutor->elapsedSeconds = [this] {
        CountTime();
        DrawBase* r = m_canvas->renderer();
        return r ? r->page().solvedSeconds : -1L;
    };
    m_canvas->onEdited = [this] {
        m_tutor->Forget();
        CountTime(); // a crossword just finished goes into the statistics at once
    };
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] {
            m_tutor->Place();
            if (ButtonStep() != m_buttonStep) SetToolMode(m_toolMode);
        });
    });

    std::vector<wxAcceleratorEntry> keys;
    for (const ToolTable::Tool& t : ToolTable::All())
        if (t.key) keys.emplace_back(t.keyFlags, t.key, t.id);
    SetAcceleratorTable(wxAcceleratorTable(int(keys.size()), keys.data()));
    Bind(wxEVT_BUTTON, &NGFrm::OnCommand, this, ID_ISSUE, ID_WATCH);
    Bind(wxEVT_MENU, &NGFrm::OnCommand, this, ID_ISSUE, ID_WATCH);
    Bind(wxEVT_BUTTON, &NGFrm::OnCommand, this, ID_TUTOR);
    Bind(wxEVT_MENU, &NGFrm::OnCommand, this, ID_TUTOR, ID_TUTOR_KEY);
    Bind(wxEVT_TIMER, &NGFrm::OnAutosave, this, ID_AUTOSAVE);
    Bind(wxEVT_CLOSE_WINDOW, &NGFrm::OnClose, this);
    Bind(wxEVT_TIMER, &NGFrm::OnWatch, this, ID_WATCH);
    Bind(wxEVT_CHAR_HOOK, &NGFrm::OnCharHook, this);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        const std::vector<wxWindow*> column = KeyboardColumn();
        wxWindow* focus = FindFocus();
        if (std::find(column.begin(), column.end(), focus) == column.end()) return;
        dc.SetPen(wxPen(*wxWHITE, 3));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(focus->GetRect().Inflate(2));
    });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive() && m_canvas) m_canvas->SetFocus();
    });
}

NGFrm::~NGFrm()
{
    StopAutosave();
    if (m_watch) m_watch->timer().Stop();
    // The board refers to the issue's pages: take it off before the issue goes.
    if (m_canvas) m_canvas->ShowPage(nullptr, wxString());
    m_issue.reset(); // saves the progress
}

// ---- Tool buttons ------------------------------------------------------------------------------

wxBitmap NGFrm::FaceAt(const wxImage& icon, int scale)
{
    // Drawn in memory: a device context costs more than the face itself.
    const int s = scale, size = 42 * s;
    wxImage face(size, size, false);
    unsigned char* p = face.GetData();
    auto mix = [](const wxColour& a, const wxColour& b, int num, int den) {
        auto c = [&](int x, int y) { return (unsigned char)((x * (den - num) + y * num + den / 2) / den); };
        return wxColour(c(a.Red(), b.Red()), c(a.Green(), b.Green()), c(a.Blue(), b.Blue()));
    };
    for (int y = 0; y < size; ++y) {
        // Two gradients of 20 rows each: light to mid, then mid to light.
        const int band = y < s || y >= 41 * s ? -1 : y < 21 * s ? 0 : 1;
        const int row = band == 0 ? y - s : y - 21 * s;
        const wxColour line = band < 0 ? kMid : band == 0 ? mix(kLight, kMid, 2 * row + 1, 40 * s)
                                                          : mix(kMid, kLight, 2 * row + 1, 40 * s);
        for (int x = 0; x < size; ++x, p += 3) {
            const wxColour& c = band >= 0 && x >= s && x < 41 * s ? line : kMid;
            p[0] = c.Red(), p[1] = c.Green(), p[2] = c.Blue();
        }
    }
    const wxImage sized = PixelArt::Scaled(icon, s);
    face.Paste(sized, 4 * s, 4 * s);
    return wxBitmap(face);
}

wxBitmapBundle NGFrm::Face(const wxImage& icon)
{
    return ToolFace::Bundle([icon](int scale) { return FaceAt(icon, scale); });
}

wxImage NGFrm::ThemedIcon(int id)
{
    wxImage themed = ToolTable::Icon(id);
    const wxColour accent = ToolTable::Accent(id);
    const bool darkAccent = accent.Red() + accent.Green() + accent.Blue() < 497;
    Assets::MapColours(themed, {{*wxBLACK, kDark}, {wxColour(94, 94, 94), kMid}, {*wxWHITE, kLight},
                                {accent, darkAccent ? kDark : kLight}});
    return themed;
}

void NGFrm::BuildButtons()
{
    for (const ToolTable::Tool& t : ToolTable::All()) {
        if (!t.icon) continue;
        const int id = t.id;
        auto* button = new wxBitmapButton(this, id, ToolFace::Bundle([id](int s) { return FaceAt(ThemedIcon(id), s); }),
                                          wxDefaultPosition, wxSize(42, 42), wxBORDER_NONE);
        button->SetBackgroundColour(kLight);
        button->SetBitmapCurrent(ToolFace::Bundle([id](int s) { return FaceAt(ToolTable::Icon(id), s); }));
        // The button with the keyboard gets a white frame around it (see
        // OnPaint): the toolkit's focus ring is faint, or missing, on a
        // button without relief.
        for (auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
            button->Bind(type, [this, button](wxFocusEvent& event) {
                RefreshRect(button->GetRect().Inflate(4));
                event.Skip();
            });
        button->SetToolTip(wxString::FromUTF8(t.tooltip));
        m_buttons[id] = button;
    }
}

void NGFrm::SetToolMode(int mode)
{
    m_toolMode = mode;
    for (const auto& [id, b] : m_buttons) b->Hide();
    const std::vector<int> shown = ToolTable::Shown(mode);
    m_buttonStep = ButtonStep();
    for (size_t i = 0; i < shown.size(); ++i) {
        wxBitmapButton* b = ToolButton(shown[i]);
        b->Move(4, 4 + m_buttonStep * int(i));
        b->Show();
    }
    const wxPoint palette(8, 4 + m_buttonStep * int(shown.size()));
    m_canvas->SetPaletteOrigin(palette);
    m_canvas->SetIndicatorPosition(wxPoint(8, std::max(m_canvas->Indicator()->GetPosition().y, palette.y + 80)));
    m_canvas->UpdatePalette();
}

int NGFrm::ButtonStep() const
{
    // Ten buttons 50 pixels apart need 504: on a low window (640 x 480)
    // they close up to a pixel apart, so that the last (printing) stays in view.
    return std::clamp((GetClientSize().y - 8) / 10, 43, 50);
}

// ---- The tool column on the keyboard ------------------------------------------------------------

// Tab belongs to the board (the marks mode) and Enter and Esc are its keys
// too: Ctrl+Tab takes the keyboard from the board to the tool column, where
// Tab and Shift+Tab go from button to button, Enter or Space presses one,
// and Esc (or Tab past the last) gives the keyboard back to the board.
void NGFrm::OnCharHook(wxKeyEvent& event)
{
    wxWindow* focus = FindFocus();
    const int code = event.GetKeyCode();
    const std::vector<wxWindow*> column = KeyboardColumn();
    const auto at = std::find(column.begin(), column.end(), focus);
    const bool onColumn = at != column.end();
    const bool tab = code == WXK_TAB && !event.AltDown();
    if (tab && (event.ControlDown() || onColumn) && !column.empty()) {
        const bool back = event.ShiftDown();
        if (!onColumn) {
            (back ? column.back() : column.front())->SetFocus();
        } else if (back) {
            if (at == column.begin()) m_canvas->SetFocus();
            else (*(at - 1))->SetFocus();
        } else {
            if (at + 1 == column.end()) m_canvas->SetFocus();
            else (*(at + 1))->SetFocus();
        }
        return;
    }
    if (onColumn && (code == WXK_RETURN || code == WXK_NUMPAD_ENTER || code == WXK_SPACE)) {
        wxCommandEvent press(wxEVT_BUTTON, focus->GetId());
        press.SetEventObject(focus);
        focus->GetEventHandler()->ProcessEvent(press);
        return;
    }
    if (onColumn && code == WXK_ESCAPE) {
        m_canvas->SetFocus();
        return;
    }
    event.Skip();
}

std::vector<wxWindow*> NGFrm::KeyboardColumn() const
{
    std::vector<wxWindow*> column;
    for (int id : ToolTable::Shown(m_toolMode))
        if (wxBitmapButton* b = ToolButton(id); b && b->IsShown()) column.push_back(b);
    for (int i = 0; i < 16; ++i)
        if (wxBitmapButton* b = m_canvas->PaletteButton(i); b && b->IsShown()) column.push_back(b);
    return column;
}

// ---- Commands ---------------------------------------------------------------------------------

void NGFrm::OnCommand(wxCommandEvent& event)
{
    // Under an open dialog the main window is not the reader's to use: its
    // commands would replace what the dialog works on.
    if (ModalGuard::Innermost()) return;
    Command(event.GetId());
}

void NGFrm::Command(int id)
{
    if (const ToolTable::Tool* tool = ToolTable::Find(id)) return (this->*tool->run)(id);
    DrawBase* r = m_canvas->renderer();
    if (id >= NGCanvas::kFirstPaletteId && id < NGCanvas::kFirstPaletteId + 15 && r) {
        r->play().SetColour(id - NGCanvas::kFirstPaletteId + 1);
        m_canvas->UpdateCursor();
    }
}

void NGFrm::RunSettingsTool(int)
{
    if (!RunSettings()) return;
    if (m_issue) m_issue->SetRotation(GetOptions().Rotate);
    if (DrawBase* r = m_canvas->renderer()) {
        r->play().Hint(CellRect{});
        r->Layout();
        m_canvas->Refresh();
    }
    RestartAutosave();
}

void NGFrm::RunMarks(int)
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    r->play().SetMarksMode(true);
    SetToolMode(2);
}

void NGFrm::RunClear(int)
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    r->play().ClearAll();
    r->Layout();
    m_tutor->Forget();
    m_canvas->Refresh();
}

void NGFrm::RunUndo(int)
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    if (wxGetKeyState(WXK_SHIFT))
        r->play().Redo();
    else
        r->play().Undo();
    m_tutor->Forget();
    m_canvas->Refresh();
}

void NGFrm::RunTutor(int)
{
    m_tutor->Press();
}

void NGFrm::RunPrint(int)
{
    if (DrawBase* r = m_canvas->renderer()) Printer::Print(m_canvas, r->page(), r);
}

void NGFrm::RunZoom(int id)
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    r->SetFixedCellSize(id == ID_FIT ? 0 : id == ID_COMFORT ? GetOptions().ComfortSize
                                                            : std::max(r->cellSize() + (id == ID_LARGER ? 1 : -1), 0));
    r->Layout();
    m_canvas->Refresh();
}

void NGFrm::RunFitDirection(int id)
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    r->FitDirection(id == ID_FIT_VERTICAL);
    m_canvas->Refresh();
}

void NGFrm::RunAccept(int)
{
    SetToolMode(0);
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    if (!r->play().marksMode()) {
        m_canvas->ShowKeyCursor(true); // Enter on the board: the keyboard's cell cursor
        return;
    }
    r->play().AcceptMarks();
    m_tutor->Forget();
    m_canvas->Refresh();
    if (r->play().Finished()) m_canvas->ShowKeyword(false);
}

void NGFrm::RunBack(int)
{
    if (m_toolMode == 0) {
        m_tutor->Forget();
        m_canvas->ShowKeyCursor(false);
    }
    DrawBase* r = m_canvas->renderer();
    if (m_toolMode == 2 && r) {
        r->play().DropMarks();
        m_canvas->Refresh();
    }
    SetToolMode(0);
}

void NGFrm::OnAutosave(wxTimerEvent&)
{
    // A tick queued before the timer was stopped must not save.
    if (m_issue && m_autosave.IsRunning()) SaveIssue(false);
}

bool NGFrm::SaveIssue(bool always)
{
    if (!m_issue) return true;
    CountTime();
    if (m_issue->SaveProgress()) {
        m_saveFailureSaid = false;
        return true;
    }
    if (m_saveFailureSaid && !always) return false;
    m_saveFailureSaid = true;
    const NGNumber::SaveFailure& f = m_issue->lastSaveFailure;
    MessageBoxSink(this).Show(wxString::FromUTF8("Не удалось сохранить ход решения в файл\n") + f.file +
                                  wxString::FromUTF8("\n\nПричина: ") + f.why,
                              wxString::FromUTF8("Ошибка!"));
    return false;
}

void NGFrm::OnClose(wxCloseEvent& event)
{
    StopAutosave();
    if (m_issue && !SaveIssue(true) && event.CanVeto() &&
        !MessageBoxSink(this).Ask(wxString::FromUTF8("Ход решения не сохранён и будет потерян.\nВсё равно выйти?"),
                                  wxString::FromUTF8("Выход"))) {
        event.Veto();
        RestartAutosave();
        return;
    }
    if (m_issue) m_issue->loaded = false; // saved, or the user chose to lose it
    MessageBoxSink sink(this);
    GetOptions().Save(sink); // said here, while a window can say it
    event.Skip();
}

void NGFrm::OnWatch(wxTimerEvent&)
{
    CountTime();
    m_watch->Redraw();
}

void NGFrm::CountTime()
{
    const long now = wxGetLocalTime(), seconds = now - m_timeMark;
    m_timeMark = now;
    DrawBase* r = m_canvas->renderer();
    // Time in the crossword selection or another dialog, with the board
    // put away, is not solving time.
    if (!r || !m_canvas->IsShown()) return;
    const bool open = r->page().solvedSeconds == NGPage::kUnsolved;
    r->play().CountTime(seconds);
    if (open && r->page().solvedSeconds >= 0) RecordSolved(*r);
}

void NGFrm::RecordSolved(DrawBase& r)
{
    const NGPage& page = r.page();
    SolveStatistics::Record record;
    record.when = wxDateTime::Now().Format("%Y-%m-%d %H:%M");
    record.issue = m_issue ? m_issue->name : wxString();
    record.title = page.title;
    record.title.Replace(wxString(wxUniChar(0x0402)), "?"); // letters still to guess
    record.width = page.width;
    record.height = page.height;
    record.level = page.difficulty;
    record.seconds = page.solvedSeconds;
    record.tutorSteps = page.tutorSteps;
    record.undone = r.play().undone();
    record.day = RandomCrosswords::DayOf(page.title);
    wxString why;
    // Statistics are not worth a box in the middle of play: a failure
    // leaves this one crossword out.
    if (!SolveStatistics::Append(SolveStatistics::PathIn(GetOptions().UserDir()), record, why))
        wxLogDebug("statistics: %s", why);
}

void NGFrm::StopAutosave()
{
    m_autosave.Stop(); // ticks still queued find it stopped and do nothing
}

void NGFrm::RestartAutosave()
{
    if (!m_issue) return;
    const int minutes = std::min(GetOptions().Timer, NGOptions::kMaxTimerMinutes);
    if (minutes > 0)
        m_autosave.Start(minutes * 60000);
    else
        StopAutosave();
}

bool NGFrm::RunSettings()
{
    OptionsDlg dialog(this);
    return Run(dialog) == wxID_OK;
}

int NGFrm::Run(wxDialog& dialog)
{
    return runDialog ? runDialog(dialog) : dialog.ShowModal();
}

// ---- Flows ------------------------------------------------------------------------------------

void NGFrm::ChooseIssue()
{
    StopAutosave();
    SaveIssue(false);
    m_canvas->Hide();
    MessageBoxSink sink(this);
    std::unique_ptr<tcNumberBase> chosen;
    bool stale = false;
    int openPage = -1;
    {
        NGFileDlg dialog(this, sink);
        if (Run(dialog) == wxID_OK) chosen = dialog.TakeIssue();
        stale = IssueChanged(dialog.changedIssues());
        openPage = dialog.openPage();
    }
    // Saved before the dialog; what it holds now is older than its files.
    if (stale) m_issue->loaded = false;
    if (stale && !chosen && ReloadIssue()) OpenCrossword();
    if (chosen) {
        // The board must not keep showing a crossword of the issue that goes.
        m_canvas->ShowPage(nullptr, wxString());
        m_tutor->Forget();
        m_issue.reset(static_cast<NGNumber*>(chosen.release()));
        if (openPage >= 0 && openPage < int(m_issue->pages.size())) {
            // A crossword just made: straight to the board.
            m_issue->currentPage = &m_issue->pages[size_t(openPage)];
            OpenCrossword();
        } else if (!ChooseCrossword() && !m_canvas->renderer()) {
            // Closed without a choice: the new issue's current crossword is
            // shown. A choice it refused was said once already.
            OpenCrossword();
        }
    }
    m_canvas->Show();
    Layout();
    RestartAutosave();
}

bool NGFrm::AddFile(const wxString& file)
{
    MessageBoxSink sink(this);
    const wxString added = PuzzleImport::AddFiles({file}, GetOptions().UserDir(), sink,
                                                   WorkWindow::Behind(this, wxString::FromUTF8(PuzzleImport::kWorkTitle),
                                           wxString::FromUTF8(PuzzleImport::kWorkMessage), PuzzleImport::kQuietMs));
    if (added.empty()) return false;
    const long number = IssueLibrary::NumberFromLibraryName(added);
    if (number != 0) GetOptions().LastNumber = int32_t(number);
    return true;
}

void NGFrm::TakeFile(const wxString& file)
{
    if (IsIconized()) Iconize(false);
    Raise();
    // The same file handed over again while its question is still open
    // (opened five times from the file manager): one question, not five.
    const wxString key = wxFileName(file).GetAbsolutePath();
    if (!m_taking.insert(key).second) return;
    const bool added = AddFile(file);
    m_taking.erase(key);
    if (!added) return;
    // An open issue dialog shows the file chosen; under any other dialog it
    // waits in the library; otherwise the issue dialog opens with it chosen.
    if (wxDialog* open = ModalGuard::Innermost()) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* issues = dynamic_cast<tcFileDlg*>(window); issues && issues->IsModal()) issues->ShowLastAdded();
        open->Raise();
        return;
    }
    ChooseIssue();
}

bool NGFrm::ChooseCrossword()
{
    if (!m_issue) return false;
    bool chosen = false;
    StopAutosave();
    SaveIssue(false);
    m_canvas->Hide();
    for (bool again = true; again && m_issue;) {
        NGPageDlg dialog(this, m_issue.get());
        const int answer = Run(dialog);
        chosen = answer == wxID_OK;
        if (chosen) OpenCrossword();
        // A crossword changed in the editor: the choice again, of the issue as it is now.
        again = answer == NGPageDlg::kEdited;
        if (again && ReloadIssue()) OpenCrossword();
    }
    m_canvas->Show();
    Layout();
    RestartAutosave();
    return chosen;
}

bool NGFrm::IssueChanged(const std::vector<wxString>& changed) const
{
    if (!m_issue) return false;
    for (const wxString& path : changed)
        if (wxFileName(path).SameAs(wxFileName(m_issue->filePath))) return true;
    return false;
}

bool NGFrm::ReloadIssue()
{
    // Saved before the dialog that changed it: what it holds must not be saved over the new files.
    m_issue->loaded = false;
    const size_t current = m_issue->currentPage ? size_t(m_issue->currentPage - m_issue->pages.data()) : 0;
    const wxString path = m_issue->filePath;
    const bool digital = m_issue->digital;
    m_canvas->ShowPage(nullptr, wxString());
    m_tutor->Forget();
    MessageBoxSink sink(this);
    auto fresh = std::make_unique<NGNumber>(sink, GetOptions().UserDir());
    tcNumberInfo info;
    tcNumberInfo::FromFileName(path, info);
    m_issue.reset();
    if (!fresh->LoadFrom(path, info, true) || !fresh->OpenForPlay(PlayKit{digital, GetOptions().Rotate}))
        return false;
    fresh->currentPage = &fresh->pages[std::min(current, fresh->pages.size() - 1)];
    m_issue = std::move(fresh);
    return true;
}

void NGFrm::OpenCrossword()
{
    if (!m_issue || !m_issue->currentPage) return;
    // The issue's own mode: the option may since have been set for another issue.
    if (m_issue->digital && !m_issue->currentPage->digitalAllowed) {
        MessageBoxSink(this).Show(wxString::FromUTF8("Этот кроссворд не может быть открыт как цифровой!"), "Message");
        return;
    }
    m_canvas->ShowPage(m_issue->currentPage, m_issue->date, m_issue->digital);
    m_timeMark = wxGetLocalTime();
    if (SolutionCheck::Strict(*m_issue->currentPage) == SolutionCheck::Solved) m_issue->currentPage->OpenedSolved();
    m_watch->Restart();
    m_tutor->Forget();
}

void NGFrm::ShowHelp()
{
    const wxString book = UserFolders::ResourceDir() + "/help/setchatik.hhp";
    if (!wxFileName::FileExists(book)) {
        MessageBoxSink(this).Show(wxString::FromUTF8("Не найден файл справки:\n") + book, wxString::FromUTF8("Справка"));
        return;
    }
    if (!m_help) {
        m_help = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, this);
        m_help->AddBook(wxFileName(book));
    }
    const bool firstTime = !m_help->GetFrame();
    m_help->DisplayContents();
    if (wxFrame* help = m_help->GetFrame()) {
        // Readable and over the program the first time, not wherever the
        // toolkit puts it; later the reader's own size and place stay.
        if (firstTime) {
            const wxRect area = GetScreenRect();
            const wxSize size(std::clamp(area.width * 3 / 4, 640, 1100), std::clamp(area.height * 3 / 4, 480, 900));
            help->SetSize(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x, size.y);
        }
        // Raised again once the window manager has placed it: a window it
        // maps under the board would look like no help at all.
        help->Raise();
        help->CallAfter([help] { help->Raise(); });
    }
}

/*
 * Builds the crossword editor's window and keeps its fields, the picture and the canvas in step.
 * Changes of cells, size or colours lead to Changed, which cancels the running check and starts
 * another on a worker thread; its verdict comes back to the status line and the canvas. m_palette
 * keeps colours beyond those in use, and m_kept the place the crossword was read from or last
 * saved to. Saving turns the picture into a puzzle, rates it, and then creates, extends or
 * rewrites an issue.
 */
#include "library/EditorDlg.h"
#include "base/RussianText.h"
#include "base/AtomicFile.h"
#include "base/MessageSink.h"
#include "gui/WorkService.h"
#include "gui/WorkWindow.h"
#include "library/EditorCanvas.h"
#include "library/PictureDlg.h"
#include "library/PicturePuzzle.h"
#include "library/PersonalIssue.h"
#include "library/PuzzleImport.h"
#include "library/SwatchBar.h"
#include "model/XmlPuzzle.h"
#include "model/tcNumberInfo.h"
#include "settings/NGOptions.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// Colours a new crossword offers, as R + 256 G + 65536 B.
const uint32_t kStarting[15] = {0x000000, 0x2020D0, 0xC04010, 0x20A040, 0x10A0E0, 0x802080, 0x00C0C0, 0x606060,
                                0x4080F0, 0x905020, 0xE0A0F0, 0x40E0A0, 0x808000, 0x0060A0, 0xA0A0A0};

wxColour Shown(uint32_t c)
{
    // The lowest byte is red: 0x20A040 gives red 64, green 160, blue 32.
    return wxColour(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
}

} // namespace

EditorDlg::EditorDlg(wxWindow* parent, MessageSink& sink)
    : wxDialog(parent, wxID_ANY, Ru("Новый кроссворд"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_sink(sink)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* size = new wxBoxSizer(wxHORIZONTAL);
    auto label = [&](wxSizer* row, const char* text) {
        row->Add(new wxStaticText(this, wxID_ANY, Ru(text)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
    };
    label(size, "Ширина");
    m_width = new wxSpinCtrl(this, wxID_ANY, "15", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 255, 15);
    size->Add(m_width, 0, wxALIGN_CENTER_VERTICAL);
    label(size, "Высота");
    m_height = new wxSpinCtrl(this, wxID_ANY, "15", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 255, 15);
    size->Add(m_height, 0, wxALIGN_CENTER_VERTICAL);
    label(size, "Цветов");
    m_colourCount = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 15, 1);
    size->Add(m_colourCount, 0, wxALIGN_CENTER_VERTICAL);
    auto* picture = new wxButton(this, wxID_ANY, Ru("Из рисунка…"));
    size->AddStretchSpacer();
    size->Add(picture, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
    column->Add(size, 0, wxEXPAND | wxALL, 6);

    auto* colours = new wxBoxSizer(wxHORIZONTAL);
    label(colours, "Кисть:");
    // The palette holds all the starting colours whatever the count says, so a colour that was
    // edited and then dropped comes back when the count is raised again.
    m_palette.assign(std::begin(kStarting), std::end(kStarting));
    m_swatches = new SwatchBar(this);
    colours->Add(m_swatches, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    auto* recolour = new wxButton(this, wxID_ANY, Ru("Изменить цвет…"));
    colours->Add(recolour, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(colours, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    m_canvas = new EditorCanvas(this, m_picture);
    m_canvas->SetMinSize(wxSize(560, 440));
    column->Add(m_canvas, 1, wxEXPAND | wxALL, 6);
    m_status = new wxStaticText(this, wxID_ANY, wxString());
    m_status->SetFont(m_status->GetFont().Bold());
    column->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* hidden = new wxStaticText(this, wxID_ANY, Ru("Числа некоторых строк не помещаются и скрыты (серые полосы): "
                                                       "растяните окно."));
    // Its room is kept when empty: the grid must not move when the note comes or goes.
    hidden->SetMinSize(wxSize(-1, hidden->GetBestSize().y));
    const wxString hiddenText = hidden->GetLabel();
    hidden->SetLabel(wxString());
    column->Add(hidden, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* names = new wxBoxSizer(wxHORIZONTAL);
    label(names, "Название");
    m_title = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "title");
    names->Add(m_title, 2, wxALIGN_CENTER_VERTICAL);
    label(names, "Автор");
    m_author = new wxTextCtrl(this, wxID_ANY, GetOptions().Fio);
    names->Add(m_author, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(names, 0, wxEXPAND | wxALL, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* save = new wxButton(this, wxID_ANY, Ru("Сохранить"));
    m_target = new wxChoice(this, wxID_ANY);
    auto* non = new wxButton(this, wxID_ANY, Ru("Экспорт .non…"));
    auto* xml = new wxButton(this, wxID_ANY, Ru("Экспорт XML…"));
    buttons->Add(save, 0, wxRIGHT, 4);
    buttons->Add(m_target, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    // Filled before SetSizerAndFit, so that the entries' width counts in the first layout.
    // ShowTargets leaves out its own resizing while the dialog has no sizer.
    ShowTargets();
    buttons->Add(non, 0, wxRIGHT, 8);
    buttons->Add(xml, 0, wxRIGHT, 8);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, Ru("Закрыть")));
    column->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(column);
    // Room for a large grid and its numbers: most of the screen, never less than the layout needs.
    const wxRect area = wxDisplay(parent ? static_cast<const wxWindow*>(parent) : this).GetClientArea();
    // On a work area of 1920 × 1080 this asks for 1440 × 918, unless the fitted layout is already
    // larger in that direction.
    SetSize(std::max(GetSize().x, area.width * 3 / 4), std::max(GetSize().y, area.height * 17 / 20));
    CentreOnScreen();

    m_canvas->onChanged = [this] {
        // An undo brings back sizes and colours with the cells.
        if (m_width->GetValue() != m_picture.Width()) m_width->SetValue(m_picture.Width());
        if (m_height->GetValue() != m_picture.Height()) m_height->SetValue(m_picture.Height());
        ShowColours();
        Changed();
    };
    m_canvas->onBrush = [this] { m_swatches->Set(m_picture.Colours(), m_canvas->colour); };
    m_swatches->onChoose = [this](int k, bool pointer) {
        m_canvas->colour = k;
        // Digits and Ctrl+Z go on working on the picture after a click on a swatch.
        if (pointer) m_canvas->SetFocus();
    };
    m_swatches->onEdit = [this](int k) { EditColour(k); };
    m_canvas->onNumbersHidden = [hidden, hiddenText](bool shown) { hidden->SetLabel(shown ? hiddenText : wxString()); };
    recolour->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditColour(m_canvas->colour); });
    // After a click on the + or − of a size or count the keyboard goes back to the picture, where a digit
    // chooses a brush; the arrow keys and typing stay in the field.
    auto pictureKeys = [this](wxSpinEvent& e) {
        // GTK's + and − sit at the field's right end, each as wide as the field is high.
        const wxRect field = static_cast<wxWindow*>(e.GetEventObject())->GetScreenRect();
        const wxPoint pointer = wxGetMouseState().GetPosition();
        // The two buttons together take two field heights at the right end: in a field 30 pixels
        // high, about the last 60 pixels count as a click on them.
        if (field.Contains(pointer) && pointer.x >= field.GetRight() - 2 * field.height) m_canvas->SetFocus();
    };
    auto resized = [this, pictureKeys](wxSpinEvent& e) {
        // A new check starts only when Resize reports a change; the cells stay in the picture's
        // hands, and the fields only pass on the two numbers.
        if (m_picture.Resize(m_width->GetValue(), m_height->GetValue())) Changed();
        m_canvas->Refresh();
        pictureKeys(e);
    };
    m_width->Bind(wxEVT_SPINCTRL, resized);
    m_height->Bind(wxEVT_SPINCTRL, resized);
    m_colourCount->Bind(wxEVT_SPINCTRL, [this, pictureKeys](wxSpinEvent& e) {
        ColoursChanged();
        pictureKeys(e);
    });
    // "Закрыть", Esc and the window manager's button ask before a drawing is lost.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        // Passing the event on lets the dialog's own handling of the button close it; holding it
        // back keeps the window open.
        if (MayClose()) e.Skip();
    }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // A close that cannot be refused goes through without a question, since the answer could
        // not stop it.
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto(); // the toolkit's own way out presses "Закрыть", which would ask again
        if (!MayClose()) return;
        // A modal dialog has to leave its own event loop with a result; one shown without it is
        // only hidden here, not destroyed.
        if (IsModal()) EndModal(wxID_CANCEL);
        else Hide();
    });
    picture->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FromPicture(); });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Save(); });
    non->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Export(false); });
    xml->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Export(true); });
    ShowColours();
    // The empty drawing, with the author's name filled in from the options, counts as saved, so a
    // dialog nobody has touched closes without a question. It comes after the fields are filled,
    // because their text is what later gets compared.
    MarkSaved();
    Changed();
    m_canvas->SetFocus();
}

EditorDlg::~EditorDlg()
{
    // The check's thread may run on for a moment after the dialog is gone. Its result would be
    // dropped anyway, as the service holds the window by a weak reference; cancelling spares the
    // work.
    if (m_cancel) m_cancel->Cancel();
}

wxString EditorDlg::Status() const
{
    return m_status->GetLabel();
}

// Goes from the picture to the controls, the opposite way to ColoursChanged. It is needed after
// every step that may have replaced the picture's colours, or the count, the brush and the
// swatches would show the old ones.
void EditorDlg::ShowColours()
{
    const std::vector<uint32_t>& colours = m_picture.Colours();
    const int n = int(colours.size());
    // Only the front of the palette is overwritten, and the colours behind it stay for a larger
    // count. The palette must be at least as long as the picture's list.
    std::copy(colours.begin(), colours.end(), m_palette.begin());
    if (m_colourCount->GetValue() != n) m_colourCount->SetValue(n);
    // A brush beyond a shortened list moves to its last colour: brush 5 becomes 3 when three
    // colours remain.
    m_canvas->colour = std::clamp(m_canvas->colour, 1, n);
    m_swatches->Set(colours, m_canvas->colour);
}

void EditorDlg::ColoursChanged()
{
    const int n = std::clamp(m_colourCount->GetValue(), 1, EditorPicture::kMaxColours);
    // The picture takes the first n palette entries. The controls are then set from what it really
    // holds, also when SetColours answers false.
    if (m_picture.SetColours(std::vector<uint32_t>(m_palette.begin(), m_palette.begin() + n))) Changed();
    ShowColours();
    m_canvas->Refresh();
}

void EditorDlg::EditColour(int k)
{
    // k counts from 1, as brushes do, while the palette counts from 0. Colours not in use cannot
    // be edited.
    if (k < 1 || k > int(m_picture.Colours().size())) return;
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(Shown(m_palette[size_t(k - 1)]));
    wxColourDialog dialog(this, &data);
    dialog.SetTitle(wxString::Format(Ru("Цвет %d"), k));
    if (dialog.ShowModal() != wxID_OK) return;
    const wxColour c = dialog.GetColourData().GetColour();
    // Packed the way Shown unpacks it: red 208, green 32, blue 32 give 0x2020D0. The palette has
    // to change before ColoursChanged, which builds the picture's colours from it.
    m_palette[size_t(k - 1)] = uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
    m_canvas->colour = k;
    ColoursChanged();
    m_canvas->SetFocus();
}

bool EditorDlg::Modified() const
{
    // The picture tracks its own changes; title and author are compared with their text at the
    // last MarkSaved, so a title typed and then put back does not count as a change.
    return m_picture.Modified() || m_title->GetValue() != m_savedTitle || m_author->GetValue() != m_savedAuthor;
}

void EditorDlg::MarkSaved()
{
    m_picture.MarkSaved();
    m_savedTitle = m_title->GetValue();
    m_savedAuthor = m_author->GetValue();
}

bool EditorDlg::MayClose()
{
    if (!Modified()) return true;
    const wxString name = m_title->GetValue().Strip(wxString::both);
    const wxString text = name.empty() ? Ru("Кроссворд изменён и не сохранён.\n\nСохранить его перед закрытием?")
                                       : Ru("Кроссворд «") + name + Ru("» изменён и не сохранён.\n\nСохранить его перед закрытием?");
    switch (m_sink.AskToSave(text, GetTitle())) {
    // A save that fails, or that the reader breaks off, answers false, and the window stays open
    // with the drawing in it.
    case MessageSink::Choice::Save: return Save();
    case MessageSink::Choice::Discard: return true;
    case MessageSink::Choice::Stay: break;
    }
    return false;
}

// ---- The live check ---------------------------------------------------------------------

wxString EditorDlg::StatusText(const NonogramSolver::Result& r)
{
    using O = NonogramSolver::Outcome;
    switch (r.outcome) {
    case O::NoSolution: return Ru("Нет решения");
    case O::Cancelled: return Ru("Проверка…");
    case O::TimedOut: return Ru("Не проверен: проверка заняла слишком много времени");
    case O::OutOfMemory:
        return wxString::Format(Ru("Не проверен: не хватило памяти (%zu МБ)"), NonogramSolver::kMemoryBudget >> 20);
    case O::Several: return Ru("Несколько решений: красным обведены клетки, которые в них различаются");
    case O::Unique: break;
    }
    const char* how = r.method == NonogramSolver::Method::LineLogic ? "логика строк"
                      : r.method == NonogramSolver::Method::Probing ? "логика строк и пробы"
                                                                     : "нужен перебор";
    const int stars = PuzzleImport::Difficulty(r);
    wxString text = Ru("Одно решение (") + Ru(how) + Ru("), сложность ");
    // Filled stars up to the difficulty, empty ones after it: a difficulty of 3 gives three filled
    // and two empty.
    for (int i = 0; i < 5; ++i) text += wxUniChar(i < stars ? 0x2605 : 0x2606);
    return text;
}

void EditorDlg::Changed()
{
    // The check of the picture before is no longer wanted: its verdict never comes.
    if (m_cancel) m_cancel->Cancel();
    m_checking = true;
    // The verdict before belongs to another picture: never shown as the current one.
    m_status->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    m_status->SetLabel(Ru("Проверка…"));
    m_canvas->SetDifferences({});
    // The work carries its own copy of the clues, so the thread does not read m_picture while the
    // reader goes on drawing. Each start has a control of its own, and a result whose control was
    // cancelled is dropped on the way back, so CheckDone hears only about the latest picture.
    m_cancel = WorkService::Start<NonogramSolver::Result>(
        this,
        [clues = m_picture.Clues()](LongWork::Control& control) {
            NonogramSolver solver;
            // The solver gets the flag itself, so that cancelling can reach it in the middle of a
            // long search.
            return solver.Solve(clues, &control.cancelFlag());
        },
        [this](NonogramSolver::Result& r) { CheckDone(r); },
        [this](const std::string& failure) { ShowVerdict(Ru("Не проверен: ") + wxString::FromUTF8(failure)); });
}

void EditorDlg::ShowVerdict(const wxString& text)
{
    m_checking = false;
    // The null colour brings back the default text colour after the grey of a running check.
    m_status->SetForegroundColour(wxNullColour);
    m_status->SetLabel(text);
}

void EditorDlg::CheckDone(const NonogramSolver::Result& r)
{
    ShowVerdict(StatusText(r));
    std::vector<uint8_t> differ;
    // Marks each cell where the two solutions disagree: 1 0 1 against 1 1 1 gives 0 1 0. With any
    // other outcome, or solutions of unequal length, the list stays empty and the canvas outlines
    // nothing.
    if (r.outcome == NonogramSolver::Outcome::Several && r.solution.size() == r.second.size())
        for (size_t i = 0; i < r.solution.size(); ++i) differ.push_back(r.solution[i] != r.second[i]);
    m_canvas->SetDifferences(differ);
}

// ---- Keeping and sharing -----------------------------------------------------------------

wxString EditorDlg::Choose(bool save, const wxString& wildcard)
{
    // When set, chooseFile answers in place of the file window. In both cases an empty path means
    // that nothing was chosen, and the callers then stop without a message.
    if (chooseFile) return chooseFile(save, wildcard);
    wxFileDialog dialog(this, save ? Ru("Сохранить кроссворд") : Ru("Открыть рисунок"), wxString(),
                        save ? wxString(m_title->GetValue()) : wxString(), wildcard,
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

namespace {

// An issue's name as the choice shows it: the section's prefix goes.
} // namespace

void EditorDlg::ShowTargets()
{
    // The two lists are filled in the same order, since Save uses the selected position in one as
    // an index into the other.
    m_targets.clear();
    m_target->Clear();
    const std::vector<PersonalIssue::Entry> issues = PersonalIssue::List(GetOptions().UserDir());
    if (!m_kept.issue.empty() && m_kept.page >= 0) {
        // The file's own name serves when the issue is not found in the list; otherwise the title
        // from the list replaces it.
        m_kept.name = wxFileName(m_kept.issue).GetName();
        for (const PersonalIssue::Entry& e : issues)
            if (wxFileName(e.path).SameAs(wxFileName(m_kept.issue))) m_kept.name = tcNumberInfo::PersonalTitle(e.name);
        m_targets.push_back(m_kept);
        m_target->Append(wxString::Format(Ru("вместо кроссворда %ld в «%s»"), m_kept.page + 1, m_kept.name));
    }
    // An empty issue path stands for a new issue.
    m_targets.push_back(Target{});
    m_target->Append(Ru("в новый номер «Мои кроссворды»"));
    for (const PersonalIssue::Entry& e : issues) {
        // Page -1 means adding at the end. Real pages count from 0, which is why the texts show
        // the page plus 1.
        m_targets.push_back(Target{e.path, -1, tcNumberInfo::PersonalTitle(e.name)});
        m_target->Append(wxString::Format(Ru("в конец номера «%s»"), m_targets.back().name));
    }
    // The first entry is the crossword's own place if it has one, otherwise a new issue, so saving
    // again rewrites the same page by default.
    m_target->SetSelection(0);
    if (!GetSizer()) return;
    const wxSize need = GetSizer()->ComputeFittingWindowSize(this);
    // Longer names may widen the window, but it is never narrowed, so a size the reader has chosen
    // is kept.
    if (need.x > GetSize().x) SetSize(need.x, GetSize().y);
    Layout();
}

bool EditorDlg::Edit(const wxString& issue, size_t page)
{
    NonPuzzle puzzle;
    wxString why;
    // Read before anything in the editor changes, so a page that cannot be read leaves the present
    // drawing and its fields as they were.
    if (!PersonalIssue::ReadPage(issue, page, puzzle, why)) {
        m_sink.Show(Ru("Кроссворд не открыть в редакторе: ") + why, Ru("Ошибка"));
        return false;
    }
    std::vector<uint32_t> colours;
    // A crossword of one colour is drawn in black, whatever colour its file names; with two or
    // more, each is converted by ShownFor.
    for (int k = 1; k <= puzzle.ColourCount(); ++k)
        colours.push_back(puzzle.ColourCount() > 1 ? NonPuzzle::ShownFor(puzzle.Colour(k)) : 0);
    if (!m_picture.Replace(puzzle.width, puzzle.height, puzzle.Picture(), colours)) return false;
    // Without this, an undo could lead back to the drawing that was there before the crossword was
    // opened.
    m_picture.ForgetHistory();
    SetTitle(Ru("Изменить кроссворд"));
    m_title->SetValue(puzzle.title);
    m_author->SetValue(puzzle.author);
    m_width->SetValue(puzzle.width);
    m_height->SetValue(puzzle.height);
    // Set before ShowTargets, which puts this place at the head of the list and selects it.
    m_kept = Target{issue, long(page), wxString()};
    ShowColours();
    ShowTargets();
    // Comes after the title and author are filled in: marked earlier, the opened crossword would
    // count as changed at once.
    MarkSaved();
    // A picture of the same size as the one before would otherwise keep the room set aside for the
    // earlier numbers.
    m_canvas->Relayout();
    Changed();
    return true;
}

bool EditorDlg::Save()
{
    NonPuzzle puzzle;
    wxString why;
    if (!m_picture.ToPuzzle(m_title->GetValue().Strip(wxString::both), m_author->GetValue(), puzzle, why)) {
        m_sink.Show(Ru("Кроссворд не сохранён: ") + why, Ru("Ошибка"));
        return false;
    }
    // Both this and the puzzle are written by the worker thread through references. That holds
    // because the runner returns only when the task has ended.
    NonogramSolver::Result rated;
    // Rated as "Добавить" rates a puzzle with its picture, behind the progress window when it takes long.
    const LongWork::Result run =
        WorkWindow::Behind(this, Ru("Оценка кроссворда"), Ru("Программа решает кроссворд и оценивает его сложность."),
                           PuzzleImport::kQuietMs)([&](LongWork::Control& control) {
            rated = PuzzleImport::Settle(puzzle, control.cancelFlag());
        });
    // Breaking off is the reader's own choice, so no message follows and nothing is written.
    if (run.status == LongWork::Status::Cancelled) return false;
    if (run.status == LongWork::Status::Failed) {
        m_sink.Show(Ru("Кроссворд не сохранён: ") + wxString::FromUTF8(run.failure), Ru("Ошибка"));
        return false;
    }
    // The newspaper's rule is one solution; a reader may still keep another, knowing what it means.
    if (rated.outcome == NonogramSolver::Outcome::Several &&
        !m_sink.Ask(Ru("У кроссворда «") + puzzle.title +
                        Ru("» несколько решений: его числам подходит не только ваш рисунок.\n\n"
                           "Решающий не сможет прийти к рисунку одной логикой, а решение будет засчитано, "
                           "только если совпадёт с вашим рисунком. «Добавить» такие кроссворды не берёт.\n\n"
                           "Всё равно сохранить?"),
                    Ru("Несколько решений")))
        return false;
    const int choice = m_target->GetSelection();
    // With no selection (-1) an empty target is used, which means a new issue.
    Target target = choice >= 0 && size_t(choice) < m_targets.size() ? m_targets[size_t(choice)] : Target{};
    bool done = false;
    // No issue creates one with this crossword as page 0; an issue without a page gets it at the
    // end and answers with the page it received; an issue with a page has that page replaced.
    if (target.issue.empty()) {
        target.issue = PersonalIssue::Create({puzzle}, puzzle.title, GetOptions().UserDir(), why);
        target.page = 0;
        done = !target.issue.empty();
    } else if (target.page < 0) {
        target.page = PersonalIssue::Append(target.issue, puzzle, why);
        done = target.page >= 0;
    } else {
        done = PersonalIssue::Replace(target.issue, size_t(target.page), puzzle, why);
    }
    // Nothing below runs after a failure, so the remembered place stays the same and the crossword
    // still counts as unsaved.
    if (!done) {
        m_sink.Show(Ru("Кроссворд не сохранён: ") + why, Ru("Ошибка"));
        return false;
    }
    // Saved again, it goes to the same place.
    m_kept = target;
    m_saved = target.issue;
    // One entry for each save, so an issue saved twice is listed twice.
    m_changed.push_back(target.issue);
    // This also fills in m_kept.name, which the status line below shows and which a newly created
    // issue does not have yet.
    ShowTargets();
    MarkSaved();
    m_status->SetForegroundColour(wxNullColour);
    m_status->SetLabel(wxString::Format(Ru("Сохранено: кроссворд %ld в «%s»"), m_kept.page + 1, m_kept.name));
    return true;
}

// Writes a copy and leaves the saved state alone: an exported crossword that is in no issue still
// brings up the question on closing.
void EditorDlg::Export(bool xml)
{
    NonPuzzle puzzle;
    wxString why;
    // Converted before a file is asked for, so the reader does not pick a name for a picture that
    // cannot be written.
    if (!m_picture.ToPuzzle(m_title->GetValue().Strip(wxString::both), m_author->GetValue(), puzzle, why)) {
        m_sink.Show(Ru("Кроссворд не записан: ") + why, Ru("Ошибка"));
        return;
    }
    wxString path = Choose(true, xml ? Ru("Кроссворд webpbn XML (*.xml)|*.xml") : Ru("Кроссворд .non (*.non)|*.non"));
    if (path.empty()) return;
    // A name without an extension gets the one of its format: "cat" becomes "cat.non" or
    // "cat.xml".
    if (wxFileName(path).GetExt().empty()) path += xml ? ".xml" : ".non";
    if (!AtomicFile::Write(path, xml ? XmlPuzzle::Write(puzzle) : puzzle.NonText(), why))
        m_sink.Show(Ru("Кроссворд не записан в файл\n") + path + Ru("\n\nПричина: ") + why, Ru("Ошибка"));
    else
        m_status->SetLabel(Ru("Записано: ") + path);
}

void EditorDlg::FromPicture()
{
    wxString patterns;
    for (const char* e : {"png", "jpg", "jpeg", "gif"}) patterns << (patterns.empty() ? "" : ";") << PuzzleImport::AnyCase(e);
    const wxString path = Choose(false, Ru("Рисунки (PNG, JPEG, GIF)|") + patterns + Ru("|Все файлы|*"));
    if (path.empty()) return;
    // The worker thread fills in the image and the reason; they are read here only after Run has
    // returned.
    PicturePuzzle::Image image;
    wxString why;
    // A picture from anywhere may be large or hostile: read off this thread, with Cancel.
    const LongWork::Result run = WorkWindow::Run(
        this, Ru("Чтение рисунка"), Ru("Читается рисунок…"),
        [&](LongWork::Control& control) { PicturePuzzle::Load(path, image, why, control); }, 300);
    if (run.status == LongWork::Status::Cancelled) return;
    // What was thrown arrives in the result, what Load found wrong itself is in `why`; joined
    // here, both lead to the same message.
    if (run.status == LongWork::Status::Failed) why = wxString::FromUTF8(run.failure);
    // An image without pixels counts as a failure even when no reason was given.
    if (!why.empty() || image.rgb.empty()) {
        m_sink.Show(Ru("Рисунок не открыть:\n") + path + Ru("\n\nПричина: ") + why, Ru("Ошибка"));
        return;
    }
    PictureDlg options(this, image);
    if (options.ShowModal() != wxID_OK) return;
    const PicturePuzzle::Grid& grid = options.grid();
    // If the picture does not take the grid, the title, sizes and targets stay as they were.
    // Unlike Edit, this way in does not drop the undo history.
    if (!m_picture.Replace(grid.width, grid.height, grid.cells, grid.colours)) return;
    // A picture starts a new crossword: named after its file, saved into a new issue unless the reader
    // chooses otherwise (a crossword opened for a change stays on the list, no longer chosen).
    m_title->SetValue(wxFileName(path).GetName());
    m_canvas->Relayout();
    ShowTargets();
    // With a kept place at position 0, the new issue is at 1; without one it is at 0.
    m_target->SetSelection(m_kept.page >= 0 && !m_kept.issue.empty() ? 1 : 0);
    m_width->SetValue(grid.width);
    m_height->SetValue(grid.height);
    ShowColours();
    m_canvas->Refresh();
    Changed();
}

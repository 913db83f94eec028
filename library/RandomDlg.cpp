/*
 * Lets the reader order a random crossword or open the day's one, and closes with wxID_OK only
 * when there is a place to show. Both ways meet in Make, which checks the options, generates
 * behind the progress window, converts the picture and stores it in an issue. The day's way first
 * looks for a crossword already stored and generates only when there is none. The result travels
 * in m_place, which the caller reads after the dialog ends; on failure or a stop the dialog stays
 * open for another try.
 */
#include "library/RandomDlg.h"
#include "base/MessageSink.h"
#include "base/RussianText.h"
#include "gui/LibraryIcons.h"
#include "gui/WorkWindow.h"
#include "model/SolveStatistics.h"
#include "settings/NGOptions.h"

#include <algorithm>
#include <random>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace {

// The order matters: Chosen takes the list index plus one as the level.
const char* const kLevels[] = {"1 — простые правила", "2 — целые строки", "3 — пробы клеток"};

// Today's kind of crossword, and the days solved as the statistics keep them.
wxString DayKind(int day)
{
    const PuzzleGenerator::Options o = RandomCrosswords::OfDay(day);
    wxString text = wxString::Format(Ru("Сегодня %dx%d, цветов: %d, сложность %d."), o.width, o.height, o.colours, o.level);
    const auto records = SolveStatistics::Load(SolveStatistics::PathIn(GetOptions().UserDir()));
    const bool solved = std::any_of(records.begin(), records.end(), [day](const auto& r) { return r.day == day; });
    const int streak = SolveStatistics::Streak(records, day);
    if (solved)
        text += Ru("\nСегодняшний решён");
    else if (streak > 0)
        text += Ru("\nСегодняшний ещё не решён");
    // Continues the line begun above: with a streak above zero one of the two branches has run,
    // giving for example "Сегодняшний решён, дней подряд: 3." Without a streak an unsolved day
    // adds nothing.
    if (streak > 0) text += wxString::Format(Ru(", дней подряд: %d."), streak);
    return text;
}

} // namespace

RandomDlg::RandomDlg(wxWindow* parent, MessageSink& sink)
    : wxDialog(parent, wxID_ANY, Ru("Случайный кроссворд"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      today(SolveStatistics::Today), m_sink(sink)
{
    auto* grid = new wxFlexGridSizer(2, wxSize(12, 8));
    auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, Ru(text)), 0, wxALIGN_CENTER_VERTICAL);
    };
    // Adds the label and then its control, since the grid fills its two columns in the order of
    // adding.
    auto spin = [&](const char* text, int low, int high, int value) {
        label(text);
        auto* s = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, low,
                                 high, value);
        grid->Add(s, 0, wxEXPAND);
        return s;
    };
    m_width = spin("Ширина", PuzzleGenerator::kMinSide, PuzzleGenerator::kMaxSide, 15);
    m_height = spin("Высота", PuzzleGenerator::kMinSide, PuzzleGenerator::kMaxSide, 15);
    m_colours = spin("Цветов", 1, PuzzleGenerator::kMaxColours, 1);
    label("Сложность");
    m_level = new wxChoice(this, wxID_ANY);
    for (const char* level : kLevels) m_level->Append(Ru(level));
    m_level->SetSelection(1);
    grid->Add(m_level, 0, wxEXPAND);
    // An empty cell in the label column, so that the check box lands under the other controls.
    grid->AddSpacer(0);
    m_symmetric = new wxCheckBox(this, wxID_ANY, Ru("Симметричная картинка"));
    grid->Add(m_symmetric);

    auto* make = new wxButton(this, wxID_OK, Ru("Создать"));
    make->SetBitmap(LibraryIcons::Button("random"), wxLEFT);
    auto* day = new wxButton(this, wxID_ANY, Ru("Кроссворд дня"));
    auto* close = new wxButton(this, wxID_CANCEL, Ru("Закрыть"));
    close->SetBitmap(LibraryIcons::Button("close"), wxLEFT);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(make, 1, wxEXPAND | wxRIGHT, 8);
    buttons->Add(close, 1, wxEXPAND);

    auto* dayBox = new wxBoxSizer(wxHORIZONTAL);
    // Taken from the statistics directly, as a replacement for today can be set only after
    // construction. The show handler below compares against this value.
    const int shownDay = SolveStatistics::Today();
    m_dayText = new wxStaticText(this, wxID_ANY, DayKind(shownDay));
    dayBox->Add(m_dayText, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    dayBox->Add(day, 0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 12);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    column->Add(new wxStaticText(this, wxID_ANY, Ru("Один на всех, новый каждый день:")), 0, wxLEFT | wxRIGHT, 12);
    column->Add(dayBox, 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(column);
    make->SetDefault();
    m_width->SetFocus();

    // The event is not skipped, so wxDialog's own handling of wxID_OK does not close the window.
    // Only a successful MakeRandom does, and after a failure the chosen values remain for another
    // attempt.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MakeRandom(); }, wxID_OK);
    day->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenDay(); });
    // Said again only for another day (tests set one).
    Bind(wxEVT_SHOW, [this, shownDay](wxShowEvent& event) {
        // Lets the other handlers of the show event run as well.
        event.Skip();
        if (!event.IsShown() || today() == shownDay) return;
        m_dayText->SetLabel(DayKind(today()));
        // The new text may need another size than the one the dialog was laid out for.
        Fit();
    });
    Centre();
}

PuzzleGenerator::Options RandomDlg::Chosen() const
{
    PuzzleGenerator::Options o;
    o.width = m_width->GetValue();
    o.height = m_height->GetValue();
    o.colours = m_colours->GetValue();
    // The list index starts at 0 and levels at 1. The seed is not set here; MakeRandom adds it.
    o.level = m_level->GetSelection() + 1;
    o.symmetric = m_symmetric->GetValue();
    return o;
}

void RandomDlg::MakeRandom()
{
    PuzzleGenerator::Options o = Chosen();
    // A seed a person can note down and share: the title shows it.
    o.seed = std::random_device()() % 1000000000u + 1;
    // The title is built after the seed is set, because it prints it. The seed lies between 1 and
    // 1000000000.
    if (Make(o, RandomCrosswords::RandomTitle(o), RandomCrosswords::kRandomIssue)) EndModal(wxID_OK);
}

void RandomDlg::OpenDay()
{
    const int day = today();
    const wxString title = RandomCrosswords::DayTitle(day);
    // Made once: opened again, it is the same crossword with the play kept.
    m_place = RandomCrosswords::Find(title, RandomCrosswords::kDayIssue, GetOptions().UserDir());
    // Make runs only when Find gave page -1; a crossword already stored closes the dialog at once.
    if (m_place.page >= 0 || Make(RandomCrosswords::OfDay(day), title, RandomCrosswords::kDayIssue)) EndModal(wxID_OK);
}

bool RandomDlg::Make(const PuzzleGenerator::Options& options, const wxString& title, const char* issue)
{
    // An empty string means the options are acceptable. Checked before the progress window is
    // opened, so unsuitable options cost no work.
    const std::string bad = PuzzleGenerator::Check(options);
    if (!bad.empty()) {
        m_sink.Show(wxString::FromUTF8(bad), Ru("Случайный кроссворд"));
        return false;
    }
    // Filled by the work through a reference, so it is declared outside the lambda and read only
    // after Run has returned.
    PuzzleGenerator::Result made;
    const LongWork::Result work = WorkWindow::Run(
        this, Ru("Случайный кроссворд"), Ru("Придумываю кроссворд…"),
        [&](LongWork::Control& control) {
            PuzzleGenerator generator;
            generator.progress = [&control](int pictures, int changes) {
                // The count of pictures starts at 0, so the first one is shown as "картинка 1".
                control.Report(-1, "картинка " + std::to_string(pictures + 1) + ", изменений " + std::to_string(changes));
            };
            // The generator gets the window's cancel flag, so that a cancel can reach it during a
            // long search.
            made = generator.Make(options, &control.cancelFlag());
        },
        300);
    if (work.status == LongWork::Status::Cancelled) return false;
    if (work.status == LongWork::Status::Failed) {
        m_sink.Show(wxString::FromUTF8(work.failure), Ru("Случайный кроссворд"));
        return false;
    }
    // The work may complete and still give no crossword. A stop is recognised by the exact text of
    // made.why, so the literal below has to agree with the generator's wording.
    if (!made.ok) {
        // A stop asked for is no news to the reader.
        if (made.why != "остановлено") m_sink.Show(wxString::FromUTF8(made.why), Ru("Случайный кроссворд"));
        return false;
    }
    NonPuzzle puzzle;
    wxString why;
    // Add runs only for a puzzle that was converted. Both steps share why, so one message serves
    // either failure.
    if (RandomCrosswords::Puzzle(options, made, title, puzzle, why))
        m_place = RandomCrosswords::Add(puzzle, issue, GetOptions().UserDir(), why);
    if (m_place.page < 0) {
        m_sink.Show(Ru("Не удалось сохранить кроссворд: ") + why, Ru("Случайный кроссворд"));
        return false;
    }
    return true;
}

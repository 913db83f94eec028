/*
 * Loads the saved solve records and shows their totals as text above a chart of the same records,
 * with a button that writes them out as CSV. The records are read once, in the constructor; the
 * text, the chart and the export all work from that one load. The totals text depends on the day
 * as well as on the records, so it is made again when the dialog is shown on another day than the
 * one it was built for.
 */
#include "library/StatsDlg.h"
#include "base/AtomicFile.h"
#include "base/MessageSink.h"
#include "base/RussianText.h"
#include "gui/LibraryIcons.h"
#include "library/StatsChart.h"
#include "settings/NGOptions.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

namespace {

wxString Duration(long seconds)
{
    // Hours are not folded into days: 3725 seconds give 1:02:05 and 90000 give 25:00:00.
    return wxString::Format("%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

} // namespace

StatsDlg::StatsDlg(wxWindow* parent, MessageSink& sink)
    : wxDialog(parent, wxID_ANY, Ru("Статистика"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      today(SolveStatistics::Today), m_sink(sink), m_records(SolveStatistics::Load(SolveStatistics::PathIn(GetOptions().UserDir())))
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The day the first text is made for; the show handler keeps a copy to tell whether that text
    // still holds.
    const int day = SolveStatistics::Today();
    auto* totals = new wxStaticText(this, wxID_ANY, TotalsText(m_records, day));
    column->Add(totals, 0, wxALL, 12);
    column->Add(new StatsChart(this, m_records), 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* save = new wxButton(this, wxID_SAVE, Ru("Экспорт в CSV…"));
    // The id wxID_CANCEL makes wxDialog close on this button and on Esc, so no handler is bound
    // for it.
    auto* close = new wxButton(this, wxID_CANCEL, Ru("Закрыть"));
    close->SetBitmap(LibraryIcons::Button("close"), wxLEFT);
    save->Enable(!m_records.empty());
    buttons->Add(save, 1, wxEXPAND | wxRIGHT, 8);
    buttons->Add(close, 1, wxEXPAND);
    column->Add(buttons, 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(column);
    close->SetDefault();
    close->SetFocus();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Export(); }, wxID_SAVE);
    // Said again only for another day (tests set one).
    Bind(wxEVT_SHOW, [this, totals, day](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() || today() == day) return;
        totals->SetLabel(TotalsText(m_records, today()));
        Fit();
    });
    Centre();
}

wxString StatsDlg::TotalsText(const std::vector<SolveStatistics::Record>& records, int today)
{
    const SolveStatistics::Totals t = SolveStatistics::Sum(records);
    wxString text = wxString::Format(Ru("Решено кроссвордов: %d, за %s.\n"), t.solved, Duration(t.seconds));
    text += wxString::Format(Ru("Шагов подсказчика: %d, отменённых ходов: %d.\n"), t.tutorSteps, t.undone);
    // The streak is counted against the given day, unlike the sums above.
    text += wxString::Format(Ru("Кроссвордов дня решено: %d, дней подряд: %d."), t.days,
                             SolveStatistics::Streak(records, today));
    return text;
}

void StatsDlg::Export()
{
    wxFileDialog dialog(this, Ru("Укажите, куда сохранить статистику"), wxStandardPaths::Get().GetDocumentsDir(),
                        "statistics.csv", Ru("Таблица CSV (*.csv)|*.csv"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString path = dialog.GetPath();
    // Filled by a failed write and shown under the path; a cancelled file dialog has ended above
    // without a message.
    wxString why;
    if (AtomicFile::Write(path, SolveStatistics::Csv(m_records), why))
        m_sink.Show(Ru("Статистика сохранена в файл ") + path, Ru("Экспорт выполнен"));
    else
        m_sink.Show(Ru("Не удалось сохранить статистику в файл ") + path + ":\n" + why, Ru("Ошибка"));
}

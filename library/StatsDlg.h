#pragma once
#include <functional>
#include <wx/dialog.h>

#include "model/SolveStatistics.h"

class MessageSink;

// "Статистика": the totals, the crossword-of-the-day streak, a chart of
// solving times, and the export of every record as CSV.
class StatsDlg : public wxDialog {
public:
    StatsDlg(wxWindow* parent, MessageSink& sink);
    // Today as yyyymmdd; tests set another day.
    std::function<int()> today;
    static wxString TotalsText(const std::vector<SolveStatistics::Record>& records, int today);
    void Export();

private:
    MessageSink& m_sink;
    std::vector<SolveStatistics::Record> m_records;
};

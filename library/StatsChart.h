#pragma once
#include <vector>
#include <wx/panel.h>

#include "model/SolveStatistics.h"

// Solving times over time: one point a crossword in the order solved,
// the time on a log scale, coloured by level, larger for larger crosswords.
class StatsChart : public wxPanel {
public:
    StatsChart(wxWindow* parent, std::vector<SolveStatistics::Record> records);
    static wxColour LevelColour(int level);

private:
    void OnPaint(wxPaintEvent& event);
    std::vector<SolveStatistics::Record> m_records;
};

/*
 * Draws each solved crossword as a dot: its place in the record list runs across, solving time
 * goes up on a log scale, colour shows the level and radius the size. Everything is computed from
 * the records and the current panel size at each paint, so no layout is stored.
 */
#include "library/StatsChart.h"
#include "base/RussianText.h"

#include <algorithm>
#include <cmath>
#include <wx/dcbuffer.h>

StatsChart::StatsChart(wxWindow* parent, std::vector<SolveStatistics::Record> records)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(520, 240))), m_records(std::move(records))
{
    // wxAutoBufferedPaintDC requires this style; the handler then paints the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &StatsChart::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The scale depends on the panel's size, so a resize redraws the whole chart and not just
        // the newly exposed strip.
        Refresh();
        event.Skip();
    });
}

wxColour StatsChart::LevelColour(int level)
{
    switch (level) {
    case 1: return wxColour(30, 150, 60);
    case 2: return wxColour(30, 90, 210);
    default: return wxColour(210, 50, 30);
    }
}

void StatsChart::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Always dark on white, whatever the theme: the points' colours are the chart's own.
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(GetFont());
    if (m_records.empty()) {
        const wxString none = Ru("Пока ни одного решённого кроссворда.");
        const wxSize e = dc.GetTextExtent(none);
        dc.DrawText(none, (size.x - e.x) / 2, (size.y - e.y) / 2);
        return;
    }
    const int text = dc.GetCharHeight();
    const int labels = dc.GetTextExtent(Ru("10 мин")).x + FromDIP(8);
    const wxRect plot(labels, text, size.x - labels - FromDIP(8), size.y - 3 * text - FromDIP(8));
    if (plot.width < 20 || plot.height < 20) return;
    // Minutes on a log scale from a minute (or less) to the longest.
    long longest = 60;
    for (const auto& r : m_records) longest = std::max(longest, r.seconds);
    // A quarter of a decade is left above the longest time: 600 seconds are 10 minutes, giving 1 +
    // 0.25 = 1.25.
    const double top = std::log10(std::max(longest / 60.0, 1.0)) + 0.25;
    auto yOf = [&](long seconds) {
        // Six seconds or less sit on the axis, as 0.1 minute has the logarithm -1. With top 1.25 a
        // minute lies at 1 / 2.25, about 44% of the height, and ten minutes at 89%.
        const double m = std::log10(std::max(seconds / 60.0, 0.1));
        return plot.GetBottom() - int(std::clamp((m + 1) / (top + 1), 0.0, 1.0) * plot.height);
    };
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    for (long minutes : {1L, 10L, 60L, 600L, 6000L}) {
        // The marks ascend, so the first one above the top ends the loop.
        if (std::log10(double(minutes)) > top) break;
        const int y = yOf(minutes * 60);
        dc.DrawLine(plot.x, y, plot.GetRight(), y);
        const wxString label = minutes < 60 ? wxString::Format(Ru("%ld мин"), minutes) : wxString::Format(Ru("%ld ч"), minutes / 60);
        dc.DrawText(label, plot.x - dc.GetTextExtent(label).x - 4, y - text / 2);
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(plot.x, plot.y, plot.x, plot.GetBottom());
    dc.DrawLine(plot.x, plot.GetBottom(), plot.GetRight(), plot.GetBottom());
    const size_t n = m_records.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& r = m_records[i];
        // Dots spread evenly between 6-pixel margins. A single record goes to the middle, which
        // also avoids dividing by zero.
        const int x = plot.x + 6 + int(n > 1 ? double(i) * (plot.width - 12) / double(n - 1) : plot.width / 2);
        // From 2 to 8 units before scaling: 10x10 gives 3, 30x30 gives 5, and sides of 48 or more
        // reach the cap.
        const int radius = FromDIP(2 + std::min(6, int(std::sqrt(double(r.width) * r.height) / 8)));
        dc.SetPen(wxPen(LevelColour(r.level).ChangeLightness(70)));
        dc.SetBrush(wxBrush(LevelColour(r.level)));
        dc.DrawCircle(x, yOf(r.seconds), radius);
    }
    // The legend under the axis, and where the time runs.
    int x = plot.x;
    const int y = plot.GetBottom() + FromDIP(6);
    for (int level = 1; level <= 3; ++level) {
        dc.SetBrush(wxBrush(LevelColour(level)));
        dc.SetPen(wxPen(LevelColour(level).ChangeLightness(70)));
        dc.DrawCircle(x + text / 2, y + text / 2, text / 3);
        const wxString label = wxString::Format(Ru("сложность %d"), level);
        dc.DrawText(label, x + text + 2, y);
        // Advances by the measured label, so entries do not overlap in any font.
        x += text + dc.GetTextExtent(label).x + FromDIP(16);
    }
    dc.DrawText(Ru("По порядку решения; крупнее точка — больше кроссворд"), FromDIP(4),
                y + text + 2);
}

#pragma once
#include <functional>
#include <vector>
#include <wx/panel.h>

// The editor's colours as a row of swatches: a click chooses the brush (the
// chosen one is framed), a double click or the right button changes that
// colour. Left and Right move the brush when the row has the focus.
class SwatchBar : public wxPanel {
public:
    explicit SwatchBar(wxWindow* parent);

    // Colours as R + 256 G + 65536 B, brush from 1.
    void Set(const std::vector<uint32_t>& colours, int brush);
    int Brush() const { return m_brush; }
    // The swatch of colour k (from 1), in the bar's own pixels.
    wxRect SwatchRect(int k) const;

    std::function<void(int, bool)> onChoose; // a new brush, and whether the pointer chose it
    std::function<void(int)> onEdit;   // the reader asks to change colour k

private:
    void OnPaint(wxPaintEvent& event);
    int At(const wxPoint& pixel) const;
    void Choose(int k, bool pointer);
    int Side() const;

    std::vector<uint32_t> m_colours;
    int m_brush = 1;
};

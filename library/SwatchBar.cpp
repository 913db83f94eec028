/*
 * Draws a row of colour squares and turns clicks and keys on it into a choice of brush or a
 * request to edit a colour. Brushes count from 1 while m_colours counts from 0, and 0 stands for
 * "no swatch". Both pointer and keyboard go through Choose, which drops numbers out of range,
 * moves the frame and tells onChoose. The bar never changes a colour itself: it calls onEdit, and
 * new colours come in through Set.
 */
#include "library/SwatchBar.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace {

wxColour Shown(uint32_t c)
{
    // Red is the lowest byte: 33023 is 255 + 256 * 128, which gives red 255, green 128, blue 0.
    return wxColour(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
}

} // namespace

SwatchBar::SwatchBar(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS)
{
    // wxAutoBufferedPaintDC needs this style; OnPaint then has to clear the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetToolTip(wxString::FromUTF8("Щелчок выбирает кисть, двойной щелчок или правая кнопка меняют цвет"));
    Bind(wxEVT_PAINT, &SwatchBar::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { Choose(At(e.GetPosition()), true); });
    auto edit = [this](wxMouseEvent& e) {
        const int k = At(e.GetPosition());
        if (k < 1) return;
        // The brush is chosen before the edit is asked for, so onEdit finds Brush() already equal
        // to k.
        Choose(k, true);
        if (onEdit) onEdit(k);
    };
    Bind(wxEVT_LEFT_DCLICK, edit);
    Bind(wxEVT_RIGHT_DOWN, edit);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        const int n = int(m_colours.size());
        switch (e.GetKeyCode()) {
        // The row wraps: with five colours Left goes from 1 to 5, and Right from 5 to 1.
        case WXK_LEFT: Choose(m_brush > 1 ? m_brush - 1 : n, false); break;
        case WXK_RIGHT: Choose(m_brush < n ? m_brush + 1 : 1, false); break;
        case WXK_RETURN:
        case WXK_SPACE:
            if (onEdit) onEdit(m_brush);
            break;
        default: e.Skip();
        }
    });
    // OnPaint draws the frame by HasFocus(), so a change of focus needs a repaint.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    });
    Set({0}, 1);
}

int SwatchBar::Side() const
{
    return FromDIP(24);
}

void SwatchBar::Set(const std::vector<uint32_t>& colours, int brush)
{
    // The inner max keeps the upper bound at 1 for an empty list, as std::clamp needs bounds in
    // order. Brush 7 of five colours becomes 5.
    const int chosen = std::clamp(brush, 1, std::max(1, int(colours.size())));
    if (colours == m_colours && chosen == m_brush) return; // most strokes change neither
    const bool resized = colours.size() != m_colours.size();
    m_colours = colours;
    m_brush = chosen;
    // All fifteen fit an 800-pixel window: the row never asks for more.
    const int side = Side(), gap = FromDIP(8);
    SetMinSize(wxSize(int(std::max<size_t>(colours.size(), 1)) * (side + gap), side + gap));
    // Only a different number of swatches changes the least width, so only then is the parent laid
    // out again.
    if (resized && GetParent()) GetParent()->Layout();
    Refresh();
}

wxRect SwatchBar::SwatchRect(int k) const
{
    const int side = Side(), gap = FromDIP(8);
    // At 100% scale the side is 24 and the gap 8, so swatch 3 starts at 4 + 2 * 32 = 68.
    return wxRect(gap / 2 + (k - 1) * (side + gap), gap / 2, side, side);
}

int SwatchBar::At(const wxPoint& pixel) const
{
    // Each swatch catches clicks 2 pixels beyond its edge; with gaps of 8 the areas stay apart,
    // and a click between them gives 0.
    for (int k = 1; k <= int(m_colours.size()); ++k)
        if (SwatchRect(k).Inflate(FromDIP(2)).Contains(pixel)) return k;
    return 0;
}

void SwatchBar::Choose(int k, bool pointer)
{
    // Also stops the 0 that At() gives for a click beside the swatches, and the arrow keys on an
    // empty list.
    if (k < 1 || k > int(m_colours.size())) return;
    if (k != m_brush) {
        m_brush = k;
        Refresh();
    }
    // Called even when k is the brush already, so a click on the framed swatch is reported too.
    if (onChoose) onChoose(k, pointer);
}

void SwatchBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    for (int k = 1; k <= int(m_colours.size()); ++k) {
        const wxRect r = SwatchRect(k);
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.SetBrush(wxBrush(Shown(m_colours[size_t(k - 1)])));
        dc.DrawRectangle(r);
        if (k != m_brush) continue;
        // The brush: a frame in the theme's text colour a little way out (seen around a black swatch and
        // on a dark theme), dashed while the row has the keyboard.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(text, FromDIP(2), HasFocus() ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID));
        dc.DrawRectangle(wxRect(r).Inflate(FromDIP(3)));
    }
}

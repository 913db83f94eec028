/*
 * Lets the user tune how a picture becomes a crossword grid, with the source and the result side
 * by side. Every change of size, colours or threshold ends in Remake, which runs
 * PicturePuzzle::Make on the current control values and redraws the result from m_grid. The
 * picture is held by reference, so the caller's image must outlive the dialog. After the dialog
 * closes, the caller takes the last grid that was made through grid().
 */
#include "library/PictureDlg.h"
#include "base/RussianText.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

constexpr int kView = 320;

// The wxImage borrows the caller's pixels (the last argument keeps it from freeing them), and
// Scale makes the copy that is shown. A 640 x 480 picture gets f = 0.5 and becomes 320 x 240; a
// very flat one, 1000 x 2, would round down to height 0 without the max.
wxBitmap SourceView(const PicturePuzzle::Image& image)
{
    wxImage img(image.width, image.height, const_cast<unsigned char*>(image.rgb.data()), true);
    const double f = std::min(double(kView) / image.width, double(kView) / image.height);
    return wxBitmap(img.Scale(std::max(1, int(image.width * f)), std::max(1, int(image.height * f)),
                              wxIMAGE_QUALITY_HIGH));
}

} // namespace

PictureDlg::PictureDlg(wxWindow* parent, const PicturePuzzle::Image& image)
    : wxDialog(parent, wxID_ANY, Ru("Кроссворд из рисунка")), m_image(image)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* views = new wxBoxSizer(wxHORIZONTAL);
    views->Add(new wxStaticBitmap(this, wxID_ANY, SourceView(image)), 0, wxALL, 6);
    // A blank of full size, so that SetSizerAndFit leaves room for later results, which are at
    // most kView on a side.
    m_result = new wxStaticBitmap(this, wxID_ANY, wxBitmap(kView, kView));
    views->Add(m_result, 0, wxALL, 6);
    column->Add(views);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto label = [&](const char* text) {
        row->Add(new wxStaticText(this, wxID_ANY, Ru(text)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
    };
    int w = 0, h = 0;
    PicturePuzzle::Proportional(image, 30, w, h);
    label("Ширина");
    m_width = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 255, w);
    row->Add(m_width, 0, wxALIGN_CENTER_VERTICAL);
    label("Высота");
    m_height = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 255, h);
    row->Add(m_height, 0, wxALIGN_CENTER_VERTICAL);
    m_keep = new wxCheckBox(this, wxID_ANY, Ru("сохранять пропорции"));
    m_keep->SetValue(true);
    row->Add(m_keep, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    column->Add(row, 0, wxALL, 4);
    row = new wxBoxSizer(wxHORIZONTAL);
    label("Цветов (1 — чёрно-белый)");
    m_colours = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 15, 1);
    row->Add(m_colours, 0, wxALIGN_CENTER_VERTICAL);
    label("Порог");
    m_threshold = new wxSlider(this, wxID_ANY, 128, 1, 255, wxDefaultPosition, wxSize(200, -1));
    row->Add(m_threshold, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxEXPAND | wxALL, 4);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(column);
    // Setting a spin control from code sends no event, so Proportion can set the other side
    // without calling itself back.
    m_width->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { Proportion(true); });
    m_height->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { Proportion(false); });
    // The threshold counts only in black and white, so the slider is off for 2 colours or more.
    m_colours->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) {
        m_threshold->Enable(m_colours->GetValue() == 1);
        Remake();
    });
    m_threshold->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { Remake(); });
    Remake();
}

void PictureDlg::Proportion(bool byWidth)
{
    if (m_keep->GetValue()) {
        // For a 640 x 480 picture the ratio is 0.75: width 40 gives height 30. Height 200 would
        // ask for width 267, and the clamp to 255 then wins over the proportions.
        const double ratio = double(m_image.height) / std::max(m_image.width, 1);
        if (byWidth) m_height->SetValue(std::clamp(int(m_width->GetValue() * ratio + 0.5), 1, 255));
        else m_width->SetValue(std::clamp(int(m_height->GetValue() / ratio + 0.5), 1, 255));
    }
    Remake();
}

void PictureDlg::Choose(int width, int height, int colours, int threshold)
{
    m_width->SetValue(width);
    m_height->SetValue(height);
    m_colours->SetValue(colours);
    m_threshold->SetValue(threshold);
    Remake();
}

void PictureDlg::Remake()
{
    wxString why;
    if (!PicturePuzzle::Make(m_image, m_width->GetValue(), m_height->GetValue(), m_colours->GetValue(),
                             m_threshold->GetValue(), m_grid, why))
        return;
    // The grid as the crossword's picture, each cell a square.
    const int cell = std::max(1, std::min(kView / m_grid.width, kView / m_grid.height));
    // A 30 x 23 grid gets cells of min(10, 13) = 10 pixels, a view of 300 x 230.
    wxImage view(m_grid.width * cell, m_grid.height * cell);
    for (int y = 0; y < m_grid.height; ++y)
        for (int x = 0; x < m_grid.width; ++x) {
            const uint8_t c = m_grid.cells[size_t(y) * m_grid.width + x];
            const uint32_t rgb = c == 0 ? 0xFFFFFF : m_grid.colours[c - 1];
            view.SetRGB(wxRect(x * cell, y * cell, cell, cell), rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF);
        }
    m_result->SetBitmap(wxBitmap(view));
    Layout();
}

#pragma once
#include <wx/dialog.h>

#include "library/PicturePuzzle.h"

class wxCheckBox;
class wxSlider;
class wxSpinCtrl;
class wxStaticBitmap;

// How a picture becomes a grid: its size (the picture's proportions kept or
// not), black and white by a threshold or a number of colours, the result
// shown beside the picture as it changes.
class PictureDlg : public wxDialog {
public:
    PictureDlg(wxWindow* parent, const PicturePuzzle::Image& image);
    const PicturePuzzle::Grid& grid() const { return m_grid; }
    // Sets the choices and makes the grid again (as the controls do).
    void Choose(int width, int height, int colours, int threshold);

private:
    void Remake();
    void Proportion(bool byWidth);

    const PicturePuzzle::Image& m_image;
    PicturePuzzle::Grid m_grid;
    wxSpinCtrl* m_width = nullptr;
    wxSpinCtrl* m_height = nullptr;
    wxCheckBox* m_keep = nullptr;
    wxSpinCtrl* m_colours = nullptr;
    wxSlider* m_threshold = nullptr;
    wxStaticBitmap* m_result = nullptr;
};

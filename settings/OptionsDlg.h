#pragma once
#include <wx/scrolwin.h>
#include <array>
#include <wx/dialog.h>

class wxCheckBox;
class wxRadioBox;
class wxSpinCtrl;
class wxStaticBitmap;

// "Настройки": the display, hint and library options, with a live preview
// of the board drawn from the controls' current values.
class OptionsDlg : public wxDialog {
public:
    explicit OptionsDlg(wxWindow* parent);

    void Apply();
    void UpdatePreview();
    wxBitmap Preview() const;
    int previewRedraws() const { return m_redraws; }

    wxRadioBox *tips, *closeType;
    wxCheckBox *showPods, *showLen, *showEmpty, *showWatch, *rotate, *autoScroll, *activeEmpty, *showKonkurs,
        *highlight, *hideDisk, *yearFolding;
    wxSpinCtrl *podsSize, *frameSize, *comfortSize, *timer;

private:
    wxStaticBitmap* m_preview = nullptr;
    wxScrolledWindow* m_body = nullptr;
    // The dialog sized to show everything, nothing scrolled.
    void FitWhole();
    int m_redraws = 0;
    bool m_placed = false;
    std::array<int, 3> m_drawnSizes{}; // the spin values the preview shows
    void UpdatePreviewForSizes();
    std::array<int, 3> SpinValues() const;
};

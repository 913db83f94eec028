#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <wx/bmpbuttn.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "board/BoardWindow.h"
#include "board/DrawBase.h"

class NGPage;

// The scrolled panel that shows the open crossword and turns mouse, wheel
// and keys into board actions. Owns the renderer, the palette buttons and
// the contest indicator (both placed in the frame's tool column).
class NGCanvas : public wxScrolled<wxPanel>, public BoardWindow {
public:
    static constexpr int kFirstPaletteId = 6021;

    explicit NGCanvas(wxWindow* frame);
    ~NGCanvas() override;

    // The board has no child to hand the keyboard to. A panel skips the
    // request while the toolkit's focus is still pending on it, and a focus
    // asked for while a closing dialog kept the window disabled stays
    // pending for good: the keys then went nowhere until the board was
    // clicked. The board always asks the toolkit itself.
    void SetFocus() override { wxWindow::SetFocus(); }

    // The page on the board, in the digital mode when `digital` (the mode
    // its issue was opened in).
    void ShowPage(NGPage* page, const wxString& caption, bool digital = false);
    void UpdateCursor();
    void UpdatePalette();
    // The keyword dialog over the open crossword; unless `manual`, only for
    // a crossword that hides a keyword.
    void ShowKeyword(bool manual);
    // The keyboard's cell cursor shown (kept in view) or hidden.
    void ShowKeyCursor(bool on);
    void FitDirection(bool vertical);
    void Zoom(int fixedCellSize); // 0 fits the window
    DrawBase* renderer() const { return m_renderer.get(); }
    bool IsDigital() const { return m_digital; }
    // Called after the reader changed the board with the pointer or the keys.
    std::function<void()> onEdited;
    void SetPaletteOrigin(const wxPoint& p) { m_paletteOrigin = p; }
    void SetIndicatorPosition(const wxPoint& p) { m_indicatorPosition = p; }
    wxBitmapButton* PaletteButton(int i) const { return m_palette[i]; }
    wxBitmapButton* Indicator() const { return m_indicator; }
    const wxString& IndicatorText() const { return m_indicatorText; }

    // The keyword dialog itself belongs to the contest; the frame sets it.
    std::function<void(DrawBase&)> askKeyword;
    // Runs the modal dialog; tests replace it to answer the dialog.
    std::function<int(wxDialog&)> runShuffleDialog;

    // BoardWindow
    wxSize OuterSize() const override { return GetSize(); }
    wxSize ClientSize() const override { return GetClientSize(); }
    wxSize VirtualSize() const override { return GetVirtualSize(); }
    wxPoint ViewStart() const override { return GetViewStart(); }
    void SetVirtual(const wxSize& size, int scrollRate) override;
    int ScreenResolution() const override;
    double PixelScale() const override;
    bool KeyHeld(wxKeyCode key) const override;
    int ScrollbarThickness() const override;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnButtonDown(wxMouseEvent& event);
    void OnButtonUp(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    bool CellKey(const wxKeyEvent& event);
    // A key's stroke on the cursor's cell; None makes the run going on.
    bool KeyStroke(PlaySession::Stroke stroke);
    void ShowKeyCursorCell();
    void EndKeyRun();
    void OnTimer(wxTimerEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPalette(wxCommandEvent& event);
    void FinishStroke();
    void AutoScrollStep();
    void UpdateIndicator();
    void ShowPressedColour(int colour);
    void ShowShuffleMessage();
    void ReleaseMouse();

    std::vector<wxBitmapButton*> m_palette;
    struct PaletteFaces {
        wxBitmapBundle normal, hover, pressed;
    };
    std::vector<PaletteFaces> m_paletteFaces = std::vector<PaletteFaces>(16);
    int m_pressedColour = -1;
    wxBitmapButton* m_indicator = nullptr;
    wxPoint m_paletteOrigin{4, 4};
    wxPoint m_indicatorPosition{4, 200};
    std::unique_ptr<DrawBase> m_renderer;
    bool m_digital = false; // the page is shown in the digital mode
    bool m_modifierCursor = false;
    wxTimer m_autoScroll;
    wxImage m_cursorImage;
    wxString m_indicatorText;
    wxPoint m_scrollStep{0, 0};
};

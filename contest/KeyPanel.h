#pragma once
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "contest/KeywordEntry.h"

class KeywordDlg;

// The whole keyword dialog, drawn by hand: the result texts, the picture of
// the board, the letter row and the OK button.
class KeyPanel : public wxPanel {
public:
    KeyPanel(KeywordDlg* dialog, int result, const wxString& name, const wxString& title, const wxBitmap& picture);

    const KeywordEntry& entry() const { return m_entry; }
    wxRect LetterRow() const;
    wxRect OkButton() const;
    void OnKey(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);

private:
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    void Accept();
    void Draw(wxDC& dc);

    KeywordDlg* m_dialog;
    KeywordEntry m_entry;
    wxBitmap m_picture;
    wxColour m_statusColour;
    wxString m_texts[3];
    wxTimer m_blink;
    bool m_cursorShown = true;
    int m_rowX = 0, m_rowY = 116, m_rowWidth = 0;
    wxBitmap m_caps[2];
    wxFont m_textFont, m_letterFont;
};

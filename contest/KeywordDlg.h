#pragma once
#include <functional>
#include <wx/dialog.h>

class DrawBase;
class KeyPanel;

// The result of the check and the keyword entry. Ends with 4 when the user
// accepts (ResultText then holds the entry) and with 16 on Esc.
class KeywordDlg : public wxDialog {
public:
    static constexpr int kAccepted = 4;
    static constexpr int kEscaped = 16;

    KeywordDlg(wxWindow* parent, int result, const wxString& name, const wxString& title, const wxBitmap& picture);
    // Shows the check's result for the renderer's crossword and takes an
    // accepted keyword into its title; `run` runs the dialog (ShowModal
    // when empty). True when a keyword was taken.
    static bool Ask(wxWindow* parent, DrawBase& renderer, const std::function<int(KeywordDlg&)>& run);
    const wxString& ResultText() const { return m_resultText; }
    void SetResultText(const wxString& text) { m_resultText = text; }
    KeyPanel* panel() const { return m_panel; }

private:
    wxString m_resultText;
    KeyPanel* m_panel;
};

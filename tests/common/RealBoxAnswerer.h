#pragma once
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

// Lets the program's real message boxes come up on screen and answers each
// with a real key press once it is there, recording what it showed. Only
// message boxes are touched; other modal windows run as they would.
class RealBoxAnswerer : public wxModalDialogHook {
public:
    struct Shown {
        std::string caption, message;
    };

    // One key per box, in order; Enter for boxes beyond the list.
    explicit RealBoxAnswerer(std::vector<int> keys = {}) : m_keys(std::move(keys))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { wxUIActionSimulator().Char(m_pending); });
        Register();
    }
    ~RealBoxAnswerer() override { Unregister(); }

    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_NONE;
        shown.push_back({box->GetCaption().utf8_string(), box->GetMessage().utf8_string()});
        const size_t i = shown.size() - 1;
        m_pending = i < m_keys.size() ? m_keys[i] : WXK_RETURN;
        m_timer.StartOnce(400); // the box is on screen and focused by then
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<int> m_keys;
    int m_pending = WXK_RETURN;
    wxTimer m_timer;
};

#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/uiaction.h>

// Lets the program's real message boxes come up on screen and answers each
// with a real key press once it is there, recording what it showed. Only
// message boxes are touched; other modal windows run as they would.
class RealBoxAnswerer : public wxModalDialogHook {
public:
    struct Shown {
        std::string caption, message;
        std::string title; // the title the window manager shows for it
    };

    // One key per box, in order; Enter for boxes beyond the list.
    explicit RealBoxAnswerer(std::vector<int> keys = {}) : m_keys(std::move(keys))
    {
        ++Active();
        // The key goes to the box once the window manager has given it the
        // keyboard (its title is the box's caption), as a reader answers it.
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const std::string active = ActiveWindowTitle();
            const bool focused = !shown.empty() && active == shown.back().caption;
            if (!focused && wxGetLocalTimeMillis() < m_giveUp) return;
            m_timer.Stop();
            if (!shown.empty()) shown.back().title = active;
            wxUIActionSimulator().Char(m_pending);
        });
        Register();
    }
    ~RealBoxAnswerer() override
    {
        Unregister();
        --Active();
    }
    // How many answerers are waiting for boxes now.
    static int& Active()
    {
        static int active = 0;
        return active;
    }

    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        // The toolkit's own message box passes here twice on its way up.
        if (!box || dialog == m_last) return wxID_NONE;
        m_last = dialog;
        shown.push_back({box->GetCaption().utf8_string(), box->GetMessage().utf8_string(), ""});
        const size_t i = shown.size() - 1;
        m_pending = i < m_keys.size() ? m_keys[i] : WXK_RETURN;
        m_giveUp = wxGetLocalTimeMillis() + 8000; // then pressed anyway: the title check fails the test
        m_timer.Start(40);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == m_last) m_last = nullptr;
    }

private:
    static std::string ActiveWindowTitle()
    {
        std::string title;
        if (FILE* p = popen("xdotool getactivewindow getwindowname 2>/dev/null", "r")) {
            char line[512];
            while (fgets(line, sizeof line, p)) title += line;
            pclose(p);
        }
        while (!title.empty() && title.back() == '\n') title.pop_back();
        return title;
    }

    std::vector<int> m_keys;
    int m_pending = WXK_RETURN;
    wxLongLong m_giveUp;
    wxDialog* m_last = nullptr;
    wxTimer m_timer;
};

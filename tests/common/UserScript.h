#pragma once
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "gui/ModalGuard.h"
#include "common/Artifacts.h"
#include "common/GuiWait.h"

// What a reader does, step by step, each step once its moment has come
// (its condition holds). The steps run from a timer, so they go on inside
// whatever modal loop the program is in, however deep. A step that does not
// come in time fails the test, and the open dialogs are closed so that the
// test ends instead of waiting for a person.
class UserScript {
public:
    explicit UserScript(int stepTimeoutMs = 15000) : m_timeoutMs(stepTimeoutMs)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    }
    ~UserScript() { m_timer.Stop(); }

    UserScript& Then(const std::string& what, std::function<bool()> when, std::function<void()> act)
    {
        m_steps.push_back({what, std::move(when), std::move(act)});
        return *this;
    }
    UserScript& Do(const std::string& what, std::function<void()> act)
    {
        return Then(what, [] { return true; }, std::move(act));
    }
    // The toolkit's own file chooser titled `title`: the path typed into
    // its location field and Enter pressed, as a reader does, then Enter
    // again while the chooser stays (its completion list may take the
    // first one, as it takes a reader's).
    UserScript& ThenChooseFile(const std::string& title, const std::string& path)
    {
        auto pressed = std::make_shared<wxLongLong>(0);
        Then("GTK's chooser \"" + title + "\"", [title] { return UserKeys::TakesKeys(title); }, [path, pressed] {
            UserKeys::Run("xdotool key ctrl+l");
            UserKeys::Run("xdotool type --delay 5 '" + path + "'");
            UserKeys::Run("xdotool key Return");
            *pressed = wxGetLocalTimeMillis();
        });
        return Then(
            "the chooser taking " + path,
            [title, pressed] {
                if (UserKeys::ActiveTitle() != title) return true;
                if (wxGetLocalTimeMillis() - *pressed > 1500) {
                    UserKeys::Run("xdotool key Return");
                    *pressed = wxGetLocalTimeMillis();
                }
                return false;
            },
            [] {});
    }
    void Start()
    {
        m_started = wxGetLocalTimeMillis();
        m_timer.Start(30);
    }
    bool Done() const { return m_next >= m_steps.size(); }
    bool Failed() const { return m_failed; }

    // The real pointer's click in the middle of a window.
    static void Click(wxWindow* window)
    {
        // The click is left to the event loop: what it opens (a modal
        // dialog) must run there, where the script's next step watches it.
        WaitStill(window);
        const wxPoint at = window->GetScreenRect().GetPosition() + window->GetSize() / 2;
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        WaitFor([&] { return wxGetMouseState().GetPosition() == at; }, 2000);
        sim.MouseClick();
    }
    static void Key(int key, int modifiers = wxMOD_NONE) { wxUIActionSimulator().Char(key, modifiers); }

private:
    struct Step {
        std::string what;
        std::function<bool()> when;
        std::function<void()> act;
    };
    void Tick()
    {
        if (Done()) {
            m_timer.Stop();
            return;
        }
        Step& step = m_steps[m_next];
        if (!step.when()) {
            if (wxGetLocalTimeMillis() - m_started > m_timeoutMs) GiveUp(step.what);
            return;
        }
        // An action may run a modal loop of its own: the timer keeps ticking
        // inside it, and the steps after this one go on there.
        ++m_next;
        m_started = wxGetLocalTimeMillis();
        const std::function<void()> act = step.act;
        act();
    }
    void GiveUp(const std::string& what)
    {
        ADD_FAILURE() << "the reader's step never came: " << what << " (the screen: stuck-step.png)";
        ScreenShot(0, 0, 1920, 1080, "stuck-step.png");
        m_failed = true;
        m_next = m_steps.size();
        m_timer.Stop();
        // Each open dialog's loop ends in turn, innermost first; a window
        // of the toolkit's own that holds the keyboard gets Escape.
        m_closer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            if (wxDialog* open = ModalGuard::Innermost()) open->EndModal(wxID_CANCEL);
            else UserKeys::Run("xdotool key Escape");
        });
        m_closer.Start(100);
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_failed = false;
    int m_timeoutMs;
    wxLongLong m_started;
    wxTimer m_timer, m_closer;
};

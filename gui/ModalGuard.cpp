#include "gui/ModalGuard.h"

#include <wx/dialog.h>
#include <wx/utils.h>

ModalGuard::ModalGuard()
{
    Register();
}

ModalGuard::~ModalGuard()
{
    Unregister();
}

wxDialog* ModalGuard::Innermost()
{
    // Top-level windows are listed as they were made: a nested dialog comes later.
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
        auto* dialog = dynamic_cast<wxDialog*>(*it);
        if (dialog && dialog->IsModal()) return dialog;
    }
    return nullptr;
}

wxWindow* ModalGuard::Over(wxWindow* fallback)
{
    wxDialog* dialog = Innermost();
    return dialog ? dialog : fallback;
}

int ModalGuard::Enter(wxDialog* dialog)
{
    // A level whose dialog never ran (a test answered it unseen) ends here.
    while (!m_levels.empty() && !(m_levels.back().dialog && m_levels.back().dialog->IsModal())) m_levels.pop_back();
    m_levels.push_back({dialog, std::make_unique<wxWindowDisabler>(dialog)});
    return wxID_NONE;
}

void ModalGuard::Exit(wxDialog* dialog)
{
    // Levels end innermost first; one that never said goodbye ends with it.
    for (size_t i = m_levels.size(); i-- > 0;)
        if (m_levels[i].dialog.get() == dialog) {
            while (m_levels.size() > i) m_levels.pop_back();
            Refocus();
            return;
        }
}

void ModalGuard::Refocus()
{
    // A disabled window loses the keyboard, and enabling it again does not
    // give it back: without this, once a nested dialog closes no control of
    // the dialog beneath has it and the reader's keys go nowhere. It goes
    // back to the control that last had it there.
    if (m_levels.empty() || !m_levels.back().dialog) return;
    wxWeakRef<wxDialog> under(m_levels.back().dialog.get());
    under->CallAfter([under] {
        if (!under || !under->IsModal()) return;
        wxWindow* focus = wxWindow::FindFocus();
        if (!focus || wxGetTopLevelParent(focus) != under.get()) under->SetFocus();
    });
}

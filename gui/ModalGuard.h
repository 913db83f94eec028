#pragma once
#include <memory>
#include <vector>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <wx/dialog.h>
class wxWindow;
class wxWindowDisabler;

// While a dialog runs modally, every other window of the program takes no
// input. GTK keeps the other windows out with an input grab alone, and a
// dialog that is disabled and enabled again (as a progress box over it
// does) loses its grab for good: the main window beneath then took clicks
// and keys while the dialog was still open. Each modal level disables the
// windows beneath it, as other desktops do.
class ModalGuard : public wxModalDialogHook {
public:
    ModalGuard();
    ~ModalGuard() override;
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    // The innermost dialog running modally now, or null.
    static wxDialog* Innermost();
    // Where a message or progress box belongs: over the innermost modal
    // dialog, else over `fallback`.
    static wxWindow* Over(wxWindow* fallback);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void Refocus();
    struct Level {
        wxWeakRef<wxDialog> dialog;
        std::unique_ptr<wxWindowDisabler> disabler;
    };
    std::vector<Level> m_levels;
};

#pragma once
#include <memory>
#include <wx/app.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "gui/ModalGuard.h"
#include "app/SingleInstance.h"

class NGFrm;

// The program: Russian locale, one copy per user, the main window, an issue
// file from the command line taken into the library, then the issue choice.
class NGFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    // The file name given on the command line, as its bytes (before the
    // toolkit converts it): a name that is not UTF-8 cannot be opened, and
    // is said instead of being lost.
    static std::string& RawFileArgument();

private:
    // Why a stored password did not open, and what to do about it.
    static wxString UnreadablePasswordsText();
    // "Имя файла … не в кодировке UTF-8": the name with its odd bytes shown as \xNN.
    static wxString BadNameText(const std::string& raw);

    NGFrm* m_frame = nullptr;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<ModalGuard> m_modalGuard;
    wxLocale m_locale;
};

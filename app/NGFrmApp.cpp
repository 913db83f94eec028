#include "app/NGFrmApp.h"
#include "app/MessageBoxSink.h"
#include "app/NGFrm.h"
#include "app/ToolIcons.h"
#include "app/Toolkit.h"
#include "library/IssueLibrary.h"
#include "settings/AtomicFile.h"
#include "settings/NGOptions.h"

#include <wx/msgdlg.h>

wxIMPLEMENT_APP(NGFrmApp);

bool NGFrmApp::OnInit()
{
    Toolkit::Init(m_locale);
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    if (m_checker->IsAnotherRunning()) {
        wxMessageBox(wxString::FromUTF8("Программа уже запущена!\nПрограмма не должна запускаться дважды\nво избежание потери данных!"),
                     wxString::FromUTF8("Ошибка"), wxOK | wxICON_ERROR);
        m_checker.reset();
        return false;
    }
    // The one copy running: what interrupted saves left behind can go.
    AtomicFile::RemoveLeftovers(GetOptions().UserDir());
    m_frame = new NGFrm();
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(ToolIcons::Icon(6001)));
    m_frame->SetIcon(icon);
    Toolkit::ShowMaximized(*m_frame);
    SetTopWindow(m_frame);
    Yield(true);
    if (argc > 1) {
        MessageBoxSink sink(m_frame);
        const wxString added = IssueLibrary::Import(argv[1], GetOptions().UserDir(), sink);
        if (!added.empty()) {
            const long number = IssueLibrary::NumberFromLibraryName(added);
            if (number != 0) GetOptions().LastNumber = int32_t(number);
        }
    }
    m_frame->ChooseIssue();
    return true;
}

int NGFrmApp::OnExit()
{
    m_checker.reset();
    return wxApp::OnExit();
}

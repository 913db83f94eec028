#include "app/NGFrmApp.h"
#include "app/MessageBoxSink.h"
#include "app/NGFrm.h"
#include "app/ToolIcons.h"
#include "library/IssueLibrary.h"
#include "settings/NGOptions.h"

#include <wx/display.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

wxIMPLEMENT_APP(NGFrmApp);

bool NGFrmApp::OnInit()
{
    {
        // A machine without the Russian locale must still start quietly:
        // the toolkit would otherwise show the failure in a modal box.
        wxLogNull quiet;
        m_locale.Init(wxLANGUAGE_RUSSIAN, wxLOCALE_LOAD_DEFAULT);
    }
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    if (m_checker->IsAnotherRunning()) {
        wxMessageBox(wxString::FromUTF8("Программа уже запущена!\nПрограмма не должна запускаться дважды\nво избежание потери данных!"),
                     wxString::FromUTF8("Ошибка"), wxOK | wxICON_ERROR);
        m_checker.reset();
        return false;
    }
    m_frame = new NGFrm();
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(ToolIcons::Icon(6001)));
    m_frame->SetIcon(icon);
    m_frame->Show();
    SetTopWindow(m_frame);
    m_frame->SetSize(wxDisplay(0u).GetGeometry().GetSize());
    m_frame->Maximize();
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

#include "app/NGFrmApp.h"
#include "settings/NGOptions.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/log.h>

wxIMPLEMENT_APP(NGFrmApp);

bool NGFrmApp::OnInit()
{
    {
        // A machine without the Russian locale must still start quietly:
        // the toolkit would otherwise show the failure in a modal box.
        wxLogNull quiet;
        m_locale.Init(wxLANGUAGE_RUSSIAN, wxLOCALE_LOAD_DEFAULT);
    }
    GetOptions();
    m_frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Сетчатик - Японский 2.8"));
    SetTopWindow(m_frame);
    m_frame->Show();
    m_frame->SetSize(wxDisplay(0u).GetGeometry().GetSize());
    m_frame->Maximize();
    return true;
}

int NGFrmApp::OnExit()
{
    return wxApp::OnExit();
}

#pragma once
#include <wx/dialog.h>

class tcOptions;
class wxCheckBox;
class wxTextCtrl;

// "Личный профиль": the site login and the proxy.
class tcProfileDlg : public wxDialog {
public:
    tcProfileDlg(wxWindow* parent, tcOptions& options);
    void Store(); // "Сохранить"

    wxTextCtrl *login, *pass, *proxy, *port, *proxyLogin, *proxyPass;
    wxCheckBox* useProxy;

private:
    tcOptions& m_options;
};

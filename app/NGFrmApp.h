#pragma once
#include <memory>
#include <wx/app.h>
#include <wx/intl.h>

class wxFrame;

class NGFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

private:
    wxFrame* m_frame = nullptr;
    wxLocale m_locale;
};

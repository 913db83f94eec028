#pragma once
#include <wx/html/htmlwin.h>

// An HTML window whose links open in the system's web browser.
class CustomHtmlWindow : public wxHtmlWindow {
public:
    using wxHtmlWindow::wxHtmlWindow;
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
};

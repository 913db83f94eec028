#pragma once
#include <functional>
#include <wx/html/htmlwin.h>

// An HTML window whose links open in the system's web browser.
class CustomHtmlWindow : public wxHtmlWindow {
public:
    using wxHtmlWindow::wxHtmlWindow;
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

    // The page comes from the site: only web and mail addresses go to the
    // browser, never local files or other schemes the desktop would run.
    static bool IsWebLink(const wxString& href);
    // Opens an address; tests replace it.
    std::function<void(const wxString&)> launch;
};

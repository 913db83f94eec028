/*
 * Sorts clicked links by their scheme: web and mail addresses go to `launch` if set, else to the
 * default browser; other links do nothing.
 */
#include "site/CustomHtmlWindow.h"

#include <wx/utils.h>

bool CustomHtmlWindow::IsWebLink(const wxString& href)
{
    const wxString lower = href.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://") || lower.StartsWith("mailto:");
}

void CustomHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const wxString href = link.GetHref();
    if (!IsWebLink(href)) return;
    if (launch)
        launch(href);
    else
        wxLaunchDefaultBrowser(href);
}

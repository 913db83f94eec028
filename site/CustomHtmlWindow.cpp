#include "site/CustomHtmlWindow.h"

#include <wx/utils.h>

void CustomHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    wxLaunchDefaultBrowser(link.GetHref());
}

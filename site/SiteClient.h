#pragma once
#include <functional>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

class MessageSink;
class SiteBranch;
class wxDialog;
class wxWindow;

// The catalogue of the site's issues in the issue tree, the site news and
// the downloads of issue files, each behind a progress dialog.
class SiteClient {
public:
    SiteClient(wxWindow* parent, MessageSink& sink) : m_parent(parent), m_sink(sink) {}

    void LoadSiteCatalogue(SiteBranch& tree);
    void ShowSiteNews(SiteBranch& tree);
    bool DownloadIssues(const std::vector<wxString>& sitePaths);
    // Whether the reader stopped the last exchange with Cancel.
    bool cancelled() const { return m_cancelled; }

    // Run the modal dialogs; tests answer them.
    std::function<void()> showProfile;
    std::function<int(wxDialog&)> runDialog;

private:
    static wxSize NewsSize(wxWindow* parent);
    wxWindow* m_parent;
    MessageSink& m_sink;
    bool m_cancelled = false;
};

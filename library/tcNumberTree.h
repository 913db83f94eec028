#pragma once
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <memory>
#include <vector>
#include <wx/clntdata.h>
#include <wx/datetime.h>
#include <wx/treelist.h>

#include "library/IssueLibrary.h"
#include "library/IssueTreeShape.h"
#include "site/SiteBranch.h"

class MessageSink;
class tcNumberBase;
class wxDataViewModel;

// The issue tree: issues on the computer grouped by section and year, and
// the site's issues grouped by section and site folder.
class tcNumberTree : public wxTreeListCtrl, public SiteBranch {
public:
    class tcClientData : public wxClientData {
    public:
        tcClientData(int32_t id, const wxString& key = wxString()) : id(id), key(key) {}
        int32_t id;
        wxString key;
    };
    class tcComparator : public wxTreeListItemComparator {
    public:
        int Compare(wxTreeListCtrl* tree, unsigned column, wxTreeListItem first, wxTreeListItem second) override;
    };

    tcNumberTree(wxWindow* parent, const wxSize& size, MessageSink& sink);

    void LoadLocalIssues();
    const tcNumberInfo* GetSelectedIssue() const;
    bool SelectIssue(wxTreeListItem top, int32_t number);
    void SelectIssueByFile(const wxString& path);
    void RemoveSelectedIssue();
    void Resort();
    // Rebuilds "Номера на сайте" from the site issues; with hideLocal the
    // issues on the computer are left out.
    void RebuildSiteBranch(bool hideLocal) override;
    void TakeSiteIssues(std::vector<tcNumberInfo> issues) override;
    wxWindow* BranchWindow() override { return GetParent(); }
    // Selects the local issue with the highest number.
    bool SelectNewestLocal();
    // Expands the local root and the groups down to the selected item.
    void ExpandToSelection();
    // Makes the name column wide enough for every name at its depth; the
    // width the tree then needs to show all its columns.
    void FitNameColumn();
    int NeededWidth() const;
    // Loading the site's catalogue; set by the site client when it exists.
    std::function<void(tcNumberTree&)> loadSiteCatalogue;

    wxTreeListItem LocalRoot() const { return m_localRoot; }
    wxTreeListItem SiteRoot() const { return m_siteRoot; }
    IssueLibrary& library() { return m_library; }
    std::vector<tcNumberInfo>& siteIssues() { return m_siteIssues; }
    int32_t IdOf(wxTreeListItem item) const;
    wxTreeListItem FindChild(wxTreeListItem parent, const wxString& text);

protected:
    // The dialog around the tree passes through sizes with no room for it
    // while the window manager places or closes it; the tree keeps a few
    // rows, as GTK's scroll bars take no less.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    static constexpr int kLeastSide = 48;

private:
    // While items are deleted the toolkit moves the selection on its own,
    // even onto the site root; that is not the user choosing it.
    struct Rebuilding {
        explicit Rebuilding(tcNumberTree& tree) : m_tree(tree) { m_tree.m_rebuilding = true; }
        ~Rebuilding() { m_tree.m_rebuilding = false; }
        tcNumberTree& m_tree;
    };
    bool m_rebuilding = false;
    // The toolkit's view takes time growing with the siblings for every item
    // added while it watches the model, so a large catalogue froze the tree
    // for seconds. Items are added with the view detached, which then reads
    // the whole model once; expanded groups and the selection are restored.
    class ViewDetached {
    public:
        explicit ViewDetached(tcNumberTree& tree);
        ~ViewDetached();

    private:
        tcNumberTree& m_tree;
        wxDataViewModel* m_model = nullptr;
        std::vector<wxTreeListItem> m_expanded;
        wxTreeListItem m_selected;
    };
    void CollectExpanded(wxTreeListItem from, std::vector<wxTreeListItem>& out) const;
    static constexpr size_t kMeasured = 24; // names measured at each depth
    void LongestNames(wxTreeListItem from, int depth, std::vector<std::vector<wxString>>& longest) const;
    int WidestName() const;
    bool m_detached = false;
    wxTreeListItem m_selectWhenShown; // chosen while the view was detached
    void KeepScrollOff(wxTreeListItem staying);
    void StopSorting();
    void OnSelectionChanged(wxTreeListEvent& event);
    // What a branch holds, found without walking it.
    struct Branch {
        std::unordered_map<int32_t, wxTreeListItem> items; // issues by number
        std::unordered_map<int32_t, const tcNumberInfo*> records; // in the library's or the site's list
    };
    Branch& BranchOf(wxTreeListItem top);
    void Fill(wxTreeListItem top, const std::vector<const tcNumberInfo*>& issues);
    void Emit(const IssueTreeShape::Node& node, wxTreeListItem parent, Branch& branch, bool site);
    wxString KeyOf(wxTreeListItem item) const;
    wxTreeListItem Find(wxTreeListItem top, int32_t number) const;
    Branch m_local, m_site;
    int m_recentAfter = 0; // DateKey eight days ago, for a whole fill
    void StartFill(Branch& branch);

    wxTreeListItem m_localRoot, m_siteRoot;
    std::vector<tcNumberInfo> m_siteIssues;
    int m_currentYear;
    int m_otherColumns = 0; // the widths given to the date and state columns
    IssueLibrary m_library;
    tcComparator m_comparator;
};

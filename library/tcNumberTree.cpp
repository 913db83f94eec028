/*
 * Shows issues in a sorted tree under two roots, the computer's and the site's, and finds rows by
 * issue number. A refresh deletes one root with all its rows, makes it again and fills it through
 * Fill and Emit, which also enter each issue's item and record in that root's Branch. The records
 * are pointers into the library's list or m_siteIssues, so they must be renewed when that list
 * changes. Rows go in with sorting stopped and the view detached; the name column is fitted and
 * the tree sorted once afterwards.
 */
#include "library/tcNumberTree.h"

#include <algorithm>
#include "gui/LibraryIcons.h"
#include "model/SolvedStatus.h"
#include "settings/NGOptions.h"

#include <wx/dataview.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>

namespace {

const char* kLocalRoot = "Номера на компьютере";
const char* kSiteRoot = "Номера на сайте";

} // namespace

int tcNumberTree::tcComparator::Compare(wxTreeListCtrl* tree, unsigned, wxTreeListItem first, wxTreeListItem second)
{
    auto* self = static_cast<tcNumberTree*>(tree);
    // The two roots do not sort by name: the computer's stands first.
    if (tree->GetItemParent(first) == tree->GetRootItem()) {
        if (first == self->m_localRoot) return -1;
        if (second == self->m_localRoot) return 1;
        return -1;
    }
    const int32_t a = self->IdOf(first), b = self->IdOf(second);
    // Higher numbers come first: 12 against 15 gives 1, so 15 stands above 12. Groups carry -1, so
    // they follow the issues of their level and are told apart by key or name below.
    if (a != b) return b > a ? 1 : -1;
    // Parts of a large group keep the order they were made in.
    const wxString ka = self->KeyOf(first), kb = self->KeyOf(second);
    if (!ka.empty() && !kb.empty()) return ka.compare(kb);
    const wxString ta = tree->GetItemText(first, 0), tb = tree->GetItemText(second, 0);
    // Negated, so names run backwards: a group "2024" stands above "2023".
    return -ta.compare(tb);
}

void tcNumberTree::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // wxDefaultCoord is -1 and means "not given", so it passes unchanged; a real side below
    // kLeastSide is raised to it.
    auto least = [](int side) { return side == wxDefaultCoord ? side : std::max(side, kLeastSide); };
    wxTreeListCtrl::DoSetSize(x, y, least(width), least(height), sizeFlags);
}

tcNumberTree::tcNumberTree(wxWindow* parent, const wxSize& size, MessageSink& sink)
    : wxTreeListCtrl(parent, 1100, wxDefaultPosition, size, long(wxTL_SINGLE) | long(wxBORDER_SUNKEN), "wxTreeListCtrl"),
      m_currentYear(wxDateTime::Now().GetYear()), m_library(GetOptions().UserDir(), sink)
{
    auto* images = new wxImageList(16, 24);
    // The icons are used by index below: 0 a group, 1 an issue not on the computer, 2 one that is,
    // 3 a recent group. The two roots use 2 and 1 in the same sense.
    for (int i = 0; i < 4; ++i) images->Add(LibraryIcons::TreeIcon(i));
    AssignImageList(images);
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int W = std::max(dc.GetTextExtent(wxString::FromUTF8(" все-все номера ")).x,
                           dc.GetTextExtent(" 888.888.888 ").x);
    AppendColumn(wxString::FromUTF8("Название"), wxCOL_WIDTH_DEFAULT, wxALIGN_LEFT, wxCOL_RESIZABLE | wxCOL_SORTABLE);
    // Must equal the widths given to the two columns below, as NeededWidth() adds it to the name
    // column: W = 80 gives 80 + 120 = 200.
    m_otherColumns = W + W * 3 / 2;
    AppendColumn(wxString::FromUTF8("Дата"), W, wxALIGN_LEFT, wxCOL_RESIZABLE);
    AppendColumn(wxString::FromUTF8("Состояние"), W * 3 / 2, wxALIGN_LEFT, wxCOL_RESIZABLE);
    SetItemComparator(&m_comparator);
    // The control owns the client data and deletes it with the item. The id -1 marks a row that is
    // not an issue.
    m_localRoot = AppendItem(GetRootItem(), wxString::FromUTF8(kLocalRoot), 2, 2, new tcClientData(-1));
    m_siteRoot = AppendItem(GetRootItem(), wxString::FromUTF8(kSiteRoot), 1, 1, new tcClientData(-1));
    SetSortColumn(0, true);
    LoadLocalIssues();
    Expand(m_localRoot);
    Bind(wxEVT_TREELIST_SELECTION_CHANGED, &tcNumberTree::OnSelectionChanged, this);
}

wxString tcNumberTree::KeyOf(wxTreeListItem item) const
{
    auto* data = item.IsOk() ? static_cast<tcClientData*>(GetItemData(item)) : nullptr;
    return data ? data->key : wxString();
}

// Gives -1 for an invalid item, a root or a group, so callers can take an id below 1 as "no issue
// here".
int32_t tcNumberTree::IdOf(wxTreeListItem item) const
{
    auto* data = item.IsOk() ? static_cast<tcClientData*>(GetItemData(item)) : nullptr;
    return data ? data->id : -1;
}

void tcNumberTree::OnSelectionChanged(wxTreeListEvent& event)
{
    const wxTreeListItem item = GetSelection();
    if (!item.IsOk() || m_rebuilding) return; // the toolkit moving the selection off deleted items
    // The site's catalogue is loaded on demand, when its root is selected while empty. Once it has
    // rows, selecting it opens or closes it like a group; if the load brought none, the next
    // selection asks again.
    if (item == m_siteRoot && !GetFirstChild(item).IsOk()) {
        if (loadSiteCatalogue) loadSiteCatalogue(*this);
    } else if (IsExpanded(item)) {
        Collapse(item);
    } else {
        Expand(item);
    }
    event.Skip();
}

void tcNumberTree::LoadLocalIssues()
{
    // When Scan() answers false, the rows and the maps stay as they are.
    if (!m_library.Scan()) return;
    Rebuilding guard(*this);
    KeepScrollOff(m_siteRoot);
    Freeze();
    StopSorting();
    // Deleted before ViewDetached notes the open rows and the selection, so nothing it notes
    // belongs to the branch that is going.
    DeleteItem(m_localRoot);
    {
        // The block ends before Resort(), which needs the view to have its model back.
        ViewDetached detached(*this);
        m_localRoot = PrependItem(GetRootItem(), wxString::FromUTF8(kLocalRoot), 2, 2, new tcClientData(-1));
        std::vector<const tcNumberInfo*> issues;
        for (const tcNumberInfo& record : m_library.Issues()) issues.push_back(&record);
        Fill(m_localRoot, issues);
    }
    FitNameColumn();
    Thaw();
    Resort();
}

// The view scrolls to a shown item later, at idle time; an item deleted in
// between would be scrolled to after its death (a GTK critical, then a
// crash). Pointing the pending scroll at an item that stays avoids that.
void tcNumberTree::KeepScrollOff(wxTreeListItem staying)
{
    if (staying.IsOk()) EnsureVisible(staying);
}

tcNumberTree::ViewDetached::ViewDetached(tcNumberTree& tree) : m_tree(tree)
{
    wxDataViewCtrl* view = tree.GetDataView();
    // Without a view or a model nothing is detached; m_model then stays empty and the destructor
    // has nothing to undo.
    if (!view || !view->GetModel()) return;
    tree.CollectExpanded(tree.GetRootItem(), m_expanded);
    m_selected = tree.GetSelection();
    m_model = view->GetModel();
    m_model->IncRef(); // the view holds the tree's model; it must outlive the detaching
    view->AssociateModel(nullptr);
    tree.m_detached = true;
    // Forgets a row noted during an earlier detaching, whose item may be gone by now.
    tree.m_selectWhenShown = wxTreeListItem();
}

tcNumberTree::ViewDetached::~ViewDetached()
{
    if (!m_model) return;
    m_tree.m_detached = false;
    // Attached before DecRef(), so the model has the view's reference again when ours is given up.
    m_tree.GetDataView()->AssociateModel(m_model);
    m_model->DecRef();
    // Attaching the model again shows the rows closed. The list has each group before the groups
    // inside it, so parents open first.
    for (const wxTreeListItem& item : m_expanded) m_tree.Expand(item);
    // A row that Emit met for the last used issue wins over the selection from before the refill.
    const wxTreeListItem select = m_tree.m_selectWhenShown.IsOk() ? m_tree.m_selectWhenShown : m_selected;
    if (select.IsOk()) m_tree.Select(select);
}

void tcNumberTree::LongestNames(wxTreeListItem from, int depth, std::vector<std::vector<wxString>>& longest) const
{
    if (int(longest.size()) <= depth) longest.resize(size_t(depth) + 1);
    for (wxTreeListItem c = GetFirstChild(from); c.IsOk(); c = GetNextSibling(c)) {
        // Taken anew for each row: the recursive call may resize `longest`, which would leave a
        // reference kept across it dangling.
        std::vector<wxString>& level = longest[size_t(depth)]; // the list of lists grows below
        const wxString text = GetItemText(c, 0);
        // Kept: the longest few by characters, the shortest of them last.
        if (level.size() < kMeasured || text.length() > level.back().length()) {
            level.push_back(text);
            std::sort(level.begin(), level.end(), [](const wxString& a, const wxString& b) { return a.length() > b.length(); });
            if (level.size() > kMeasured) level.pop_back();
        }
        if (GetFirstChild(c).IsOk()) LongestNames(c, depth + 1, longest);
    }
}

int tcNumberTree::WidestName() const
{
    // Measuring every name of a catalogue of a hundred thousand issues took
    // seconds; the widest name is among the longest ones at its depth.
    std::vector<std::vector<wxString>> longest;
    LongestNames(GetRootItem(), 0, longest);
    // Each level is indented by the expander; the image and some air follow.
    constexpr int kIndent = 24, kImageAndPadding = 16 + 24;
    // A name 100 pixels wide at depth 2 needs 3 * 24 for the indent, 40 for image and padding and
    // 100 for the text: 212.
    int widest = 0;
    for (size_t depth = 0; depth < longest.size(); ++depth)
        for (const wxString& text : longest[depth])
            widest = std::max(widest, int(depth + 1) * kIndent + kImageAndPadding + WidthFor(text));
    return widest;
}

void tcNumberTree::FitNameColumn()
{
    const int widest = std::max(WidestName(), WidthFor(wxString::FromUTF8("Название")) + 40);
    // The cap keeps one very long name from widening the whole dialog, which takes its width from
    // NeededWidth().
    SetColumnWidth(0, std::min(widest, 900));
}

int tcNumberTree::NeededWidth() const
{
    // The widths the columns were given, not what they show: the last one
    // stretches over the room the window has, and counting that made every
    // refit wider than the last.
    return GetColumnWidth(0) + m_otherColumns + 24; // the vertical scroll bar and the border
}

void tcNumberTree::CollectExpanded(wxTreeListItem from, std::vector<wxTreeListItem>& out) const
{
    // Closed groups are not entered, so a group left open inside a closed one is not noted and
    // comes back closed.
    for (wxTreeListItem c = GetFirstChild(from); c.IsOk(); c = GetNextSibling(c))
        if (GetFirstChild(c).IsOk() && IsExpanded(c)) {
            out.push_back(c);
            CollectExpanded(c, out);
        }
}

// The toolkit sorts a sorted level again after every item added to it, so
// filling a large level takes quadratic time; items go in unsorted and are
// sorted once by Resort().
void tcNumberTree::StopSorting()
{
    if (wxDataViewCtrl* view = GetDataView())
        if (wxDataViewColumn* column = view->GetSortingColumn()) column->UnsetAsSortKey();
}

void tcNumberTree::Resort()
{
    // Setting the same sort column again does not sort items added since.
    SetSortColumn(0, true);
    if (wxDataViewCtrl* view = GetDataView())
        if (wxDataViewModel* model = view->GetModel()) model->Resort();
}

wxTreeListItem tcNumberTree::FindChild(wxTreeListItem parent, const wxString& text)
{
    for (wxTreeListItem c = GetFirstChild(parent); c.IsOk(); c = GetNextSibling(c))
        if (GetItemText(c, 0) == text) return c;
    return wxTreeListItem();
}

void tcNumberTree::StartFill(Branch& branch)
{
    // The old maps must go first: they hold items of the deleted branch, and emplace() in Emit
    // would keep those instead of the new ones.
    branch = Branch();
    // The limit for "recent" lies eight days back: on the 20th of a month it is made from the
    // 12th. It is worked out anew for each fill.
    m_recentAfter = IssueLibrary::DateKey((wxDateTime::Now() - wxTimeSpan::Days(8)).Format("%d.%m.%y"));
}

tcNumberTree::Branch& tcNumberTree::BranchOf(wxTreeListItem top)
{
    // Expects one of the two roots; whatever is not the site's root counts as local.
    return top == m_siteRoot ? m_site : m_local;
}

// A branch is made from its shape: items go in first (the toolkit appends
// by walking to the last child; the sort puts them in order), issues are
// found again by number through a map.
void tcNumberTree::Fill(wxTreeListItem top, const std::vector<const tcNumberInfo*>& issues)
{
    // Compared with the member, so the caller must have stored the new root in m_siteRoot or
    // m_localRoot before it calls Fill.
    const bool site = top == m_siteRoot;
    Branch& branch = BranchOf(top);
    StartFill(branch);
    std::vector<IssueTreeShape::Entry> entries;
    entries.reserve(issues.size());
    for (const tcNumberInfo* issue : issues)
        entries.push_back({issue, IssueLibrary::GroupPath(*issue, site, GetOptions().YearFolding, m_currentYear)});
    // The shape lives only for this call; what stays in the branch are the pointers to the
    // callers' records, not to the nodes.
    const IssueTreeShape shape(entries, m_recentAfter);
    Emit(shape.root(), top, branch, site);
}

void tcNumberTree::Emit(const IssueTreeShape::Node& node, wxTreeListItem parent, Branch& branch, bool site)
{
    // Backwards, because each row is put in front of the last one: C, B, A prepended in turn stand
    // as A, B, C, with no walk to the last child.
    for (auto at = node.children.rbegin(); at != node.children.rend(); ++at) {
        const IssueTreeShape::Node* child = *at;
        if (!child->issue) {
            const int image = child->recent ? 3 : 0;
            // A part's number becomes an eight-digit key, so that comparing text compares numbers:
            // 00000003 stands before 00000010, where "10" would come before "3". A group that is
            // not a part gets an empty key and sorts by name.
            const wxTreeListItem group =
                PrependItem(parent, child->text, image, image, new tcClientData(-1, child->part < 0 ? wxString() : wxString::Format("%08d", child->part)));
            if (!child->date.empty()) SetItemText(group, 1, child->date);
            Emit(*child, group, branch, site);
            continue;
        }
        const tcNumberInfo& record = *child->issue;
        const int32_t number = int32_t(child->number);
        // Asked of the library for both branches, so a site row shows by its icon that the issue
        // is already on the computer.
        const int image = m_library.PresenceOf(uint32_t(number)) == IssueLibrary::OnComputer ? 2 : 1;
        const wxTreeListItem item = PrependItem(parent, child->text, image, image, new tcClientData(number));
        SetItemText(item, 1, record.date);
        if (!site) SetItemText(item, 2, SolvedStatus::Shared(GetOptions().UserDir()).Get(number));
        branch.items.emplace(number, item);
        branch.records.emplace(number, &record);
        // The issue used last is selected as its row is made. A detached view cannot show a
        // selection, so the row is noted and ViewDetached selects it when the view is back.
        if (!site && number == GetOptions().LastNumber) {
            if (m_detached)
                m_selectWhenShown = item;
            else
                Select(item);
        }
    }
}

// The record still belongs to the library or to m_siteIssues: copy it before anything that reloads
// or rebuilds the tree. Null when the selection is a root, a group or nothing.
const tcNumberInfo* tcNumberTree::GetSelectedIssue() const
{
    const wxTreeListItem selected = GetSelection();
    const int32_t id = IdOf(selected);
    if (id < 1) return nullptr;
    for (const Branch* branch : {&m_local, &m_site}) {
        // One number may have a row in both branches, so the item itself has to match, not only
        // the number.
        const auto item = branch->items.find(id);
        if (item != branch->items.end() && item->second == selected) return branch->records.at(id);
    }
    return nullptr;
}

wxTreeListItem tcNumberTree::Find(wxTreeListItem top, int32_t number) const
{
    const Branch& branch = top == m_siteRoot ? m_site : m_local;
    const auto found = branch.items.find(number);
    return found == branch.items.end() ? wxTreeListItem() : found->second;
}

bool tcNumberTree::SelectIssue(wxTreeListItem top, int32_t number)
{
    if (!top.IsOk()) return false;
    const wxTreeListItem item = Find(top, number);
    // False leaves the selection as it was, which lets callers try one root and then the other.
    if (!item.IsOk()) return false;
    // Opens the groups above the row up to the root shown; the control's own hidden root is left
    // out.
    for (wxTreeListItem p = GetItemParent(item); p.IsOk() && p != GetRootItem(); p = GetItemParent(p)) Expand(p);
    Select(item);
    EnsureVisible(item);
    return true;
}

void tcNumberTree::SelectIssueByFile(const wxString& path)
{
    // Read again first, as the file may have only just been added. A name that gives no number
    // then leaves the selection alone.
    LoadLocalIssues();
    tcNumberInfo info;
    if (!tcNumberInfo::FromFileName(path, info)) return;
    const int32_t number = int32_t(info.IdentifierNumber());
    if (!SelectIssue(m_localRoot, number)) SelectIssue(m_siteRoot, number);
}

void tcNumberTree::RemoveSelectedIssue()
{
    wxTreeListItem item = GetSelection();
    if (!item.IsOk()) return;
    const int32_t number = IdOf(item);
    wxTreeListItem parent = GetItemParent(item);
    wxTreeListItem top = parent;
    while (top.IsOk() && top != m_localRoot && top != m_siteRoot) top = GetItemParent(top);
    Branch& branch = BranchOf(top);
    // Taken out while the item still exists, so that Find() cannot hand out a deleted row.
    branch.items.erase(number);
    branch.records.erase(number);
    Rebuilding guard(*this);
    UnselectAll();
    KeepScrollOff(m_localRoot);
    DeleteItem(item);
    // Groups left empty go too, from the inside out: removing the only issue of a group that is
    // alone in its year takes the group, then the year. The two roots stay even when empty.
    while (parent.IsOk() && parent != m_localRoot && parent != m_siteRoot && parent != GetRootItem() &&
           !GetFirstChild(parent).IsOk()) {
        // Asked before the deletion, since a deleted item can no longer name its parent.
        const wxTreeListItem up = GetItemParent(parent);
        DeleteItem(parent);
        parent = up;
    }
    if (number > 0) m_library.Forget(uint32_t(number));
    // The library's list moved up behind the one it forgot.
    if (&branch == &m_local)
        for (const tcNumberInfo& record : m_library.Issues()) {
            const int32_t n = int32_t(record.IdentifierNumber());
            // Points the kept entries at the records' new places. The count() test keeps
            // operator[] from adding numbers that have no row.
            if (m_local.records.count(n)) m_local.records[n] = &record;
        }
}

bool tcNumberTree::SelectNewestLocal()
{
    int32_t best = 0;
    for (const tcNumberInfo& i : m_library.Issues()) best = std::max(best, int32_t(i.IdentifierNumber()));
    // Zero means the library is empty, and the answer is false without a search.
    return best > 0 && SelectIssue(m_localRoot, best);
}

void tcNumberTree::ExpandToSelection()
{
    // Opened even when nothing is selected, so the local groups can be seen.
    Expand(m_localRoot);
    const wxTreeListItem item = GetSelection();
    if (!item.IsOk()) return;
    for (wxTreeListItem p = GetItemParent(item); p.IsOk() && p != GetRootItem(); p = GetItemParent(p)) Expand(p);
    EnsureVisible(item);
}

void tcNumberTree::TakeSiteIssues(std::vector<tcNumberInfo> issues)
{
    // The site branch's records point into the list replaced here, so RebuildSiteBranch() has to
    // follow before they are used again.
    m_siteIssues = std::move(issues);
    for (const tcNumberInfo& issue : m_siteIssues) {
        // Issues whose number is 0 stay in the list but are not entered as present on the site.
        const uint32_t number = issue.IdentifierNumber();
        if (number > 0) m_library.EnterPresence(number, IssueLibrary::OnSite);
    }
}

void tcNumberTree::RebuildSiteBranch(bool hideLocal)
{
    Freeze();
    Rebuilding guard(*this);
    KeepScrollOff(m_localRoot);
    StopSorting();
    // As with the local branch, the old rows go before ViewDetached notes what is open and
    // selected.
    if (m_siteRoot.IsOk()) DeleteItem(m_siteRoot);
    {
        ViewDetached detached(*this);
        m_siteRoot = AppendItem(GetRootItem(), wxString::FromUTF8(kSiteRoot), 1, 1, new tcClientData(-1));
        std::vector<const tcNumberInfo*> issues;
        // With hideLocal set, issues already on the computer are left out of the rows and the
        // maps, though m_siteIssues keeps them for the next rebuild.
        for (const tcNumberInfo& issue : m_siteIssues)
            if (!hideLocal || m_library.PresenceOf(issue.IdentifierNumber()) != IssueLibrary::OnComputer)
                issues.push_back(&issue);
        Fill(m_siteRoot, issues);
    }
    FitNameColumn();
    Resort();
    // The root is a new item and starts closed, so it is opened here, once the view has its model
    // again.
    Expand(m_siteRoot);
    Thaw();
}

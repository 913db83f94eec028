/*
 * Builds a sorted tree with a limited number of rows per node from a flat list of entries. The
 * constructor files each issue under its chain of groups, then calls Order and after it Split;
 * that order matters, since parts are slices of consecutive rows named by their ends. Nodes point
 * to the caller's issue records, which must outlive the shape.
 */
#include "library/IssueTreeShape.h"
#include "library/IssueLibrary.h"

#include <algorithm>
#include <map>

IssueTreeShape::Node* IssueTreeShape::Make()
{
    // A deque keeps existing elements in place when it grows at the end, so the pointers held by
    // parents and by the group map stay valid.
    m_nodes.emplace_back();
    return &m_nodes.back();
}

IssueTreeShape::IssueTreeShape(const std::vector<Entry>& entries, int recentAfter) : m_root(Make())
{
    // Groups are found by their parent and their name in a map, never by
    // walking siblings.
    std::map<std::pair<const Node*, wxString>, Node*> groups;
    for (const Entry& e : entries) {
        Node* group = m_root;
        for (const wxString& name : e.groups) {
            // The parent is part of the key, so equal names under different parents remain
            // separate groups.
            Node*& child = groups[{group, name}];
            if (!child) {
                child = Make();
                child->text = name;
                group->children.push_back(child);
            }
            group = child;
        }
        Node* row = Make();
        row->issue = e.issue;
        row->number = e.issue->IdentifierNumber();
        row->text = e.issue->DisplayTitle();
        row->date = e.issue->date;
        row->dateKey = IssueLibrary::DateKey(e.issue->date);
        // A date that cannot be read has key 0, so it is not recent for any limit of 0 or more.
        row->recent = row->dateKey > recentAfter;
        // Only the innermost group takes the issue's date. The first issue sets it even with key
        // 0; later ones need a higher key.
        if (group != m_root && (group->date.empty() || row->dateKey > group->dateKey)) {
            group->date = row->date;
            group->dateKey = row->dateKey;
        }
        group->recent = group->recent || row->recent;
        group->children.push_back(row);
    }
    Order(*m_root);
    Split(*m_root);
}

void IssueTreeShape::Order(Node& node)
{
    std::sort(node.children.begin(), node.children.end(), [](const Node* a, const Node* b) {
        if (a->issue && b->issue) return a->number > b->number;
        if (a->issue || b->issue) return a->issue != nullptr;
        return a->text > b->text; // as the tree sorts its groups
    });
    for (Node* child : node.children) Order(*child);
}

void IssueTreeShape::Split(Node& node)
{
    // Children go first, while the list still holds the original rows and not the parts made
    // below.
    for (Node* child : node.children) Split(*child);
    // 1000 rows become parts of 400, 400 and 200; 200000 rows become 500 parts, which a second
    // round puts under 2.
    while (node.children.size() > kMaxRows) {
        std::vector<Node*> parts;
        for (size_t from = 0; from < node.children.size(); from += kMaxRows) {
            const size_t to = std::min(from + kMaxRows, node.children.size());
            Node* part = Make();
            part->part = int(parts.size());
            part->text = PartName(*node.children[from], *node.children[to - 1]);
            for (size_t i = from; i < to; ++i) {
                Node* row = node.children[i];
                if (row->issue && (part->date.empty() || row->dateKey > part->dateKey)) {
                    part->date = row->date;
                    part->dateKey = row->dateKey;
                }
                part->recent = part->recent || (row->issue && row->recent);
                part->children.push_back(row);
            }
            parts.push_back(part);
        }
        node.children = std::move(parts); // parts of parts when still too many
    }
}

wxString IssueTreeShape::PartName(const Node& first, const Node& last)
{
    // Rows in the order shown: the first and the last say what lies between.
    const wxString a = first.issue && !first.date.empty() ? first.date : first.text;
    const wxString b = last.issue && !last.date.empty() ? last.date : last.text;
    // For a part made of parts the ends are ranges themselves, so the name joins both ranges.
    return a == b ? a : a + wxString::FromUTF8(" … ") + b;
}

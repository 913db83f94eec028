#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>
#include <wx/string.h>

#include "model/tcNumberInfo.h"

// The shape of one branch of the issue tree, worked out before any window
// sees it: issues under their groups, each group holding its issues
// (highest number first), then its groups; a group with more rows than a
// window can open quickly is split into parts of consecutive rows, named by
// their first and last row. The window's tree view takes time growing with
// the square of a node's rows when it opens it, so no node has more than
// kMaxRows; building the shape takes N log N.
class IssueTreeShape {
public:
    static constexpr size_t kMaxRows = 400;

    struct Node {
        wxString text;
        const tcNumberInfo* issue = nullptr; // an issue's row; groups and parts have none
        uint32_t number = 0;                 // an issue's number
        wxString date;                       // an issue's date; a group's newest issue's date
        int dateKey = 0;
        bool recent = false; // an issue of the last days, or a group with one among its rows
        int part = -1;       // a part's place among the parts of its group
        std::vector<Node*> children;
    };
    struct Entry {
        const tcNumberInfo* issue;
        std::vector<wxString> groups; // outermost first
    };
    // `recentAfter`: the DateKey after which an issue is recent.
    IssueTreeShape(const std::vector<Entry>& entries, int recentAfter);
    const Node& root() const { return *m_root; }

private:
    Node* Make();
    void Order(Node& node);
    void Split(Node& node);
    static wxString PartName(const Node& first, const Node& last);

    std::deque<Node> m_nodes; // every node, at a place that stays
    Node* m_root;
};

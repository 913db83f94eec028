#include <functional>
#include <gtest/gtest.h>

#include "library/IssueLibrary.h"
#include "library/IssueTreeShape.h"

namespace {

std::vector<tcNumberInfo> Issues(int count, int folders)
{
    std::vector<tcNumberInfo> issues;
    for (int i = 0; i < count; ++i) {
        tcNumberInfo info;
        info.n1 = wxString::Format("%d", i % 52 + 1);
        info.n3 = wxString::Format("%d", 1000 + (i * 7919) % count); // any order
        info.date = wxString::Format("%02d.%02d.%02d", i % 28 + 1, i % 12 + 1, 10 + i % 15);
        info.name = "X";
        info.section = i % 4 == 0 ? "B" : "A";
        info.path = wxString::Format("/f%d/", i % folders);
        issues.push_back(info);
    }
    return issues;
}

} // namespace

// However large the catalogue, no node of the tree holds more rows than a
// window opens quickly: large groups become parts of consecutive rows named
// by their first and last, and every issue is there once, in the order the
// tree shows (highest number first).
TEST(IssueTreeShape, LargeGroupsBecomePartsInTheirOrder)
{
    const struct {
        int issues, folders;
    } cases[] = {{10, 1}, {400, 1}, {401, 1}, {100000, 1}, {100000, 30000}, {3000, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.issues << " issues in " << c.folders << " folders");
        const std::vector<tcNumberInfo> issues = Issues(c.issues, c.folders);
        std::vector<IssueTreeShape::Entry> entries;
        for (const tcNumberInfo& i : issues) entries.push_back({&i, IssueLibrary::GroupPath(i, true, false, 2026)});
        const IssueTreeShape shape(entries, 0);
        size_t seen = 0, largest = 0;
        std::function<void(const IssueTreeShape::Node&, uint32_t&)> walk = [&](const IssueTreeShape::Node& node,
                                                                              uint32_t& lastNumber) {
            largest = std::max(largest, node.children.size());
            for (const IssueTreeShape::Node* child : node.children) {
                if (child->issue) {
                    ++seen;
                    EXPECT_LT(child->number, lastNumber) << "highest number first";
                    lastNumber = child->number;
                } else {
                    uint32_t inner = child->part >= 0 ? lastNumber : UINT32_MAX; // parts continue one order
                    walk(*child, inner);
                    if (child->part >= 0) lastNumber = inner;
                }
            }
        };
        uint32_t start = UINT32_MAX;
        walk(shape.root(), start);
        EXPECT_EQ(seen, issues.size());
        EXPECT_LE(largest, IssueTreeShape::kMaxRows);
    }
}

// A part is named by the dates of its first and last issue, and carries the
// newest date and the recent mark of its issues.
TEST(IssueTreeShape, PartsAreNamedByTheirFirstAndLastIssue)
{
    std::vector<tcNumberInfo> issues(IssueTreeShape::kMaxRows + 1);
    for (size_t i = 0; i < issues.size(); ++i) {
        issues[i].n1 = "1";
        issues[i].n3 = wxString::Format("%zu", 100 + i);
        issues[i].date = i == issues.size() - 1 ? "20.12.26" : wxString::Format("%02zu.01.20", i % 28 + 1);
        issues[i].section = "S";
        issues[i].name = "N";
    }
    std::vector<IssueTreeShape::Entry> entries;
    for (const tcNumberInfo& i : issues) entries.push_back({&i, {"S"}});
    const IssueTreeShape shape(entries, IssueLibrary::DateKey("01.12.26"));
    const IssueTreeShape::Node& section = *shape.root().children.at(0);
    ASSERT_EQ(section.children.size(), 2u);
    const IssueTreeShape::Node& first = *section.children[0];
    const IssueTreeShape::Node& second = *section.children[1];
    EXPECT_EQ(first.part, 0);
    EXPECT_EQ(first.text, wxString::FromUTF8("20.12.26 … ") + issues[1].date); // numbers 500 down to 101
    EXPECT_EQ(second.text, issues[0].date);                                     // the one left: 100
    EXPECT_EQ(first.date, "20.12.26");
    EXPECT_TRUE(first.recent);
    EXPECT_FALSE(second.recent);
    EXPECT_EQ(section.date, "20.12.26");
}

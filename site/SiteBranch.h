#pragma once
#include <cstdint>
#include <vector>

#include "model/tcNumberInfo.h"

class wxWindow;

// What the site client fills in: the site's part of the issue tree. The tree
// itself lives with the library, above the site.
class SiteBranch {
public:
    virtual ~SiteBranch() = default;
    // Replaces the site's issues; numbers found on the site are marked so.
    virtual void TakeSiteIssues(std::vector<tcNumberInfo> issues) = 0;
    // Rebuilds the branch; with hideLocal the issues on the computer are left out.
    virtual void RebuildSiteBranch(bool hideLocal) = 0;
    // The window the news opens over.
    virtual wxWindow* BranchWindow() = 0;
};

/*
 * Stores the reader's progress beside an issue and brings it back. The board file is a plain run
 * of page records without header or lengths: cells, then clue marks or link paths, then a title of
 * fixed size. Decoding therefore relies on the pages already loaded for their sizes and order, and
 * EncodePage and DecodePage must change together. Tutor steps with solving times, the real-time
 * history and the status line go to files of their own. Restore fills pages that are already
 * loaded; Save writes the files one after another and stops at the first failure.
 */
#include "model/ProgressFile.h"
#include "base/FolderNames.h"
#include "base/Cp1251.h"
#include "model/NGNumber.h"
#include "model/RealTimeHistory.h"
#include "model/SolvedStatus.h"
#include "base/AtomicFile.h"

#include <cstdio>
#include <wx/filefn.h>

#include <algorithm>
#include <wx/filename.h>

namespace {

constexpr size_t kTitleBytes = 32;

// Seven bits per byte, low part first: 300 becomes 44 and 2, read back as 44 + 128 * 2. Larger
// counts than kMaxCount would lose their high bits, so callers clamp first.
void PutCount(std::string& out, size_t count)
{
    out += char(count & 0x7F);
    out += char((count >> 7) & 0x7F);
}

// Whether n more bytes are there to read.
bool Take(const uint8_t* p, const uint8_t* end, size_t n)
{
    // Compares what is left instead of computing p + n, which could point past the buffer for a
    // large n. Needs p no further than end.
    return size_t(end - p) >= n;
}

} // namespace

void ProgressFile::EncodePage(const NGPage& page, std::string& out)
{
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) out += char(page.board.grid.At(x, y));
    if (!page.IsLink()) {
        // Side 0 is the columns and side 1 the rows. Each line takes exactly its side's depth in
        // bytes, so slots without a number are filled too and the reader can step by depth.
        const int depth[2] = {page.columnDepth, page.rowDepth};
        for (int side = 0; side < 2; ++side)
            for (const ClueLine& line : page.board.clueSides[side])
                for (int i = 0; i < depth[side]; ++i) {
                    if (size_t(i) >= line.numbers.size()) {
                        out += char(line.mixed ? 1 : 0);
                        continue;
                    }
                    const ClueNumber& n = line.numbers[i];
                    // The colour lies in the low four bits and the mark in bit 4, and a mixed line
                    // flips bit 0. Colour 3 marked gives 19, or 18 in a mixed line; both exceed
                    // 15, which is how DecodePage recognises a mark.
                    uint8_t b = uint8_t(n.colour | (n.marked ? 0x10 : 0));
                    if (line.mixed) b ^= 1;
                    out += char(b);
                }
    } else {
        // Counts beyond the two-byte form are clamped: the stored count always
        // matches the cells that follow it.
        const auto& paths = page.board.paths;
        const size_t count = std::min(paths.size(), size_t(kMaxCount));
        PutCount(out, count);
        for (size_t i = 0; i < count; ++i) {
            const size_t cells = std::min(paths[i].size(), size_t(kMaxCount));
            PutCount(out, cells);
            for (size_t c = 0; c < cells; ++c) {
                out += char(paths[i][c].first);
                out += char(paths[i][c].second);
            }
        }
    }
    // At most 31 bytes of title, so the field of 32 ends in at least one zero.
    std::string title = Cp1251::Encode(page.title).substr(0, kTitleBytes - 1);
    title.resize(kTitleBytes, '\0');
    out += title;
}

bool ProgressFile::DecodePage(const uint8_t*& start, const uint8_t* end, NGPage& page)
{
    // Reads into local copies and moves start only at the end, so a record cut short leaves both
    // the page and the caller's position untouched.
    const uint8_t* p = start;
    const size_t cells = size_t(page.width) * page.height;
    if (!Take(p, end, cells)) return false;
    Grid grid(page.width, page.height);
    // Cells are signed: -1 was stored as byte 255, and the cast to int8_t brings it back.
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) grid.At(x, y) = int8_t(*p++);
    auto sides = page.board.clueSides;
    std::vector<CellPath> paths;
    if (!page.IsLink()) {
        const int depth[2] = {page.columnDepth, page.rowDepth};
        for (int side = 0; side < 2; ++side)
            for (ClueLine& line : sides[side]) {
                if (!Take(p, end, size_t(depth[side]))) return false;
                // Takes back only the mark; colours, lengths and mixing stay as the loaded issue
                // has them.
                for (size_t i = 0; i < line.numbers.size() && i < size_t(depth[side]); ++i)
                    line.numbers[i].marked = p[i] > 15 ? 1 : 0;
                p += depth[side];
            }
    } else {
        if (!Take(p, end, 2)) return false;
        size_t count = p[0] + 128 * size_t(p[1]);
        p += 2;
        for (; count > 0; --count) {
            if (!Take(p, end, 2)) return false;
            const size_t length = p[0] + 128 * size_t(p[1]);
            p += 2;
            if (!Take(p, end, 2 * length)) return false;
            CellPath path;
            // Pairs outside the grid are dropped, yet p moves past them, so the next path still
            // starts in the right place.
            for (size_t c = 0; c < length; ++c, p += 2)
                if (grid.Contains(p[0], p[1])) path.emplace_back(p[0], p[1]);
            if (!path.empty()) paths.push_back(std::move(path)); // nothing to draw or to clear
        }
    }
    if (!Take(p, end, kTitleBytes)) return false;
    const wxString title = Cp1251::Decode(reinterpret_cast<const char*>(p), kTitleBytes);
    p += kTitleBytes;

    // The whole record has been read, so nothing below can fail halfway.
    page.board.grid = std::move(grid);
    ++page.board.revision;
    page.board.clueSides = std::move(sides);
    if (page.IsLink()) page.board.paths = std::move(paths);
    // A title whose length differs from the page's name does not belong to it, and the name is
    // used instead.
    page.title = title.length() == page.name.length() ? title : page.name;
    start = p;
    return true;
}

std::string ProgressFile::Encode(const std::vector<NGPage>& pages)
{
    std::string out;
    out.reserve(1024);
    for (const NGPage& page : pages) EncodePage(page, out);
    return out;
}

size_t ProgressFile::Decode(const std::string& bytes, std::vector<NGPage>& pages)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint8_t* end = p + bytes.size();
    size_t restored = 0;
    for (NGPage& page : pages) {
        // Without stored lengths the start of the next record is unknown once one fails, so the
        // remaining pages are not tried.
        if (!DecodePage(p, end, page)) break;
        ++restored;
    }
    return restored;
}

std::string ProgressFile::EncodeTutorSteps(const std::vector<NGPage>& pages)
{
    // Pages are numbered from 0: "3 12" is twelve steps on the fourth page, "time 3 95 80" is 95
    // seconds played and 80 at solving.
    std::string text;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].tutorSteps > 0) text += std::to_string(i) + " " + std::to_string(pages[i].tutorSteps) + "\n";
    // The solving times on lines of their own, which readers of the steps
    // alone pass over.
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].playedSeconds > 0 || pages[i].solvedSeconds != NGPage::kUnsolved)
            text += "time " + std::to_string(i) + " " + std::to_string(pages[i].playedSeconds) + " " +
                    std::to_string(pages[i].solvedSeconds) + "\n";
    return text;
}

void ProgressFile::DecodeTutorSteps(const std::string& text, std::vector<NGPage>& pages)
{
    constexpr long kMostSteps = 100000000;
    constexpr long kMostSeconds = 100L * 365 * 24 * 3600;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        unsigned long page = 0;
        long steps = 0;
        char extra = 0;
        long played = 0, solved = 0;
        // The final %c catches anything after the numbers: a well-formed line gives 3, one with a
        // tail gives 4 and is not taken as a time.
        if (std::sscanf(line.c_str(), "time %lu %ld %ld %c", &page, &played, &solved, &extra) == 3) {
            if (page < pages.size() && played >= 0 && played <= kMostSeconds && solved >= NGPage::kSolvedUntimed &&
                solved <= played) {
                pages[page].playedSeconds = played;
                pages[page].solvedSeconds = solved;
            }
            continue;
        }
        if (std::sscanf(line.c_str(), "%lu %ld %c", &page, &steps, &extra) != 2) continue;
        // The upper bound keeps the cast to int from overflowing; a line for an unknown page is
        // ignored.
        if (page < pages.size() && steps >= 0 && steps <= kMostSteps) pages[page].tutorSteps = int(steps);
    }
}

void ProgressFile::Restore(NGNumber& issue)
{
    std::string bytes;
    // A file that cannot be read leaves the pages as loaded, and nothing is reported.
    if (AtomicFile::ReadAll(issue.progressPath, bytes)) Decode(bytes, issue.pages);
    std::string steps;
    if (AtomicFile::ReadAll(FolderNames::Existing(issue.progressPath + ".tutor"), steps))
        DecodeTutorSteps(steps, issue.pages);
    if (!issue.AnyRealTime()) return;
    std::string xml;
    if (AtomicFile::ReadAll(FolderNames::Existing(issue.progressPath + ".rt"), xml)) RealTimeHistory::Read(xml, issue.pages);
}

bool ProgressFile::Save(NGNumber& issue, const wxString& solved, wxString& failedFile, wxString& why)
{
    if (!issue.loaded || !issue.AnyModified()) return true; // nothing to save
    auto write = [&](const wxString& path, const std::string& bytes) {
        if (AtomicFile::Write(path, bytes, why)) return true;
        failedFile = path;
        return false;
    };
    // The board goes first. A later failure returns false with the files before it already
    // replaced.
    if (!write(issue.progressPath, Encode(issue.pages))) return false;
    if (issue.AnyRealTime() && !write(FolderNames::Existing(issue.progressPath + ".rt"), RealTimeHistory::Write(issue.pages)))
        return false;
    const wxString stepsPath = FolderNames::Existing(issue.progressPath + ".tutor");
    const std::string steps = EncodeTutorSteps(issue.pages);
    // An empty text is still written over an existing file, or old steps and times would return at
    // the next Restore.
    if ((!steps.empty() || wxFileExists(stepsPath)) && !write(stepsPath, steps)) return false;
    // The issue list's status line, next to the issue file.
    const wxString folder = wxFileName(issue.filePath).GetPath();
    if (solved.empty() || SolvedStatus::Store(folder, issue.identifier, solved)) return true;
    failedFile = SolvedStatus::PathIn(folder);
    why = wxString::FromUTF8("файл не записан");
    return false;
}

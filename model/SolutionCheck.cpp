/*
 * Compares a page's board with its solution cell by cell, and a typed keyword with the page's
 * name. An accepted keyword becomes the page's title, and PageSolved later judges a page with
 * hidden letters by that title alone, other pages by Common.
 */
#include "model/SolutionCheck.h"
#include "base/MessageSink.h"
#include "model/NGNumber.h"

namespace {

// Negative cells count as empty here; a plain 0 on the board means undecided.
int Normalised(int8_t v)
{
    return v > 0 ? v : 0;
}

} // namespace

int SolutionCheck::Strict(const NGPage& page)
{
    const int w = page.DisplayWidth(), h = page.DisplayHeight();
    // The whole board is searched first, so one undecided cell outweighs errors elsewhere.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (page.BoardCell(x, y) == 0) return NotFinished;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (Normalised(page.BoardCell(x, y)) != page.SolutionCell(x, y)) return SolvedWithErrors;
    return Solved;
}

int SolutionCheck::Common(const NGPage& page)
{
    bool error = false;
    const int w = page.DisplayWidth(), h = page.DisplayHeight();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int8_t board = page.BoardCell(x, y);
            if (Normalised(board) == page.SolutionCell(x, y)) continue;
            // Returns at once even after an error, while an error is only remembered, as a later
            // cell may still be unfinished.
            if (board == 0) return NotFinished;
            error = true;
        }
    return error ? SolvedWithErrors : Solved;
}

bool SolutionCheck::KeywordMatches(const wxString& name, const wxString& entry)
{
    if (entry.length() < name.length()) return false; // never read past the entry
    for (size_t i = 0; i < name.length(); ++i) {
        const uint32_t n = name[i].GetValue();
        // Characters up to 0x80 and the hidden-letter sign match whatever stands at their place.
        if (n <= 0x80 || n == 0x0402) continue;
        const uint32_t e = entry[i].GetValue();
        // Lower-case Cyrillic lies 32 above upper case: U+0410 in the name accepts U+0430.
        if (e != n && e != n + 32) return false;
    }
    return true;
}

bool SolutionCheck::AcceptKeyword(NGPage& page, const wxString& entry, MessageSink& sink)
{
    if (!KeywordMatches(page.name, entry)) {
        sink.Show(wxString::FromUTF8("Ошибка в ключевом слове!"), wxString::FromUTF8("Ошибка"));
        return false;
    }
    // Only the name's length is kept: a longer title would not be taken back
    // from the progress file, which compares the lengths.
    page.title = entry.Left(page.name.length());
    return true;
}

bool SolutionCheck::PageSolved(const NGPage& page)
{
    const wxUniChar hidden(0x0402);
    if (page.name.Contains(hidden)) return !page.title.empty() && !page.title.Contains(hidden);
    return Common(page) == Solved;
}

void SolutionCheck::SolvedCount(const NGNumber& issue, int& solved, int& total)
{
    solved = 0;
    total = int(issue.pages.size());
    for (const NGPage& page : issue.pages) solved += PageSolved(page);
}

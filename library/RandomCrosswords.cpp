/*
 * Turns generated pictures into crosswords with titles and files them in numbered series of
 * personal issues. Options lead to a generated result, which becomes a NonPuzzle that is appended
 * to the series and later found again by its title. The title is therefore the lookup key: the
 * day's title is built from the date alone, so the same day gives the same text. Nothing is kept
 * in memory between calls; the series is listed afresh from the user's directory each time.
 */
#include "library/RandomCrosswords.h"
#include "base/RussianText.h"
#include "library/PersonalIssue.h"

#include <wx/datetime.h>

namespace {

wxString IssueTitle(const char* title, int k)
{
    return k == 1 ? Ru(title) : Ru(title) + wxString::Format(", %d", k);
}

// The personal issues of these titles, in order, as far as they exist.
std::vector<PersonalIssue::Entry> Issues(const char* title, const wxString& userDir)
{
    // The series ends at the first missing number: with issues 1, 2 and 4 present only 1 and 2 are
    // returned. Add then creates number 3, since it names the new issue by the size of this list
    // plus one.
    const std::vector<PersonalIssue::Entry> all = PersonalIssue::List(userDir);
    std::vector<PersonalIssue::Entry> found;
    for (int k = 1;; ++k) {
        const wxString name = PersonalIssue::IssueName(IssueTitle(title, k));
        auto it = std::find_if(all.begin(), all.end(), [&](const PersonalIssue::Entry& e) { return e.name == name; });
        if (it == all.end()) return found;
        found.push_back(*it);
    }
}

} // namespace

bool RandomCrosswords::Puzzle(const PuzzleGenerator::Options& options, const PuzzleGenerator::Result& made,
                              const wxString& title, NonPuzzle& puzzle, wxString& why)
{
    static const uint32_t kPalette[PuzzleGenerator::kMaxColours] = {0x000000, 0x2020D0, 0xC05010,
                                                                   0x20A030, 0x10A0E0, 0x902090};
    NonPuzzle p;
    p.width = options.width;
    p.height = options.height;
    p.difficulty = made.level;
    p.title = title;
    p.keyword = false;
    // Keeps the palette copy below inside the array, with at least one colour.
    const int colours = std::clamp(options.colours, 1, PuzzleGenerator::kMaxColours);
    if (!NonPuzzle::FromParts(p, std::vector<uint32_t>(kPalette, kPalette + colours), nullptr, &made.picture, why))
        return false;
    // The caller's puzzle is replaced only after FromParts succeeded, so a failure leaves it
    // untouched.
    puzzle = std::move(p);
    return true;
}

wxString RandomCrosswords::RandomTitle(const PuzzleGenerator::Options& o)
{
    return wxString::Format(Ru("Случайный %dx%d, №%llu"), o.width, o.height, static_cast<unsigned long long>(o.seed));
}

PuzzleGenerator::Options RandomCrosswords::OfDay(int day)
{
    struct Week {
        int width, height, colours, level;
        bool symmetric;
    };
    // Monday first.
    static const Week kWeek[7] = {{10, 10, 1, 1, true},  {15, 15, 1, 1, false}, {15, 15, 1, 2, false},
                                  {20, 15, 2, 2, false}, {20, 20, 1, 2, false}, {20, 20, 1, 3, true},
                                  {30, 30, 1, 2, false}};
    wxDateTime date;
    // 20240305 splits into day 5, month 3, year 2024; wxDateTime counts months from 0. A date that
    // does not exist, such as 31 February, takes Monday's row.
    date.Set(wxDateTime::wxDateTime_t(std::clamp(day % 100, 1, 31)), wxDateTime::Month(std::clamp(day / 100 % 100, 1, 12) - 1),
             day / 10000);
    // wxDateTime has Sunday as 0, the table has Monday first: Monday 1 becomes 0, Sunday 0 becomes
    // 6.
    const int weekday = date.IsValid() ? (int(date.GetWeekDay()) + 6) % 7 : 0;
    const Week& w = kWeek[weekday];
    PuzzleGenerator::Options o;
    o.width = w.width;
    o.height = w.height;
    o.colours = w.colours;
    o.level = w.level;
    o.symmetric = w.symmetric;
    o.seed = uint64_t(day);
    return o;
}

wxString RandomCrosswords::DayTitle(int day)
{
    return wxString::Format(Ru("Кроссворд дня %02d.%02d.%04d"), day % 100, day / 100 % 100, day / 10000);
}

int RandomCrosswords::DayOf(const wxString& title)
{
    const wxString prefix = Ru("Кроссворд дня ");
    wxString rest;
    // Exactly dd.mm.yyyy must follow the prefix, so the fixed offsets below are within the string.
    if (!title.StartsWith(prefix, &rest) || rest.length() != 10 || rest[2] != '.' || rest[5] != '.') return 0;
    long d = 0, m = 0, y = 0;
    if (!rest.Mid(0, 2).ToLong(&d) || !rest.Mid(3, 2).ToLong(&m) || !rest.Mid(6, 4).ToLong(&y)) return 0;
    if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1) return 0;
    return int(y * 10000 + m * 100 + d);
}

RandomCrosswords::Place RandomCrosswords::Add(const NonPuzzle& puzzle, const char* issueTitle, const wxString& userDir,
                                              wxString& why)
{
    const std::vector<PersonalIssue::Entry> issues = Issues(issueTitle, userDir);
    for (const PersonalIssue::Entry& e : issues) {
        if (e.pages >= PersonalIssue::kMaxPages) continue;
        const int page = PersonalIssue::Append(e.path, puzzle, why);
        // A failed append ends the attempt with page -1; later issues are not tried.
        if (page < 0) return {};
        return {e.path, page};
    }
    const wxString path =
        PersonalIssue::Create({puzzle}, IssueTitle(issueTitle, int(issues.size()) + 1), userDir, why);
    if (path.empty()) return {};
    return {path, 0};
}

RandomCrosswords::Place RandomCrosswords::Find(const wxString& title, const char* issueTitle, const wxString& userDir)
{
    for (const PersonalIssue::Entry& e : Issues(issueTitle, userDir)) {
        const std::vector<wxString> titles = PersonalIssue::Titles(e.path);
        for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == title) return {e.path, int(i)};
    }
    return {};
}

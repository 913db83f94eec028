/*
 * Keeps the solving records as CSV text and works out totals and a streak of days from them.
 * Append loads the file, adds one record and writes everything back. Parse undoes what Csv writes,
 * cutting lines with SplitLine and checking the numeric columns with Number. Days are plain
 * yyyymmdd integers with 0 for none; Sum and Streak gather them in sets, so a repeated day counts
 * once.
 */
#include "model/SolveStatistics.h"
#include "base/AtomicFile.h"
#include "base/Cp1251.h"

#include <algorithm>
#include <set>
#include <wx/datetime.h>

namespace {

const char* const kHeader = "solved,issue,crossword,width,height,level,seconds,tutor_steps,undone,day";

// Quotes are added only where a comma, quote or line break needs them, and inner quotes are
// doubled: a"b becomes "a""b".
std::string Field(const wxString& text)
{
    std::string s = text.utf8_string();
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string quoted = "\"";
    for (char c : s) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// One line's fields; false when its quotes do not close.
bool SplitLine(const std::string& text, size_t& at, std::vector<std::string>& fields)
{
    // The vector is reused from line to line. It starts with one empty field, so a blank line
    // yields a single field and Parse skips it.
    fields.assign(1, std::string());
    bool quoted = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        // Within quotes commas and line breaks belong to the field, so one record may span several
        // lines of text.
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (at + 1 < text.size() && text[at + 1] == '"')
                fields.back() += text[++at];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            // Steps over the line break, so that the next call begins at the next line.
            ++at;
            return true;
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return !quoted;
}

// Takes digits only, so a sign or a blank fails; out is left untouched on failure.
bool Number(const std::string& s, long low, long high, long& out)
{
    if (s.empty() || s.size() > 12) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    out = v;
    return true;
}

// Goes through the calendar because plain subtraction fails at month ends: 20240301 gives
// 20240229. The month is shifted by one since wxDateTime counts from 0. An invalid date gives 0,
// which ends the loop in Streak.
int PreviousDay(int day)
{
    wxDateTime d(wxDateTime::wxDateTime_t(day % 100), wxDateTime::Month(day / 100 % 100 - 1), day / 10000);
    if (!d.IsValid()) return 0;
    d -= wxDateSpan::Day();
    return d.GetYear() * 10000 + (int(d.GetMonth()) + 1) * 100 + d.GetDay();
}

} // namespace

wxString SolveStatistics::PathIn(const wxString& userDir)
{
    return userDir + "/statistics.csv";
}

std::vector<SolveStatistics::Record> SolveStatistics::Load(const wxString& path)
{
    std::string text;
    if (!AtomicFile::ReadAll(path, text, kMaxFile)) return {};
    return Parse(text);
}

bool SolveStatistics::Append(const wxString& path, const Record& record, wxString& why)
{
    std::vector<Record> records = Load(path);
    records.push_back(record);
    return AtomicFile::Write(path, Csv(records), why);
}

std::string SolveStatistics::Csv(const std::vector<Record>& records)
{
    std::string out = std::string(kHeader) + "\n";
    for (const Record& r : records) {
        out += Field(r.when) + "," + Field(r.issue) + "," + Field(r.title);
        // The order must stay that of kHeader and of the n array in Parse.
        for (long n : {long(r.width), long(r.height), long(r.level), r.seconds, long(r.tutorSteps), long(r.undone),
                       long(r.day)})
            out += "," + std::to_string(n);
        out += "\n";
    }
    return out;
}

std::vector<SolveStatistics::Record> SolveStatistics::Parse(const std::string& text)
{
    std::vector<Record> records;
    std::vector<std::string> f;
    size_t at = 0;
    while (at < text.size()) {
        if (!SplitLine(text, at, f)) break; // an open quote runs to the end: nothing after it is sure
        // The heading is recognised by its first field, wherever it stands.
        if (f.size() != 10 || f[0] == "solved") continue;
        Record r;
        long n[7];
        // Upper limits for columns 3 to 9, width to day, in the order of the file.
        const long limits[7] = {1000, 1000, 100, 100L * 365 * 86400, 1000000, 1000000, 99991231};
        bool ok = true;
        for (int i = 0; i < 7 && ok; ++i) ok = Number(f[size_t(3 + i)], 0, limits[i], n[i]);
        if (!ok) continue;
        // A name that is no UTF-8 (edited in another program, or damaged)
        // is kept, and writes back as it reads.
        r.when = Cp1251::Text(f[0]);
        r.issue = Cp1251::Text(f[1]);
        r.title = Cp1251::Text(f[2]);
        r.width = int(n[0]);
        r.height = int(n[1]);
        r.level = int(n[2]);
        r.seconds = n[3];
        r.tutorSteps = int(n[4]);
        r.undone = int(n[5]);
        r.day = int(n[6]);
        records.push_back(std::move(r));
    }
    return records;
}

SolveStatistics::Totals SolveStatistics::Sum(const std::vector<Record>& records)
{
    Totals t;
    std::set<int> days;
    for (const Record& r : records) {
        ++t.solved;
        t.seconds += r.seconds;
        t.tutorSteps += r.tutorSteps;
        t.undone += r.undone;
        if (r.day) days.insert(r.day);
    }
    t.days = int(days.size());
    return t;
}

int SolveStatistics::Today()
{
    const wxDateTime now = wxDateTime::Now();
    return now.GetYear() * 10000 + (int(now.GetMonth()) + 1) * 100 + now.GetDay();
}

int SolveStatistics::Streak(const std::vector<Record>& records, int today)
{
    std::set<int> days;
    for (const Record& r : records)
        if (r.day) days.insert(r.day);
    // An open today does not break the streak. With 20240229 and 20240301 solved and today
    // 20240302, counting starts at 20240301 and gives 2.
    int day = days.count(today) ? today : PreviousDay(today);
    int streak = 0;
    while (day && days.count(day)) {
        ++streak;
        day = PreviousDay(day);
    }
    return streak;
}

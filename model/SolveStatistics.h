#pragma once
#include <string>
#include <vector>
#include <wx/string.h>

// What the reader solved and how: one record a crossword, kept in the user
// folder as CSV (the same text the export writes), added to as crosswords
// are solved. A damaged line is skipped, never the whole file.
class SolveStatistics {
public:
    struct Record {
        wxString when;  // solved, local time "YYYY-MM-DD HH:MM"
        wxString issue; // the issue's name
        wxString title; // the crossword's name as the board shows it
        int width = 0, height = 0;
        int level = 0;     // stars
        long seconds = 0;  // solving time
        int tutorSteps = 0;
        int undone = 0;    // steps taken back
        int day = 0;       // yyyymmdd for a crossword of the day, else 0
        bool operator==(const Record&) const = default;
    };
    // A file larger than this is not read: the records come from us, and
    // a hundred thousand of them take a fraction of it.
    static constexpr size_t kMaxFile = size_t(16) << 20;

    static wxString PathIn(const wxString& userDir);
    static std::vector<Record> Load(const wxString& path);
    // The record added at the end; the file is replaced whole.
    static bool Append(const wxString& path, const Record& record, wxString& why);

    static std::string Csv(const std::vector<Record>& records);
    static std::vector<Record> Parse(const std::string& text);

    struct Totals {
        int solved = 0;
        long seconds = 0;
        int tutorSteps = 0;
        int undone = 0;
        int days = 0; // crosswords of the day solved
    };
    static Totals Sum(const std::vector<Record>& records);
    // Today, local time, as yyyymmdd: the days records and crosswords of the day use.
    static int Today();
    // Days in a row whose crossword of the day is solved, up to `today`
    // (yyyymmdd) or up to yesterday while today's is still open.
    static int Streak(const std::vector<Record>& records, int today);
};

#pragma once
#include <string>
#include <vector>
#include <wx/string.h>

class NGNumber;
class NGPage;

// The user's progress next to an issue file: the ".pjs"/".xjs" file of
// boards, marks, paths and titles, and the ".rt" history.
class ProgressFile {
public:
    static constexpr int kMaxCount = 16383; // what the two-byte counts hold

    static void Restore(NGNumber& issue);
    // Writes only when the issue is open and edited; false when a file could
    // not be written.
    // False names the file that could not be written and why.
    // `solved`: the issue's status line for the issue list ("решено: 3 из 12"),
    // stored next to it; empty leaves that line as it was.
    static bool Save(NGNumber& issue, const wxString& solved, wxString& failedFile, wxString& why);

    static std::string Encode(const std::vector<NGPage>& pages);
    // Pages whose record is complete take it; the rest stay as they are.
    // Returns how many pages were restored.
    static size_t Decode(const std::string& bytes, std::vector<NGPage>& pages);

    // The tutor's steps per page, beside the progress file (".tutor"): a line
    // "page steps" for each page the tutor helped on.
    static std::string EncodeTutorSteps(const std::vector<NGPage>& pages);
    static void DecodeTutorSteps(const std::string& text, std::vector<NGPage>& pages);

private:
    static void EncodePage(const NGPage& page, std::string& out);
    static bool DecodePage(const uint8_t*& p, const uint8_t* end, NGPage& page);
};

#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

#include "model/NonPuzzle.h"

class NGPage;

// The reader's own issues ("Мои кроссворды") as the editor keeps them: a new
// issue, one more crossword at the end of an issue, or one crossword put in
// place of another. Every file is replaced whole (a temporary file, then a
// rename), and the reader's progress on the other crosswords stays theirs:
// the progress files hold the pages one after another, so a replaced page's
// record is written anew at its size and the records after it are kept.
class PersonalIssue {
public:
    static constexpr int kMaxPages = 255; // what the header's page count holds
    static constexpr uint32_t kFirstNumber = 1000001; // personal issues' identifiers start here

    // The issue name its header gets; the library files these under the
    // section "Мои кроссворды".
    static wxString IssueName(const wxString& title);
    static uint32_t FreeNumber(const wxString& userDir);
    // The XML body of an issue of these pages; `keepTitles` for the reader's
    // own library (see NonPuzzle::PageElement).
    static std::string IssueBody(const std::vector<NonPuzzle>& pages, bool keepTitles);

    struct Entry {
        wxString path;
        wxString name; // the issue's name as the library shows it
        int pages = 0;
    };
    // The personal issues of a library folder, by their names.
    static std::vector<Entry> List(const wxString& userDir);
    // Whether the file is a personal issue of this program (by its name in the header).
    static bool IsPersonal(const wxString& path);

    // A new personal issue of these crosswords named after `title`; its path,
    // or empty with the reason.
    static wxString Create(const std::vector<NonPuzzle>& pages, const wxString& title, const wxString& userDir,
                           wxString& why);
    // The crossword as the issue's last page: its index, or -1 with the reason.
    static int Append(const wxString& path, const NonPuzzle& page, wxString& why);
    // The crossword in place of page `index`; that page's progress starts anew.
    static bool Replace(const wxString& path, size_t index, const NonPuzzle& page, wxString& why);
    // Page `index` as the editor takes it back: picture, colours, author,
    // and the whole name, the hidden letters too.
    static bool ReadPage(const wxString& path, size_t index, NonPuzzle& page, wxString& why);

    // The whole names of the issue's crosswords in page order (empty when
    // the file cannot be read).
    static std::vector<wxString> Titles(const wxString& path);

private:
    struct Opened;
    static bool Open(const wxString& path, Opened& issue, wxString& why);
    // Writes the body; `page` is the crossword appended (replaced < 0) or put in place of page `replaced`.
    static bool Rewrite(const wxString& path, const Opened& before, const std::string& body, const NGPage& page,
                        long replaced, wxString& why);
};

#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>

#include "model/tcNumberInfo.h"

class MessageSink;

// The issue files of the user data folder: the scan with its "numbers.lst"
// cache, importing and deleting files, and the rules that group issues in
// the tree. No window here: the tree control shows what this finds.
class IssueLibrary {
public:
    enum Presence { OnSite = 1, OnComputer = 4 };

    IssueLibrary(const wxString& userDir, MessageSink& sink) : m_userDir(userDir), m_sink(sink) {}

    // Scans the folder's "*.ngrm" files (not its subfolders). False when no
    // file was found: then nothing changes, numbers.lst included.
    bool Scan();
    const std::vector<tcNumberInfo>& Issues() const { return m_issues; }
    int PresenceOf(uint32_t number) const;
    void EnterPresence(uint32_t number, Presence presence);
    void Forget(uint32_t number); // the record, not its presence
    size_t headerReads() const { return m_headerReads; }

    wxString CachePath() const;
    static std::vector<tcNumberInfo> ReadCache(const wxString& path);
    static bool WriteCache(const wxString& path, const std::vector<tcNumberInfo>& issues);

    // Copies an issue file into the folder under its library name
    // (n1-n2-n3 from its name, as numbers). Asks before replacing; returns
    // the new path, or empty when declined or impossible (said to the user).
    static wxString Import(const wxString& chosen, const wxString& userDir, MessageSink& sink);
    // The same for a file already read (its bytes).
    static wxString Import(const wxString& chosen, const std::string& bytes, const wxString& userDir, MessageSink& sink);
    // A file name the library takes: three parts joined by "-" (the issue's
    // numbers) and the issue extension.
    static bool LibraryName(const wxString& fileName);
    static wxString NameFor(uint32_t n1, uint32_t n2, uint32_t n3) { return wxString::Format("%u-%u-%u.ngrm", n1, n2, n3); }
    static void DeleteIssue(const wxString& path);
    // The issue number of a library file name: the text after its last "-"
    // up to the next "."; 0 when there is none.
    static long NumberFromLibraryName(const wxString& path);
    // The progress files of both modes and their histories.
    static void DeleteCompanions(const wxString& path);

    // The groups an issue goes under, outermost first: its section, then the
    // site folders (site) or the year when folding and earlier than this one.
    static std::vector<wxString> GroupPath(const tcNumberInfo& issue, bool site, bool yearFolding, int currentYear);
    // Dated later than eight days before now.
    static bool IsRecent(const wxString& date, const wxDateTime& now);
    static bool ParseDate(const wxString& date, wxDateTime& out);
    // A date "dd.mm.yy" as the number yyyymmdd, for ordering many dates
    // quickly (no time zone work); 0 when it is no such date.
    static int DateKey(const wxString& date);

private:
    // The folder's issue files, one per issue.
    std::vector<std::filesystem::path> IssueFiles();
    // A file not named by its numbers renamed to the name its header gives;
    // empty when it has no readable header or that issue is there already.
    wxString TakeByHeader(const std::filesystem::path& file) const;

    wxString m_userDir;
    MessageSink& m_sink;
    std::vector<tcNumberInfo> m_issues;
    std::map<uint32_t, int> m_presence;
    size_t m_headerReads = 0;
};

#pragma once
#include <functional>
#include <string>
#include <vector>
#include <wx/string.h>

// Several files of one folder replaced together, old or new as a whole
// whenever the program is killed: each new content is first written and
// synced beside its file ("<name>.setchatik-new"), then a journal naming
// them ("<journal>.journal", written atomically) commits the set, then the
// renames follow and the journal goes. Recover, run before the folder's
// files are read, finishes a committed set and drops one that was not.
class FileSet {
public:
    // `journal`: the path the journal is named after (the set's main file).
    explicit FileSet(const wxString& journal);
    // Every file of a set lies in the journal's folder.
    void Add(const wxString& path, const std::string& bytes);
    // False with the reason (the system's words) when the set could not be
    // committed; then every file is as it was. A failure after the commit
    // leaves the journal for the next Recover to finish.
    bool Commit(wxString& why);

    // Finishes or drops what sets cut short left in `folder`; answers how
    // many sets were finished. Only while no other copy of the program can
    // be writing there.
    static int Recover(const wxString& folder);

    // Called after each step of a commit with its number, from 0 (tests
    // stop the process there).
    static std::function<void(int)>& StepHook();

    static constexpr const char* kStaged = ".setchatik-new";
    static constexpr const char* kJournal = ".journal";

private:
    wxString m_journal;
    std::vector<std::pair<wxString, std::string>> m_files;
};

#pragma once
#include <string>
#include <wx/string.h>

// Replaces a file as a whole: the bytes go to a temporary file in the same
// folder, which is then renamed over the target. A crash midway leaves the
// old file intact.
class AtomicFile {
public:
    // Gives up after a few attempts; false when the file could not be written.
    // A new file gets `mode`; a replaced one keeps its own permissions.
    static bool Write(const wxString& path, const std::string& bytes, unsigned mode = 0644);
    // The same, telling why it failed (the system's words).
    static bool Write(const wxString& path, const std::string& bytes, wxString& why, unsigned mode = 0644);
    // Copies a file the same way; false leaves the target untouched.
    static bool Copy(const wxString& from, const wxString& to);
    static bool ReadAll(const wxString& path, std::string& bytes);
    // Removes the temporary files that writes cut short (a crash, a kill)
    // left in the folder: "<a file of the program>.XXXXXX". Answers how many.
    // Only while no other copy of the program can be writing there.
    static int RemoveLeftovers(const wxString& folder);
    static bool IsLeftover(const std::string& name);
};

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
    // The whole file, when it is a regular file of at most `limit` bytes.
    static bool ReadAll(const wxString& path, std::string& bytes, size_t limit = kMaxOwnFile);
    static constexpr size_t kMaxOwnFile = size_t(64) << 20;
    // Removes the temporary files that writes cut short (a crash, a kill)
    // left in the folder: "<a file of the program>.XXXXXX". Answers how many.
    // Only while no other copy of the program can be writing there.
    static int RemoveLeftovers(const wxString& folder);
    static bool IsLeftover(const std::string& name);
};

#pragma once
#include <cstddef>
#include <string>
#include <wx/string.h>

// A file the program takes from the reader or from another program, or
// finds in its folder: looked at before anything waits on it. Only a
// regular file (links followed) of bounded size is read, and it is opened
// without blocking, so a pipe, a device or a socket named like an issue can
// never hold the program up. Reasons are in Russian, for the reader.
class OutsideFile {
public:
    static constexpr size_t kMaxIssueFile = size_t(64) << 20;

    // The whole file, at most `limit` bytes of it; false with the reason.
    static bool Read(const wxString& path, size_t limit, std::string& bytes, wxString& why);
    // A descriptor to read the file from, or -1 with the reason; the caller
    // closes it. The file is checked as for Read.
    static int Open(const wxString& path, size_t limit, wxString& why);
    // "Файл\n<path>\n<why>": a message that names the file.
    static wxString Message(const wxString& path, const wxString& why);
};

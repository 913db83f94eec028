/*
 * Finds files whose names differ from the wanted one only in the case of their letters. Twins
 * scans the folder and gives the matches in name order; Existing picks one by its write time, or
 * builds the plain path when nothing matches.
 */
#include "base/FolderNames.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool FolderNames::SameName(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && a.CmpNoCase(b) == 0;
}

bool FolderNames::HasExtension(const wxString& name, const wxString& ext)
{
    // The name has to be longer than the extension, so a file called just ".ini" has none. For
    // "1-2-3.NGRM" and ".ngrm" the last five characters are compared.
    return name.length() > ext.length() && SameName(name.Right(ext.length()), ext);
}

wxString FolderNames::Existing(const wxString& folder, const wxString& name)
{
    const std::vector<wxString> all = Twins(folder, name);
    if (all.empty()) return folder + "/" + name;
    // Two spellings of one file (a folder copied from Windows into one the
    // program had used): the one written last holds the reader's latest.
    wxString best = all.front();
    fs::file_time_type bestTime = WriteTime(folder + "/" + best);
    for (size_t i = 1; i < all.size(); ++i) {
        // On equal times the exact spelling wins; if it is not among them, the first in name order
        // stays, so the choice does not depend on the order of the folder's entries.
        const fs::file_time_type t = WriteTime(folder + "/" + all[i]);
        if (t > bestTime || (t == bestTime && all[i] == name)) best = all[i], bestTime = t;
    }
    return folder + "/" + best;
}

std::vector<wxString> FolderNames::Twins(const wxString& folder, const wxString& name)
{
    std::vector<wxString> found;
    std::error_code ec;
    // With the error code a missing or unreadable folder gives an empty list instead of an
    // exception.
    for (fs::directory_iterator it(fs::path(folder.fn_str().data()), ec), end; !ec && it != end; it.increment(ec)) {
        const wxString entry = wxString::FromUTF8(it->path().filename().string());
        if (SameName(entry, name)) found.push_back(entry);
    }
    std::sort(found.begin(), found.end());
    return found;
}

fs::file_time_type FolderNames::WriteTime(const wxString& path)
{
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(fs::path(path.fn_str().data()), ec);
    // The earliest time lets an unreadable file lose to one whose time is known.
    return ec ? fs::file_time_type::min() : t;
}

wxString FolderNames::Existing(const wxString& path)
{
    const size_t slash = path.rfind('/');
    return slash == wxString::npos ? path : Existing(path.Left(slash), path.Mid(slash + 1));
}

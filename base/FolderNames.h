#pragma once
#include <filesystem>
#include <vector>
#include <wx/string.h>

// File names as readers' folders have them: a folder copied from the
// Windows version holds "1-2-3.NGRM", "1-2-3.Pjs" or "NG.INI". The program
// finds its files whatever the case of their names, and names new ones in
// lower case.
class FolderNames {
public:
    // Whether `name` ends in `ext` (with its dot), letters compared without case.
    static bool HasExtension(const wxString& name, const wxString& ext);
    static bool SameName(const wxString& a, const wxString& b);
    // The entry of `folder` named `name` whatever the case of its letters
    // (of several such, the one written last); folder + "/" + name when
    // there is none (a new file keeps `name`).
    static wxString Existing(const wxString& folder, const wxString& name);
    // The same for a full path: its folder searched for its name.
    static wxString Existing(const wxString& path);
    // Every entry of `folder` named `name` whatever the case, in name order.
    static std::vector<wxString> Twins(const wxString& folder, const wxString& name);
    // A file's last write; the earliest time when it cannot be read.
    static std::filesystem::file_time_type WriteTime(const wxString& path);
};

#pragma once
#include <vector>
#include <wx/string.h>

// A folder of the Windows version copied into one the program had already
// used holds two spellings of its files: the program's "ng.ini",
// "numbers.lst" and "solution.sav" beside the reader's "NG.INI",
// "Numbers.lst" and "Solution.sav". Before anything reads them they become
// one file each and nothing of the reader's is dropped: the settings file
// the reader wrote last is taken and the other kept as a backup, the lists
// are merged.
class FolderTwins {
public:
    // What was done, for the reader to read once; empty when the folder
    // had no such pairs.
    static wxString Settle(const wxString& folder);

private:
    static wxString SettleSettings(const wxString& folder, const wxString& name);
    static wxString SettleSolved(const wxString& folder, const wxString& name);
    static wxString SettleList(const wxString& folder, const wxString& name);
    // Whether an ini holds anything the reader typed (a login, a name, an
    // address, a password or a proxy), not only what a first start writes.
    static bool HoldsReaderEntries(const wxString& path);
    // Every twin but the first renamed to a free backup name; what was done,
    // as "; «X» сохранён как «X.bak»" parts.
    static wxString KeepAsBackups(const wxString& folder, const std::vector<wxString>& twins);
    // `name` + ".bak" (or ".bak2", …): a name free in the folder.
    static wxString BackupName(const wxString& folder, const wxString& name);
};

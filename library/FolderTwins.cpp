/*
 * Brings files of one folder whose names are spellings of the same name down to a single file.
 * Settle runs three helpers, for settings, solved marks and the issue list, and joins their
 * sentences into one message for the reader. Each helper orders the spellings with NewestFirst and
 * does nothing when there are fewer than two. The first spelling in the list is the one that
 * stays: settings are chosen whole, while marks and lists are merged into it. Losing settings and
 * marks files are renamed to backups, losing lists are deleted.
 */
#include "library/FolderTwins.h"
#include "base/AtomicFile.h"
#include "base/FolderNames.h"
#include "library/IssueLibrary.h"
#include "model/SolvedStatus.h"
#include "settings/tcOptions.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>
#include <wx/tokenzr.h>

namespace fs = std::filesystem;

namespace {

std::string Native(const wxString& path) { return std::string(path.utf8_str()); }

// The spellings of `name` in the folder, the one written last first.
std::vector<wxString> NewestFirst(const wxString& folder, const wxString& name)
{
    // The sort is stable: files with equal write times stay in the order Twins gave.
    std::vector<wxString> all = FolderNames::Twins(folder, name);
    std::stable_sort(all.begin(), all.end(), [&](const wxString& a, const wxString& b) {
        return FolderNames::WriteTime(folder + "/" + a) > FolderNames::WriteTime(folder + "/" + b);
    });
    return all;
}

wxString Quoted(const wxString& name) { return wxString::FromUTF8("«") + name + wxString::FromUTF8("»"); }

wxString QuotedList(const std::vector<wxString>& names)
{
    wxString out;
    for (size_t i = 0; i < names.size(); ++i) out << (i ? wxString::FromUTF8(" и ") : wxString()) << Quoted(names[i]);
    return out;
}

} // namespace

wxString FolderTwins::Settle(const wxString& folder)
{
    wxString said;
    for (const wxString& line : {SettleSettings(folder, "ng.ini"), SettleSolved(folder, "solution.sav"),
                                 SettleList(folder, "numbers.lst")})
        if (!line.empty()) said << wxString::FromUTF8("\n• ") << line;
    // An empty line from a helper means it has nothing to report: either there were no twins, or
    // its merged file could not be written.
    if (said.empty()) return said;
    return wxString::FromUTF8("В папке программы нашлись файлы версии для Windows рядом с её собственными, "
                              "под теми же именами другими буквами. Ничего не потеряно:") +
           said;
}

// Tells a file the reader has filled in from one of defaults: one listed key with a value that
// isn't blank is enough. "Login=" alone doesn't count, and key names must match in case. An
// unreadable file counts as having no entries.
bool FolderTwins::HoldsReaderEntries(const wxString& path)
{
    static const char* const kReaders[] = {"Login", "Pass", "Fio", "Email", "Address", "Wmyd", "Proxy", "ProxyLogin",
                                           "ProxyPassword"};
    std::string bytes;
    if (!AtomicFile::ReadAll(path, bytes)) return false;
    wxString text = tcOptions::DecodeText(bytes);
    // Windows line ends become two breaks; the empty line between them has no "=" and is passed
    // over. The '\0' below turns off wxSplit's escape character, so backslashes in values stay as
    // they are.
    text.Replace("\r", "\n");
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        const int eq = line.Find('=');
        if (eq == wxNOT_FOUND || line.Mid(size_t(eq) + 1).Strip(wxString::both).empty()) continue;
        const wxString key = line.Left(size_t(eq)).Strip(wxString::both);
        for (const char* reader : kReaders)
            if (key == reader) return true;
    }
    return false;
}

// Tries ng.ini.bak, then ng.ini.bak2, ng.ini.bak3 and so on. Asking Twins rather than for the
// exact name means a backup in another spelling also counts as taken, so no new twins are made.
wxString FolderTwins::BackupName(const wxString& folder, const wxString& name)
{
    for (int i = 1;; ++i) {
        const wxString candidate = name + ".bak" + (i > 1 ? wxString::Format("%d", i) : wxString());
        if (FolderNames::Twins(folder, candidate).empty()) return candidate;
    }
}

wxString FolderTwins::KeepAsBackups(const wxString& folder, const std::vector<wxString>& twins)
{
    wxString said;
    // Starts at 1 because twins[0] is the file that stays; callers must put the winner first. A
    // file that can't be renamed remains where it is and is left out of the message.
    for (size_t i = 1; i < twins.size(); ++i) {
        const wxString backup = BackupName(folder, twins[i]);
        std::error_code ec;
        fs::rename(Native(folder + "/" + twins[i]), Native(folder + "/" + backup), ec);
        if (!ec) said << "; " << Quoted(twins[i]) << wxString::FromUTF8(" сохранён как ") << Quoted(backup);
    }
    return said;
}

// Both groups keep their newest-first order, so the date decides among files with reader entries,
// or among all when none has them. A newer ng.ini of defaults thus loses to an older NG.INI with a
// login.
wxString FolderTwins::SettleSettings(const wxString& folder, const wxString& name)
{
    std::vector<wxString> twins = NewestFirst(folder, name);
    if (twins.size() < 2) return wxString();
    // A first start writes an ini of nothing but defaults: the reader's
    // own file wins over it even when copied with its old date.
    std::stable_partition(twins.begin(), twins.end(),
                          [&](const wxString& n) { return HoldsReaderEntries(folder + "/" + n); });
    return wxString::FromUTF8("настройки взяты из ") + Quoted(twins[0]) + KeepAsBackups(folder, twins) + ".";
}

wxString FolderTwins::SettleSolved(const wxString& folder, const wxString& name)
{
    const std::vector<wxString> twins = NewestFirst(folder, name);
    if (twins.size() < 2) return wxString();
    // The older marks first, the newer written over them.
    SolvedStatus merged;
    for (auto it = twins.rbegin(); it != twins.rend(); ++it) {
        const SolvedStatus one = SolvedStatus::Load(folder + "/" + *it);
        for (const auto& [id, text] : one.Texts()) merged.Set(id, text);
    }
    // Saving comes before any renaming: if it fails, the older files keep their names and can be
    // merged another time.
    if (!merged.Save(folder + "/" + twins[0])) return wxString();
    return wxString::FromUTF8("отметки о решённых кроссвордах из ") + QuotedList(twins) +
           wxString::FromUTF8(" собраны в ") + Quoted(twins[0]) + KeepAsBackups(folder, twins) + ".";
}

wxString FolderTwins::SettleList(const wxString& folder, const wxString& name)
{
    const std::vector<wxString> twins = NewestFirst(folder, name);
    if (twins.size() < 2) return wxString();
    // The list only remembers the issues' names and dates: the merged
    // one holds every line of both, the newer first.
    std::vector<tcNumberInfo> merged;
    std::set<wxString> seen;
    // Names are compared in lower case and the first one seen is kept, so an issue listed in both
    // files takes its entry from the newer.
    for (const wxString& twin : twins)
        for (const tcNumberInfo& info : IssueLibrary::ReadCache(folder + "/" + twin))
            if (seen.insert(info.FileName().Lower()).second) merged.push_back(info);
    if (!IssueLibrary::WriteCache(folder + "/" + twins[0], merged)) return wxString();
    // The older lists go only after the merged one is written, as their lines are in it by then;
    // hence no backups here.
    for (size_t i = 1; i < twins.size(); ++i) {
        std::error_code ec;
        fs::remove(Native(folder + "/" + twins[i]), ec);
    }
    return wxString::FromUTF8("списки номеров ") + QuotedList(twins) + wxString::FromUTF8(" объединены в ") +
           Quoted(twins[0]) + ".";
}

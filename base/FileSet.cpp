/*
 * Replaces a group of files in one folder so that a stop at any moment can be repaired. Commit
 * writes the new contents under staged names, then a journal listing them, then renames each over
 * its target and removes the journal. The journal is the turning point: Recover completes the
 * renames of a set whose journal is whole and deletes staged files that no such journal names. The
 * folder is synced between the stages, because the order must hold on disk too.
 */
#include "base/FileSet.h"
#include "base/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace fs = std::filesystem;

namespace {

// The first and last line of a journal. Listed accepts a text only with both, so a journal cut
// short counts as none.
const char kHead[] = "setchatik files 1";
const char kEnd[] = "end";

// For two files the numbers are 0 and 1 for the staged writes, 2 for the journal, 3 and 4 for the
// renames, 5 for the synced folder and 6 for the removed journal.
void Step(int& step)
{
    if (FileSet::StepHook()) FileSet::StepHook()(step);
    ++step;
}

std::string Native(const wxString& path)
{
    return std::string(path.fn_str());
}

// The folder's entries (renames, removals) reach the disk.
bool SyncFolder(const wxString& folder)
{
    // A folder is synced through a descriptor of its own. An empty name comes from a path without
    // a folder and stands for the current one.
    const int fd = ::open(Native(folder.empty() ? wxString(".") : folder).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

wxString FolderOf(const wxString& path)
{
    return wxFileName(path).GetPath();
}

// The names a journal lists, or nothing when it is not a whole journal.
std::vector<std::string> Listed(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> names;
    if (!std::getline(in, line) || line != kHead) return {};
    while (std::getline(in, line)) {
        if (line == kEnd) return names;
        // A name of this folder, never a path elsewhere.
        if (line.empty() || line.find('/') != std::string::npos || line == "." || line == "..") return {};
        names.push_back(line);
    }
    return {};
}

} // namespace

FileSet::FileSet(const wxString& journal) : m_journal(journal) {}

void FileSet::Add(const wxString& path, const std::string& bytes)
{
    m_files.emplace_back(path, bytes);
}

std::function<void(int)>& FileSet::StepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

bool FileSet::Commit(wxString& why)
{
    const wxString folder = FolderOf(m_journal);
    const wxString journal = m_journal + kJournal;
    int step = 0;
    // Runs over the whole set, also over files not staged yet; unlinking a missing name merely
    // fails, and the result is ignored.
    auto dropStaged = [&] {
        for (const auto& file : m_files) ::unlink(Native(file.first + kStaged).c_str());
    };
    std::string listing = std::string(kHead) + "\n";
    for (const auto& [path, bytes] : m_files) {
        if (FolderOf(path) != folder) {
            why = path + wxString::FromUTF8(": не в папке номера");
            return false;
        }
        if (!AtomicFile::Write(path + kStaged, bytes, why)) {
            why = path + ": " + why;
            dropStaged();
            return false;
        }
        // Only the bare name is listed; Recover joins it to the folder it is given, so the folder
        // may have been moved in between.
        listing += wxFileName(path).GetFullName().utf8_string() + "\n";
        Step(step);
    }
    listing += std::string(kEnd) + "\n";
    // The first sync puts the staged names on disk before a journal can refer to them, the second
    // puts the journal there before the first rename. Otherwise a power cut could leave a journal
    // without its files, or half the renames without a journal.
    if (!SyncFolder(folder) || !AtomicFile::Write(journal, listing, why) || !SyncFolder(folder)) {
        if (why.empty()) why = wxSysErrorMsgStr(unsigned(errno));
        ::unlink(Native(journal).c_str());
        dropStaged();
        return false;
    }
    Step(step); // committed: from here on the set is new
    for (const auto& file : m_files) {
        if (std::rename(Native(file.first + kStaged).c_str(), Native(file.first).c_str()) != 0) {
            why = file.first + ": " + wxSysErrorMsgStr(unsigned(errno));
            return false;
        }
        Step(step);
    }
    // The renames have to be on disk before the journal goes, or a crash could bring old files
    // back with nothing left to finish the set.
    SyncFolder(folder);
    Step(step);
    ::unlink(Native(journal).c_str());
    SyncFolder(folder);
    Step(step);
    return true;
}

int FileSet::Recover(const wxString& folder)
{
    const fs::path dir(folder.utf8_string());
    std::error_code ec;
    // Names are gathered before anything is changed, because renaming or deleting during the walk
    // leaves open what the iterator still shows.
    std::vector<fs::path> journals, staged;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        auto endsWith = [&name](const std::string& tail) {
            return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (endsWith(kJournal)) journals.push_back(it->path());
        else if (endsWith(kStaged)) staged.push_back(it->path());
    }
    int finished = 0;
    for (const fs::path& journal : journals) {
        std::string text;
        if (!AtomicFile::ReadAll(wxString::FromUTF8(journal.string()), text, 1 << 20)) continue;
        const std::vector<std::string> names = Listed(text);
        for (const std::string& name : names) {
            const fs::path target = dir / name;
            const fs::path from = dir / (name + kStaged);
            std::error_code e;
            // A staged file that is missing was already renamed before the stop. Skipping it lets
            // Recover itself be cut short and run again.
            if (fs::is_regular_file(from, e)) fs::rename(from, target, e);
        }
        finished += !names.empty();
        std::error_code e;
        fs::remove(journal, e);
    }
    // What is left staged belongs to sets never committed: the old files stand.
    for (const fs::path& path : staged) {
        // Files renamed above are no longer under their staged names, and removing a missing file
        // is no error here.
        std::error_code e;
        fs::remove(path, e);
    }
    SyncFolder(folder);
    return finished;
}

/*
 * Writes, reads and tidies the program's own files. Write calls WriteOnce up to three times; each
 * try fills a fresh temporary file, flushes it to disk and renames it over the target, or deletes
 * it on failure. IsLeftover recognises the names WriteOnce makes, so a change to the suffix in one
 * needs the same change in the other.
 */
#include "base/AtomicFile.h"
#include "base/FolderNames.h"
#include "base/OutsideFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/log.h>

namespace {

constexpr int kAttempts = 3;

bool WriteFd(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal is no failure, and write may take only part of the bytes, so the loop goes on
        // from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteOnce(const std::string& target, const std::string& bytes, mode_t mode, int& error)
{
    // Beside the target, because rename works only within one file system.
    std::string tmpl = target + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return error = errno, false;
    // Keep the permissions of the file being replaced (a key file stays 0600).
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
    // Flushed before the rename, so that after a power cut the target's name does not stand for
    // data that never reached the disk.
    bool ok = WriteFd(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = errno;
    // close can report a late write error; an error already noted is kept.
    if (::close(fd) != 0 && ok) error = errno, ok = false;
    if (ok && ::rename(name.data(), target.c_str()) == 0) return true;
    if (ok) error = errno;
    ::unlink(name.data());
    return false;
}

} // namespace

bool AtomicFile::Write(const wxString& path, const std::string& bytes, unsigned mode)
{
    wxString why;
    return Write(path, bytes, why, mode);
}

bool AtomicFile::Write(const wxString& path, const std::string& bytes, wxString& why, unsigned mode)
{
    const std::string target(path.fn_str());
    int error = 0;
    for (int i = 0; i < kAttempts; ++i)
        if (WriteOnce(target, bytes, mode, error)) return true;
    why = error == ENOSPC ? wxString::FromUTF8("на диске нет места") : wxString(wxSysErrorMsgStr(unsigned(error)));
    return false;
}

bool AtomicFile::ReadAll(const wxString& path, std::string& bytes, size_t limit)
{
    // The program's own files too: whatever lies in the folder under their
    // names is read only when it is a regular file of sensible size.
    wxString why;
    return OutsideFile::Read(path, limit, bytes, why);
}

bool AtomicFile::IsLeftover(const std::string& name)
{
    static const char* const kOwn[] = {".ngrm", ".pjs", ".xjs", ".rt", ".ini", ".key", ".lst", ".sav", ".html",
                                              ".tutor", ".journal", ".setchatik-new"};
    // The suffix is a dot and six characters: "a.ini.Ab3dE9" has its dot at 12 - 7 = 5, and
    // "a.ini" is left to check against the list.
    if (name.size() < 8 || name[name.size() - 7] != '.') return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    const wxString base = wxString::FromUTF8(name.substr(0, name.size() - 7));
    for (const char* ext : kOwn)
        if (FolderNames::HasExtension(base, ext)) return true;
    return false;
}

int AtomicFile::RemoveLeftovers(const wxString& folder)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder.utf8_string()), ec), end; !ec && it != end; it.increment(ec)) {
        // A code of its own for each entry, so trouble with one file does not end the walk; ec is
        // for the folder, and one that cannot be opened gives 0.
        std::error_code e;
        if (!it->is_regular_file(e) || !IsLeftover(it->path().filename().string())) continue;
        if (fs::remove(it->path(), e)) ++removed;
    }
    return removed;
}

/*
 * Works out folders from the environment, the account database and the path of the running
 * executable, creating none of them.
 */
#include "settings/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

wxString UserFolders::UserDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    wxString base;
    // A relative or empty value is ignored, as the XDG convention demands an absolute path.
    if (xdg && *xdg == '/') {
        base = wxString::FromUTF8(xdg);
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = wxString::FromUTF8(home) + "/.local/share";
    }
    return base + "/setchatik";
}

wxString UserFolders::ProgramDir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return wxString::FromUTF8(exe.parent_path().string());
}

wxString UserFolders::ResourceDir()
{
    const fs::path prog(ProgramDir().utf8_string());
    // With the executable in /usr/bin this gives /usr/share/setchatik; if that is no directory,
    // the program's folder serves.
    const fs::path shared = prog.parent_path() / "share" / "setchatik";
    std::error_code ec;
    if (fs::is_directory(shared, ec)) return wxString::FromUTF8(shared.string());
    return ProgramDir();
}

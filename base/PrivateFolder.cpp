#include "base/PrivateFolder.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

bool PrivateFolder::IsPrivate(const std::string& path)
{
    struct stat st {};
    return !path.empty() && path[0] == '/' && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool PrivateFolder::OwnedByUs(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

std::string PrivateFolder::Find(const std::string& name, const std::string& fallback)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && IsPrivate(runtime)) return runtime;
    const std::string own = "/tmp/" + name + "-" + std::to_string(::getuid());
    ::mkdir(own.c_str(), 0700); // fails harmlessly when it is there
    if (IsPrivate(own)) return own;
    if (fallback.empty() || fallback[0] != '/') return std::string();
    if (IsPrivate(fallback)) return fallback;
    // The user data folder is usually open to others for reading: a folder
    // of its own inside it, closed to everyone else, keeps the hand-over on
    // when /tmp's name was taken by another user first.
    std::error_code ec;
    std::filesystem::create_directories(fallback, ec);
    const std::string inside = fallback + "/.run";
    ::mkdir(inside.c_str(), 0700);
    if (IsPrivate(inside)) return inside;
    return std::string();
}

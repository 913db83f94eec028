#pragma once
#include <string>

// A folder only this user may enter, for the program's per-user lock and
// hand-over socket. On a machine shared by several users the usual places
// cannot be trusted blindly: XDG_RUNTIME_DIR may be unset, shared (/tmp)
// or someone else's, and /tmp/<name>-<uid> may have been made by another
// user first. Each candidate is used only when it is a real folder (no
// link) owned by this user and closed to everyone else.
class PrivateFolder {
public:
    // The first candidate that is private: XDG_RUNTIME_DIR, /tmp/<name>-<uid>
    // (made when missing), then `fallback` (the user data folder) or a
    // folder ".run" made inside it for this user alone. Empty when none is.
    static std::string Find(const std::string& name, const std::string& fallback);
    // Whether `path` is a folder of this user that nobody else may use.
    static bool IsPrivate(const std::string& path);
    // Whether `path` is a socket (or any entry) of this user: a second
    // start never talks to another user's program.
    static bool OwnedByUs(const std::string& path);
};

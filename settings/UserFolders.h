#pragma once
#include <wx/string.h>

// Where the program keeps the user's files and where its own files lie.
class UserFolders {
public:
    // $XDG_DATA_HOME (or ~/.local/share) + "/setchatik".
    static wxString UserDataDir();
    // The folder of the running executable.
    static wxString ProgramDir();
    // Where the shipped files (sample issue, help, assets) lie: the
    // program's folder in a build tree, ../share/setchatik once installed.
    static wxString ResourceDir();
};

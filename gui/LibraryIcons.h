#pragma once
#include <wx/bmpbndl.h>
#include <wx/bitmap.h>

// The library's own small pictures: tree icons and button icons.
class LibraryIcons {
public:
    enum Tree { Folder = 0, Site = 1, Local = 2, RecentFolder = 3 };
    static wxBitmap TreeIcon(int which);    // 16 x 24
    static wxBitmapBundle Button(const char* name); // 16 x 16: open, digital, profile, add, delete, close
};

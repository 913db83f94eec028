#pragma once
#include <wx/gdicmn.h>

class wxFrame;
class wxLocale;

// What the toolkit needs before the first window: the Russian locale with
// the toolkit's own translations (print, file and help windows) and the
// image formats the help and the news use.
class Toolkit {
public:
    static void Init(wxLocale& locale);
    // The main window: a real restored size (four fifths of the work area,
    // centred) first, then shown and maximized.
    static void ShowMaximized(wxFrame& frame);
    static wxRect RestoredRect(const wxRect& workArea);
};

#pragma once
#include <wx/gdicmn.h>

class wxFrame;
class wxLocale;
class wxWindow;

// What the toolkit needs before the first window: the Russian locale and
// the image formats the help and the news use.
class Toolkit {
public:
    static void Init(wxLocale& locale);
    // The toolkit's own translations (stock buttons, print, file and help
    // windows): a catalogue that takes as long to read as the rest of the
    // start, so it is read once the first window is on screen.
    static void LoadTranslations();
    // The main window: a real restored size (four fifths of the work area,
    // centred) first, then shown and maximized.
    static void ShowMaximized(wxFrame& frame);
    static constexpr int kPlacingMs = 2000; // the longest wait for the window manager to place it
    static wxRect RestoredRect(const wxRect& workArea);
    // The size the display server has for the window (the toolkit's own
    // figure where it cannot ask).
    static wxSize DisplayedSize(wxWindow& window);
    // Pixels per inch of the window's own pixels (96 on most screens, also
    // at a scale factor of 2, where the screen reports 192).
    static int LogicalPpi(const wxWindow* window);
    // Scroll bars that are always drawn and take their room, instead of
    // GTK's overlay indicators that appear only under the pointer. False
    // where the toolkit gives no such setting.
    static bool ClassicScrollbars(wxWindow& window);
};

#include "app/Toolkit.h"

#include <dlfcn.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

void Toolkit::Init(wxLocale& locale)
{
    {
        // A machine without the Russian locale must still start quietly:
        // the toolkit would otherwise show the failure in a modal box.
        wxLogNull quiet;
        // Loads the toolkit's own catalogue too, when its translations are
        // installed.
        locale.Init(wxLANGUAGE_RUSSIAN, wxLOCALE_LOAD_DEFAULT);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
}

void Toolkit::ShowMaximized(wxFrame& frame)
{
    const int display = wxDisplay::GetFromWindow(&frame);
    frame.SetSize(RestoredRect(wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea()));
    frame.Show();
    frame.Maximize();
}

wxRect Toolkit::RestoredRect(const wxRect& workArea)
{
    const wxSize size(workArea.width * 4 / 5, workArea.height * 4 / 5);
    return wxRect(workArea.x + (workArea.width - size.x) / 2, workArea.y + (workArea.height - size.y) / 2, size.x,
                  size.y);
}

// The toolkit has no setting for overlay scrolling; GTK, already loaded by
// it, is asked directly. Its functions are looked up at run time so that
// building needs no GTK headers of its own.
bool Toolkit::ClassicScrollbars(wxWindow& window)
{
    using TypeGetter = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using SetOverlay = void (*)(void*, int);
    const auto getType = reinterpret_cast<TypeGetter>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    const auto setOverlay = reinterpret_cast<SetOverlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    void* widget = window.GetHandle();
    if (!getType || !isA || !setOverlay || !widget || !isA(widget, getType())) return false;
    setOverlay(widget, 0);
    return true;
}

#include "gui/Toolkit.h"

#include <dlfcn.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <algorithm>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/window.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

void Toolkit::Init(wxLocale& locale)
{
    {
        // A machine without the Russian locale must still start quietly:
        // the toolkit would otherwise show the failure in a modal box.
        wxLogNull quiet;
        locale.Init(wxLANGUAGE_RUSSIAN, wxLOCALE_DONT_LOAD_DEFAULT);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
}

void Toolkit::LoadTranslations()
{
    wxLogNull quiet; // not installed: the toolkit's own words stay English
    if (wxTranslations* translations = wxTranslations::Get()) translations->AddStdCatalog();
}

void Toolkit::ShowMaximized(wxFrame& frame)
{
    const int display = wxDisplay::GetFromWindow(&frame);
    const wxRect restored = RestoredRect(wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea());
    frame.SetSize(restored);
    frame.Show();
    // The toolkit makes a new window 2 x 1 pixels large on the display for a
    // moment before giving it its size; maximized then, the window manager
    // keeps 2 x 1 as the size to restore. The window is maximized once the
    // display has it at a real size.
    const wxLongLong end = wxGetLocalTimeMillis() + kPlacingMs;
    while (wxGetLocalTimeMillis() < end) {
        const wxSize shown = DisplayedSize(frame);
        if (frame.IsShownOnScreen() && shown.x > restored.width / 2 && shown.y > restored.height / 2) break;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    frame.Maximize();
}

// What the display server says, not what the toolkit believes: GDK asks
// the server for the window's geometry. Looked up at run time, as below.
wxSize Toolkit::DisplayedSize(wxWindow& window)
{
    using WindowOf = void* (*)(void*);
    using Geometry = void (*)(void*, int*, int*, int*, int*);
    const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    const auto geometry = reinterpret_cast<Geometry>(dlsym(RTLD_DEFAULT, "gdk_window_get_geometry"));
    void* widget = window.GetHandle();
    void* drawn = windowOf && geometry && widget ? windowOf(widget) : nullptr;
    if (!drawn) return window.GetSize(); // nothing to ask: take the toolkit's word
    int x = 0, y = 0, width = 0, height = 0;
    geometry(drawn, &x, &y, &width, &height);
    return wxSize(width, height);
}

wxRect Toolkit::RestoredRect(const wxRect& workArea)
{
    const wxSize size(workArea.width * 4 / 5, workArea.height * 4 / 5);
    return wxRect(workArea.x + (workArea.width - size.x) / 2, workArea.y + (workArea.height - size.y) / 2, size.x,
                  size.y);
}

// The resolution text is drawn at, in window pixels: GDK's screen
// resolution, which carries the desktop's text scale (GDK_DPI_SCALE, the
// text-scaling setting) but not the window scale; the X server's figure
// knows neither (192 at a scale factor of 2, 96 at a text scale of 1.5).
// Looked up at run time, as below.
int Toolkit::LogicalPpi(const wxWindow* window)
{
    using ScreenOf = void* (*)();
    using Resolution = double (*)(void*);
    const auto screenOf = reinterpret_cast<ScreenOf>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    const auto resolution = reinterpret_cast<Resolution>(dlsym(RTLD_DEFAULT, "gdk_screen_get_resolution"));
    if (void* screen = screenOf && resolution ? screenOf() : nullptr) {
        const double dpi = resolution(screen);
        if (dpi > 0) return int(dpi + 0.5);
    }
    const int ppi = wxScreenDC().GetPPI().y;
    const double scale = window ? window->GetContentScaleFactor() : 1.0;
    const int logical = int(ppi / std::max(scale, 1.0) + 0.5);
    return logical > 0 ? logical : 96;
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

/*
 * Brings a test level with the X server and GTK's event loop before it looks at results.
 */
#include "common/GuiWait.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

bool InputTaken(int timeoutMs)
{
    GdkDisplay* display = gdk_display_get_default();
    // False keeps the events already queued, so the loop below can still handle them.
    if (GDK_IS_X11_DISPLAY(display)) XSync(GDK_DISPLAY_XDISPLAY(display), False);
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    do {
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        wxTheApp->ProcessPendingEvents();
        // Checked after each pass, so events that keep coming end in false, not a hang.
        if (wxGetLocalTimeMillis() > end) return false;
    } while (gtk_events_pending() || wxTheApp->HasPendingEvents());
    return true;
}

void Painted(wxWindow* window)
{
    window->Refresh();
    window->Update();
    InputTaken();
    gdk_display_sync(gdk_display_get_default());
}

bool PointerGrabbed()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = gdk_display_get_default_seat(display);
    return seat && gdk_display_device_is_grabbed(display, gdk_seat_get_pointer(seat));
}

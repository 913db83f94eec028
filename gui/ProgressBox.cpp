#include "gui/ProgressBox.h"

#include <dlfcn.h>

ProgressBox::ProgressBox(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style)
    : wxProgressDialog(title, message, maximum, parent, style)
{
    // The window manager's hint only, no input grab of the box's own (the
    // dialogs beneath are disabled already). GDK is looked up at run time,
    // as the toolkit's other calls of the program are.
    using WindowOf = void* (*)(void*);
    using ModalHint = void (*)(void*, int);
    const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    const auto modalHint = reinterpret_cast<ModalHint>(dlsym(RTLD_DEFAULT, "gdk_window_set_modal_hint"));
    void* widget = GetHandle();
    if (void* drawn = windowOf && modalHint && widget ? windowOf(widget) : nullptr) modalHint(drawn, 1);
}

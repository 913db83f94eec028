#include "gui/LibraryIcons.h"

#include <cstring>
#include <wx/image.h>

#include "assets/button_add.xpm"
#include "assets/button_close.xpm"
#include "assets/button_delete.xpm"
#include "assets/button_digital.xpm"
#include "assets/button_open.xpm"
#include "assets/button_profile.xpm"
#include "assets/tree_folder.xpm"
#include "assets/tree_local.xpm"
#include "assets/tree_recent.xpm"
#include "assets/tree_site.xpm"

wxBitmap LibraryIcons::TreeIcon(int which)
{
    static const char* const* const xpms[] = {tree_folder_xpm, tree_site_xpm, tree_local_xpm, tree_recent_xpm};
    return wxBitmap(wxImage(xpms[which >= 0 && which < 4 ? which : 0]));
}

wxBitmap LibraryIcons::Button(const char* name)
{
    static const std::pair<const char*, const char* const*> table[] = {
        {"open", button_open_xpm}, {"digital", button_digital_xpm}, {"profile", button_profile_xpm},
        {"add", button_add_xpm},   {"delete", button_delete_xpm},   {"close", button_close_xpm}};
    for (auto [key, xpm] : table)
        if (std::strcmp(key, name) == 0) return wxBitmap(wxImage(xpm));
    return wxBitmap();
}

/*
 * Turns XPM pictures compiled into the program into bitmaps, tree icons by number and button icons
 * by name. Nothing is cached: each successful call builds new bitmaps.
 */
#include "gui/LibraryIcons.h"
#include "gui/PixelArt.h"

#include <cstring>
#include <wx/image.h>

#include "assets/button_add.xpm"
#include "assets/button_close.xpm"
#include "assets/button_delete.xpm"
#include "assets/button_digital.xpm"
#include "assets/button_open.xpm"
#include "assets/button_profile.xpm"
#include "assets/button_random.xpm"
#include "assets/button_stats.xpm"
#include "assets/tree_folder.xpm"
#include "assets/tree_local.xpm"
#include "assets/tree_recent.xpm"
#include "assets/tree_site.xpm"

wxBitmap LibraryIcons::TreeIcon(int which)
{
    // The order must follow the Tree enum, whose values are the indexes: Local is 2 and picks
    // tree_local_xpm.
    static const char* const* const xpms[] = {tree_folder_xpm, tree_site_xpm, tree_local_xpm, tree_recent_xpm};
    // A number outside 0 to 3 gets the folder icon.
    return wxBitmap(wxImage(xpms[which >= 0 && which < 4 ? which : 0]));
}

wxBitmapBundle LibraryIcons::Button(const char* name)
{
    static const std::pair<const char*, const char* const*> table[] = {
        {"open", button_open_xpm}, {"digital", button_digital_xpm}, {"profile", button_profile_xpm},
        {"add", button_add_xpm},   {"delete", button_delete_xpm},   {"close", button_close_xpm},
        {"random", button_random_xpm}, {"stats", button_stats_xpm}};
    for (auto [key, xpm] : table)
        if (std::strcmp(key, name) == 0) {
            // A screen of scale 2 takes the pixel art enlarged as such, not blurred by the toolkit.
            const wxImage image(xpm);
            // The bundle holds both sizes, so a 16 x 16 icon also comes as 32 x 32.
            wxVector<wxBitmap> sizes;
            sizes.push_back(wxBitmap(image));
            sizes.push_back(wxBitmap(PixelArt::Scale2x(image)));
            return wxBitmapBundle::FromBitmaps(sizes);
        }
    // An unknown name yields an empty bundle, which callers can test with IsOk.
    return wxBitmapBundle();
}

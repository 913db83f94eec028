/*
 * Looks up a tool button's picture and accent colour by tool id, each method turning the id into
 * an index by subtracting 6000.
 */
#include "app/ToolIcons.h"

#include "assets/tool_6000.xpm"
#include "assets/tool_6001.xpm"
#include "assets/tool_6002.xpm"
#include "assets/tool_6003.xpm"
#include "assets/tool_6004.xpm"
#include "assets/tool_6005.xpm"
#include "assets/tool_6006.xpm"
#include "assets/tool_6007.xpm"
#include "assets/tool_6008.xpm"
#include "assets/tool_6009.xpm"
#include "assets/tool_6010.xpm"
#include "assets/tool_6011.xpm"
#include "assets/tool_6012.xpm"
#include "assets/tool_6013.xpm"
#include "assets/tool_6014.xpm"
#include "assets/tool_6015.xpm"
#include "assets/tool_6040.xpm"

namespace {

// One row per id from 6000 to 6016, in order, so a row inserted or moved shifts the colours after
// it.
const unsigned char kAccents[17][3] = {
    {255, 0, 0}, {255, 153, 0}, {255, 255, 0}, {0, 153, 0}, {0, 204, 255}, {0, 51, 204}, {153, 0, 204},
    {204, 0, 153}, {153, 153, 153}, {0, 153, 0}, {0, 153, 0}, {0, 153, 0}, {0, 153, 0}, {0, 153, 0},
    {0, 153, 0}, {153, 0, 204}, {153, 0, 204}};

} // namespace

wxImage ToolIcons::Icon(int id)
{
    static const char* const* const xpms[16] = {
        tool_6000_xpm,
        tool_6001_xpm,
        tool_6002_xpm,
        tool_6003_xpm,
        tool_6004_xpm,
        tool_6005_xpm,
        tool_6006_xpm,
        tool_6007_xpm,
        tool_6008_xpm,
        tool_6009_xpm,
        tool_6010_xpm,
        tool_6011_xpm,
        tool_6012_xpm,
        tool_6013_xpm,
        tool_6014_xpm,
        tool_6015_xpm};
    if (id == 6040) return wxImage(tool_6040_xpm); // "Подсказать ход"
    if (id == 6016) id = 6006; // "back" shows the undo icon
    const int i = id - 6000;
    // An id outside the table gives a blank image of the same size, so the caller still gets a
    // valid picture.
    return i >= 0 && i < 16 ? wxImage(xpms[i]) : wxImage(34, 34);
}

wxColour ToolIcons::Accent(int id)
{
    // 6040 would be index 40, past the table, so it is answered before the subtraction.
    if (id == 6040) return wxColour(255, 153, 0);
    const int i = id - 6000;
    // 16 is allowed here, unlike in Icon: 6016 has a colour row of its own but borrows another
    // tool's picture.
    if (i < 0 || i > 16) return *wxBLACK;
    return wxColour(kAccents[i][0], kAccents[i][1], kAccents[i][2]);
}

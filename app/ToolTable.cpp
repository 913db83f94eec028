/*
 * Keeps the main window's tools in one constant list and answers questions about them by walking
 * it. All builds the list, Find searches it by id, Icon and Accent go through Find, and Shown
 * filters it by tool mode. Nothing changes after the list is built, so pointers to its rows stay
 * valid until the program ends.
 */
#include "app/ToolTable.h"
#include "app/NGFrm.h"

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

#include <wx/accel.h>
#include <wx/defs.h>

namespace {

// Bit values, not mode numbers: mode 0 tests 1, mode 1 tests 2 and mode 2 tests 4, so a row can
// combine them with |.
constexpr unsigned kMain = 1, kZoom = 2, kMarks = 4;

} // namespace

const std::vector<ToolTable::Tool>& ToolTable::All()
{
    using F = NGFrm;
    // Built on the first call. F1 and F2 have rows of their own at the end, and the button rows
    // for the same methods carry key 0, so each key is listed once. Rows that share a method, such
    // as the four with RunZoom, differ by id, which the method takes as its argument.
    static const std::vector<Tool> tools = {
        {F::ID_ISSUE, tool_6000_xpm, {255, 0, 0}, " окно выбора номера ", 0, 0, kMain, &F::RunIssue},
        {F::ID_CROSSWORD, tool_6001_xpm, {255, 153, 0}, " окно выбора кроссворда ", 0, 0, kMain, &F::RunCrossword},
        {F::ID_SETTINGS, tool_6002_xpm, {255, 255, 0}, " окно настроек ", 0, 0, kMain, &F::RunSettingsTool},
        {F::ID_SCALE, tool_6003_xpm, {0, 153, 0}, " масштаб изображения ", 0, 0, kMain, &F::RunScale},
        {F::ID_MARKS, tool_6004_xpm, {0, 204, 255}, " режим пометок [Tab] ", wxACCEL_NORMAL, WXK_TAB, kMain, &F::RunMarks},
        {F::ID_CLEAR, tool_6005_xpm, {0, 51, 204}, " очистить кроссворд ", 0, 0, kMain, &F::RunClear},
        {F::ID_UNDO, tool_6006_xpm, {153, 0, 204}, " отмена [Ctrl-Z] ", 0, 0, kMain, &F::RunUndo},
        {F::ID_TUTOR, tool_6040_xpm, {255, 153, 0}, " подсказать ход [F2] ", 0, 0, kMain, &F::RunTutor},
        {F::ID_HELP, tool_6007_xpm, {204, 0, 153}, " помощь [F1] ", 0, 0, kMain, &F::RunHelp},
        {F::ID_PRINT, tool_6008_xpm, {153, 153, 153}, " печать [Ctrl-P] ", wxACCEL_CTRL, 'P', kMain, &F::RunPrint},
        // "Back" shows the undo icon.
        {F::ID_BACK, tool_6006_xpm, {153, 0, 204}, " вернуться [Esc] ", wxACCEL_NORMAL, WXK_ESCAPE, kZoom | kMarks,
         &F::RunBack},
        {F::ID_SMALLER, tool_6009_xpm, {0, 153, 0}, " уменьшить масштаб [Ctrl-минус] ", 0, 0, kZoom, &F::RunZoom},
        {F::ID_LARGER, tool_6010_xpm, {0, 153, 0}, " увеличить масштаб [Ctrl-плюс] ", 0, 0, kZoom, &F::RunZoom},
        {F::ID_FIT, tool_6011_xpm, {0, 153, 0}, " уместить все в окно [Ctrl-0] ", 0, 0, kZoom, &F::RunZoom},
        {F::ID_COMFORT, tool_6012_xpm, {0, 153, 0}, " комфортный масштаб [Ctrl-9] ", 0, 0, kZoom, &F::RunZoom},
        {F::ID_FIT_VERTICAL, tool_6013_xpm, {0, 153, 0}, " уместить по вертикали ", 0, 0, kZoom, &F::RunFitDirection},
        {F::ID_FIT_HORIZONTAL, tool_6014_xpm, {0, 153, 0}, " уместить по горизонтали ", 0, 0, kZoom,
         &F::RunFitDirection},
        {F::ID_ACCEPT, tool_6015_xpm, {153, 0, 204}, " принять пометки [Enter] ", wxACCEL_NORMAL, WXK_RETURN, kMarks,
         &F::RunAccept},
        // Keys only.
        {F::ID_SAVE, nullptr, {0, 0, 0}, "", wxACCEL_CTRL, 'S', 0, &F::RunSave},
        {F::ID_HELP_KEY, nullptr, {0, 0, 0}, "", wxACCEL_NORMAL, WXK_F1, 0, &F::RunHelp},
        {F::ID_TUTOR_KEY, nullptr, {0, 0, 0}, "", wxACCEL_NORMAL, WXK_F2, 0, &F::RunTutor},
    };
    return tools;
}

const ToolTable::Tool* ToolTable::Find(int id)
{
    // The first match wins, so a second row with the same id would not be reached here.
    for (const Tool& t : All())
        if (t.id == id) return &t;
    return nullptr;
}

std::vector<int> ToolTable::Shown(int mode)
{
    std::vector<int> shown;
    // The shift binds before the &: modes 6 (kZoom | kMarks) gives 6 >> 1 & 1 = 1 in mode 1 but 6
    // >> 0 & 1 = 0 in mode 0.
    for (const Tool& t : All())
        if (t.icon && (t.modes >> mode & 1)) shown.push_back(t.id);
    return shown;
}

wxImage ToolTable::Icon(int id)
{
    const Tool* t = Find(id);
    // An unknown id and a keys-only row both end in a blank image, so a null icon does not reach
    // the wxImage constructor.
    return t && t->icon ? wxImage(t->icon) : wxImage(34, 34);
}

wxColour ToolTable::Accent(int id)
{
    const Tool* t = Find(id);
    return t ? wxColour(t->accent[0], t->accent[1], t->accent[2]) : *wxBLACK;
}

#pragma once
#include <wx/colour.h>
#include <wx/image.h>

// The tool buttons' 34 x 34 icons (black, grey (94, 94, 94), white and
// the button's accent colour).
class ToolIcons {
public:
    static wxImage Icon(int id);
    static wxColour Accent(int id);
};

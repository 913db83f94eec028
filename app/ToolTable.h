#pragma once
#include <vector>
#include <wx/colour.h>
#include <wx/image.h>

class NGFrm;

// The main window's tools, one row each: the button (its 34 × 34 icon in
// black, grey (94, 94, 94), white and its accent colour, its tooltip and the
// tool modes that show it, in the order of the rows), the key that runs it
// and what it does. A row without an icon is a key only.
class ToolTable {
public:
    struct Tool {
        int id;
        const char* const* icon;
        unsigned char accent[3];
        const char* tooltip; // UTF-8
        int keyFlags, key;   // an accelerator; key 0: none
        unsigned modes;      // bit m: a button in tool mode m
        void (NGFrm::*run)(int id);
    };
    static const std::vector<Tool>& All();
    static const Tool* Find(int id);
    // The buttons a tool mode shows, top to bottom.
    static std::vector<int> Shown(int mode);
    static wxImage Icon(int id);
    static wxColour Accent(int id);
};

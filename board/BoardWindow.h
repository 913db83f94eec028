#pragma once
#include <wx/defs.h>
#include <wx/gdicmn.h>

// What a renderer needs of the window that shows it: sizes, scrolling,
// the screen's resolution and the modifier keys. The canvas provides it;
// tests give a stand-in.
class BoardWindow {
public:
    virtual ~BoardWindow() = default;
    virtual wxSize OuterSize() const = 0;
    virtual wxSize ClientSize() const = 0;
    virtual wxSize VirtualSize() const = 0;
    virtual wxPoint ViewStart() const = 0; // in scroll units
    virtual void SetVirtual(const wxSize& size, int scrollRate) = 0;
    virtual int ScreenResolution() const = 0; // vertical pixels per inch
    virtual bool KeyHeld(wxKeyCode key) const = 0;
    // How much of the window a scroll bar takes when it appears.
    virtual int ScrollbarThickness() const { return 0; }
    // Device pixels per window pixel (2 on a screen at GDK_SCALE=2): the
    // board's prepared images are made at this scale to stay sharp.
    virtual double PixelScale() const { return 1; }
};

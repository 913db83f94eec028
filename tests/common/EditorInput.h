#pragma once
#include <string>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "common/GuiWait.h"
#include "common/ScreenImage.h"
#include "library/EditorCanvas.h"
#include "library/EditorDlg.h"

// Pixels of exactly this colour on the screen (as the X server has it)
// inside a rectangle of a window's client pixels.
inline int ScreenPixelsOf(wxWindow* window, wxRect area, const wxColour& colour)
{
    Painted(window);
    const wxImage img = ScreenImage(wxRect(window->ClientToScreen(area.GetPosition()), area.GetSize()));
    if (!img.IsOk()) return -1;
    int n = 0;
    for (int x = 0; x < img.GetWidth(); ++x)
        for (int y = 0; y < img.GetHeight(); ++y)
            n += img.GetRed(x, y) == colour.Red() && img.GetGreen(x, y) == colour.Green() && img.GetBlue(x, y) == colour.Blue();
    return n;
}

// The real pointer drags over editor cells (x0, y0) .. (x1, y1); each step
// waits for the canvas to have taken it (the button held, then let go).
inline void EditorDrag(EditorCanvas* canvas, int x0, int y0, int x1, int y1)
{
    auto at = [&](int x, int y) {
        const wxRect cell = canvas->CellRect(x, y);
        return canvas->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    };
    wxUIActionSimulator sim;
    PointerTo(at(x0, y0));
    sim.MouseDown();
    WaitFor([&] { return canvas->HasCapture(); }, 2000);
    PointerTo(at(x1, y1));
    sim.MouseUp();
    WaitFor([&] { return !canvas->HasCapture(); }, 2000);
}

inline bool CheckedAs(EditorDlg& editor, const char* status)
{
    return WaitFor([&] { return !editor.Checking() && editor.Status() == wxString::FromUTF8(status); }, 5000);
}


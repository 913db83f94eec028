#pragma once
#include <wx/bmpbndl.h>
#include <wx/bitmap.h>
#include <utility>
#include <vector>
#include <wx/colour.h>
#include <wx/image.h>

struct RgbImage;

// The program's own images, compiled in from assets/*.xpm.
class Assets {
public:
    static const wxImage& Logo();       // 80 x 50
    static const wxImage& LetterTile(); // 18 x 18
    static const wxBitmap& Star();      // the shared 16 x 16 difficulty star
    static wxImage ToImage(const RgbImage& image);
    static const wxImage& Cursor(int which); // 0 base, 1 colour picker, 2 Shift, 3 Alt
    static const wxImage& PaletteButton();
    static const wxImage& Indicator(bool fiveCells);
    // Maps exact colours, each pixel once (so a new colour is never mapped again).
    // An image for a screen of any scale factor: the pixels doubled (not
    // smoothed) at twice the size, so a picture of a few pixels stays sharp.
    static wxBitmapBundle Crisp(const wxImage& image);
    static void MapColours(wxImage& image, const std::vector<std::pair<wxColour, wxColour>>& map);
};

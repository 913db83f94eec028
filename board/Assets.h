#pragma once
#include <wx/bitmap.h>
#include <wx/image.h>

struct RgbImage;

// The program's own images, compiled in from assets/*.xpm.
class Assets {
public:
    static const wxImage& Logo();       // 80 x 50
    static const wxImage& LetterTile(); // 18 x 18
    static const wxBitmap& Star();      // the shared 16 x 16 difficulty star
    static wxImage ToImage(const RgbImage& image);
};

#pragma once
#include <wx/image.h>

// The tool icons are pixel art of four colours: on a screen of scale 2 (or
// 4) they are enlarged by Scale2x, which keeps their colours and their
// straight edges but smooths their diagonals instead of doubling every
// pixel into a staircase. Other scales take the nearest pixel.
class PixelArt {
public:
    static wxImage Scaled(const wxImage& image, int scale);
    static wxImage Scale2x(const wxImage& image);
};
